#pragma once
// One deal of a match as a model: the stock, the pile, both hands in the order
// they are held, whose turn it is and what it may do, the close and its score,
// and the match's points. Every part of the game plays through it: the table
// turns taps into moves and the model's changes into animations, the simulator
// and the duel harness play whole matches on it alone, and the stored deal is
// its serialisation.
//
// The two sides are the game's: side 0 is the person at the table, side 1 the
// computer. They play by the same rules but one: the up-card both sides passed
// on may not be the person's first draw (it may be the computer's, which
// decided first). A duel between two computer seats plays side 0 as the person.
//
// The order of a deal:
//   kUpCardOffer  the side to play takes the up-card or passes; the starter
//                 decides first, and when both pass the person draws first if
//                 it started, the computer if it did.
//   kDraw         ten cards: draw from the stock (not one of its last two
//                 cards) or take the pile's top card, or close with the ten.
//   kDiscard      eleven cards: throw one, or close.
//   kAfterDiscard the thrown card is on the pile and the turn not yet passed:
//                 end the turn, or close with the ten cards kept. Ending the
//                 turn counts a turn without a stock draw; with both hands at
//                 ten, two cards left in the stock or 20 such turns in a row
//                 draw the deal.
//   kLayOff       after a knock the defender lays off loose cards that extend
//                 the closer's melds (the closer's deadwood stays as it was),
//                 then ends the lay-offs.
//   kScored       the deal's score has been added to the match.
//   kDrawn        nobody scored; the same side starts the next deal.
//
// Apply refuses an illegal move with a reason and leaves the deal as it was.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/cards.h"
#include "rules/melds.h"
#include "rules/scoring.h"

namespace rules {

inline constexpr int kHuman = 0;
inline constexpr int kComputer = 1;
inline constexpr int kHandSize = 10;
// The stock's last cards are never drawn.
inline constexpr int kStockKept = 2;
// Turns in a row without a card drawn from the stock that make a deal a draw.
inline constexpr int kPileTurnsForDraw = 20;
// The table deals from the first 52 places of the shuffled deck, also when the
// deck holds the jokers.
inline constexpr int kDealtPlaces = 52;

enum class Phase : std::uint8_t {
    kUpCardOffer,
    kDraw,
    kDiscard,
    kAfterDiscard,
    kLayOff,
    kScored,
    kDrawn,
};
const char* PhaseName(Phase phase);

enum class MoveKind : std::uint8_t {
    kPass,      // the up-card offer: leave it
    kTakePile,  // the up-card, or the pile's top card in a turn
    kDrawStock,
    kDiscard,  // card
    kEndTurn,
    kClose,   // knock, gin or big gin: the hand decides which
    kLayOff,  // card
    kEndLayOffs,
};

struct Move {
    MoveKind kind = MoveKind::kPass;
    CardId card = kNoCard;
    bool operator==(const Move&) const = default;
};
std::string MoveName(Move move);

// A deck's order for one deal: the first ten places go to the person, the next
// ten to the computer, the next is the up-card, and the rest up to place 52 is
// the stock, drawn from the front.
struct DeckOrder {
    std::array<CardId, kCardsWithJokers> cards{};
    int size = kRealCards;
};
// The deck in id order, shuffled as the game shuffles: 48 exchanges, each with
// a place drawn evenly (the same on every platform) from a Mersenne Twister
// seeded with `seed`.
DeckOrder ShuffledDeck(std::uint32_t seed, bool jokers);
void Shuffle(std::span<CardId> cards, std::uint32_t seed);

// The match around the deals.
struct MatchRecord {
    std::array<int, 2> points{0, 0};
    std::array<int, 2> dealsWon{0, 0};
    // The side past 99 points, or -1 while the match goes on.
    int Winner() const;
};

// Every field of a deal, for a caller that keeps a record of its own (the
// table's older stored deals) and puts a deal back from it.
struct DealParts {
    DeckOrder deck;
    std::array<std::vector<CardId>, 2> hands;
    std::vector<CardId> stock, pile;
    std::array<std::vector<CardId>, 2> taken;
    std::vector<CardId> laidOff;
    Phase phase = Phase::kUpCardOffer;
    int turn = kHuman;
    int starter = kHuman;
    bool humanDecided = false;
    bool computerPassed = false;
    CardId upCard = kNoCard;
    int pileTurns = 0;
    int closer = -1;
    CloseType closeType = CloseType::kKnock;
    CardId closingCard = kNoCard;
    bool closingOnPile = false;
    int closerDeadwood = 0;
    CardSet looseDuringLayOffs = 0;
    MatchRecord match;
};

class Deal {
  public:
    Deal();

    // Deals from `order`, `starter` deciding first on the up-card. The match
    // record is kept.
    void Start(const DeckOrder& order, int starter);
    // A new match: the points and deals won cleared.
    void ResetMatch();

    // What the side to play may do now, in a fixed order (passes and takes,
    // draws, closes, then cards in the order the hand holds them).
    void LegalMoves(std::vector<Move>& out) const;
    bool IsLegal(Move move, std::string* why = nullptr) const;
    // Applies a legal move; an illegal one is refused with the reason and the
    // deal is left untouched.
    bool Apply(Move move, std::string* why = nullptr);

    // A new order of a hand, the same cards: the order is the player's, and
    // the computer's strategies read it.
    bool Reorder(int side, std::span<const CardId> order);

    // --- what the deal shows -------------------------------------------------
    Phase phase() const { return phase_; }
    int turn() const { return turn_; }
    int starter() const { return starter_; }
    bool Over() const { return phase_ == Phase::kScored || phase_ == Phase::kDrawn; }
    const std::vector<CardId>& hand(int side) const { return hands_[side]; }
    const std::vector<CardId>& stock() const { return stock_; }
    const std::vector<CardId>& pile() const { return pile_; }
    CardId PileTop() const { return pile_.empty() ? kNoCard : pile_.back(); }
    const HandAnalysis& analysis(int side) const { return Analysed(side); }
    // The pile cards a side took and still holds, in the order it took them:
    // the other side saw them go.
    const std::vector<CardId>& taken(int side) const { return taken_[side]; }
    int pileTurns() const { return pileTurns_; }
    bool humanDecidedUpCard() const { return humanDecided_; }
    bool computerPassedUpCard() const { return computerPassed_; }
    // The card that was the up-card, kept for the deal.
    CardId upCard() const { return upCard_; }

    bool MayDrawStock() const;
    // The pile rule: the pile's top card may be taken by the side to play.
    bool MayTakePile() const;
    // The hand of the side to play may close now.
    bool MayClose() const;
    // Knock, gin or big gin, as the side's hand stands.
    CloseType CloseTypeOf(int side) const;

    // The close: -1 before it.
    int closer() const { return closer_; }
    int defender() const { return closer_ < 0 ? -1 : 1 - closer_; }
    CloseType closeType() const { return closeType_; }
    // The card laid face down: the closer's, or the pile's top when it closed
    // with ten cards or with big gin; kNoCard when there is none.
    CardId closingCard() const { return closingCard_; }
    bool closingCardOnPile() const { return closingOnPile_; }
    int closerDeadwood() const { return closerDeadwood_; }
    // A side's deadwood as the deal counts it: the closer's as it closed.
    int DeadwoodOf(int side) const;
    // The defender's cards laid off, in order.
    const std::vector<CardId>& laidOff() const { return laidOff_; }
    // In kLayOff: whether the defender may lay this card off.
    bool MayLayOff(CardId card) const;
    // Set in kScored.
    const DealScore& score() const { return score_; }
    int scorer() const { return scorer_; }

    const MatchRecord& match() const { return match_; }
    MatchRecord& match() { return match_; }
    const DeckOrder& deckOrder() const { return deck_; }

    // --- the stored form -----------------------------------------------------
    // The whole deal and match as one line of text, versioned.
    std::string Serialise() const;
    // The same into `out`, which keeps its storage from one move to the next.
    void SerialiseInto(std::string& out) const;
    // Reads a line that Serialise wrote; a record that is damaged or does not
    // add up is refused with the reason, and the deal is left as it was.
    bool Deserialise(std::string_view text, std::string* why = nullptr);
    // Puts back a deal from its parts, checked as a stored record is.
    bool Restore(const DealParts& parts, std::string* why = nullptr);
    // Both hands at ten and two cards left in the stock, or 20 turns without a
    // stock draw: nobody may go on, and the deal is drawn.
    bool DrawConditionHolds() const;

  private:
    bool Refuse(std::string* why, const char* reason) const;
    // A hand changes many times between the questions its analysis answers
    // (both hands are handed over before every move): it is analysed when
    // asked, once per change.
    void HandChanged(int side);
    const HandAnalysis& Analysed(int side) const;
    void EnterLayOffsOrScore();
    void ScoreTheDeal();
    // Whether the side's deadwood is made of jokers alone: it has nothing it
    // may throw, and may close as the hand stands.
    bool OnlyJokersLoose(int side) const;
    bool Consistent(std::string* why) const;

    DeckOrder deck_;
    std::array<std::vector<CardId>, 2> hands_;
    std::vector<CardId> stock_;
    std::vector<CardId> pile_;
    std::array<std::vector<CardId>, 2> taken_;
    mutable std::array<HandAnalysis, 2> analyses_;
    mutable std::array<bool, 2> stale_{true, true};
    Phase phase_ = Phase::kDrawn;
    int turn_ = kHuman;
    int starter_ = kHuman;
    bool humanDecided_ = false;
    bool computerPassed_ = false;
    CardId upCard_ = kNoCard;
    int pileTurns_ = 0;
    int closer_ = -1;
    CloseType closeType_ = CloseType::kKnock;
    CardId closingCard_ = kNoCard;
    bool closingOnPile_ = false;
    int closerDeadwood_ = 0;
    CardSet looseDuringLayOffs_ = 0;
    std::vector<CardId> laidOff_;
    DealScore score_;
    int scorer_ = -1;
    MatchRecord match_;
};

}  // namespace rules
