#pragma once
// Whole matches between two computer seats without the table scene: the same
// computer player, strategies and hand analysis the table uses, and the deal
// played on the same rules model as the table's (rules::Deal), so that every
// move is one the table would allow and the order of play is the table's: the
// up-card offer, a pile card kept only when it melds more, the deal drawn with
// two cards left in the stock or after 20 turns without a stock draw, the
// close (knock, gin or big gin as the model judges the hand), lay-offs after a
// knock, the scoring and the match to more than 99 points. Fast enough to weigh
// a strategy over thousands of matches; the table itself is checked elsewhere.
//
// Seat s plays side s of the model, and side 0 is the person's side: the one
// rule that differs between the sides, that the up-card both sides passed on
// may not be the first draw, binds seat 0 and not seat 1. velantra-duel puts
// the seat it measures (the Master) in seat 0.
//
// Each seat's computer player keeps its own hand of cards, mirrored by id from
// the model after every move, and is asked its questions in the order the
// harness has always asked them. A move the model refuses is a fault of the
// harness: it throws std::logic_error with the model's reason, and the match
// goes no further.
//
// A seat plays as the Master opponent, as one of the five levels, or by the
// plain strategy the table tests give the human.
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ai/cpu_player.h"
#include "engine/ref.h"
#include "rules/deal.h"
#include "tools/hand_filter.h"

namespace duel {

enum class Kind { Master, Level, Simple };

// Who plays a seat: the Master, a level (0 to 4) or the plain strategy.
struct Seat {
    Kind kind = Kind::Level;
    int level = 4;
    std::string Name() const;
};
// "master", "simple" or a level 0 to 4; false for anything else.
bool ParseSeat(const std::string& text, Seat& seat);

enum class Question { Take, Throw, Close };

// What the Master's worlds say, for measuring only: read from outside the
// Master (it names this class its friend), which keeps no measuring hook.
class MasterProbe {
  public:
    // The share of the last decision's worlds in which `card` melds.
    static float FeedRate(const MasterAI& master, int card);
    // Over worlds grown by at most `growth` draws, the share in which knocking
    // now (with eleven cards that may knock) would be undercut, and the
    // worlds' mean deadwood.
    static float UndercutShare(MasterAI& master, const MasterView& view, int growth,
                               float* meanDeadwood);
    // The discard the Master would choose if it weighed `hands` in place of
    // the worlds it samples.
    static Card* ThrowWeighing(MasterAI& master, const MasterView& view,
                               const cardset::CardSet* hands, int n);
    // The learned evaluation's terms of throwing `card` (a bit) from the
    // view's eleven cards, over the worlds the Master draws for a discard,
    // whichever evaluation it plays by: the rows of its training.
    static void LearnedTerms(MasterAI& master, const MasterView& view, int card,
                             master_weights::Table& terms);
};

// Everything on the table when a computer seat is asked, hidden cards included:
// what the seat may be shown is decided by Ask, nowhere else.
struct TableState {
    const ai::CardList* pile = nullptr;
    const ai::CardList* stock = nullptr;
    const ai::CardList* otherHand = nullptr;
    int otherPoints = 0;
};

// An answer compared by card name: the card thrown, or "take"/"keep"/"close"/"wait".
std::string Ask(CpuPlayer& cpu, Question question, const TableState& state);

// Set only by the blindness test to show that it can fail: the other seat's
// whole hand is fed into the computer's memory of the cards it took.
extern bool plantLeak;
// Which questions the leak reaches, one bit per Question (all by default).
extern unsigned leakQuestions;

struct MatchTally {
    int winner = -1;  // seat 0 or 1
    int deals = 0;
    int dealsWon[2] = {0, 0};
    int gins[2] = {0, 0};
    int knocks[2] = {0, 0};
    int undercuts[2] = {0, 0};  // undercuts scored by the seat
    int drawn = 0;
    int points[2] = {0, 0};
    int pileTakes[2] = {0, 0};   // pile cards kept by the seat after the up-card offer
    int dealPoints[2] = {0, 0};  // points scored by the seat, summed over the deals
    // How often the card a seat throws melds in the other hand, against how
    // often an average card of its hand would.
    int throws[2] = {0, 0};
    int fedThrows[2] = {0, 0};
    double fedByAverageCard[2] = {0, 0};
    // The Master's predicted feed rate, summed over its hand cards that meld
    // in the other hand and over those that do not, with their counts.
    double predictedFeeding[2] = {0, 0};
    int predictedCards[2] = {0, 0};
    // Closes on the turn the seat took the other side's discard, and of those
    // the ones where the taken card made no new meld (a low card that let the
    // hand knock).
    int closesOnTake[2] = {0, 0};
    int closesOnLooseTake[2] = {0, 0};
    // With the history filter on (Table::filterParticles): the Master's hand
    // cards at its discards by predicted feed rate (in hundredths), for its
    // worlds [0] and the filter [1], apart for the cards that meld in the
    // other hand [1] and the others [0].
    std::array<std::array<std::array<int, 101>, 2>, 2> feedRateCards{};
    // How often the filter's model of the other side's play matches what it
    // did: throws, and up-card or discard offers taken or passed.
    int modelThrows = 0, modelThrowsMatched = 0;
    int modelOffers = 0, modelOffersMatched = 0;
};

// The blindness check: positions from real matches of the Master against
// every level and the plain strategy, each asked as dealt and again after the
// cards it cannot know (the other hand except the cards it took from the pile,
// and the stock) were exchanged among themselves at random.
struct BlindnessResult {
    int positions = 0;
    int changed = 0;           // answers that differed
    int withTaken = 0;         // positions where the other side held pile cards
    int asked[3] = {0, 0, 0};  // take, throw, close
};
// The Master plays by `tuning`.
BlindnessResult CheckBlindness(int positions, std::uint64_t seed, const MasterTuning& tuning = {});

class Table {
  public:
    Table();
    ~Table();

    // Seeds the shuffles of the next match.
    void Seed(std::uint64_t seed) { random_.seed(seed); }
    void SetSeats(const Seat& a, const Seat& b);
    void SetMasterTuning(const MasterTuning& tuning) {
        for (SeatPlayer& seat : seats_)
            seat.player.masterAI.tuning = tuning;
    }
    // Plays one whole match; `starter` deals first to seat 0 or 1.
    MatchTally PlayMatch(int starter);
    // Plays one deal from `order` on the match as it stands, `starter`
    // deciding first on the up-card, and adds it to `tally`; PlayMatch deals
    // its own shuffles through it.
    void PlayDeal(const rules::DeckOrder& order, int starter, MatchTally& tally);
    // The model of the deal last played, and of its match.
    const rules::Deal& deal() const { return deal_; }

    // Called before every question to a Master seat, with the seat and the
    // whole table; tests copy positions from here.
    std::function<void(CpuPlayer&, Question, const TableState&)> onMasterQuestion;
    // Called after every answer of a Master seat, before it is played (the
    // seat's hand as it was asked), with the seat, and when a deal is over,
    // scored or drawn: the Master's training pairs its decisions with the
    // deals' outcomes through these.
    std::function<void(int seat, CpuPlayer&, Question, const TableState&, const std::string&)>
        onMasterAnswer;
    std::function<void(const rules::Deal&)> onDealEnd;
    // For tests: when set, every move of both seats is this one's choice, not
    // their strategies', applied and mirrored as theirs are (nothing is asked,
    // filtered or counted but the deal's outcome).
    std::function<rules::Move(int seat, const rules::Deal& deal)> script;
    // For measuring only: a Master seat also follows the deal's history with
    // a particle filter of this many hands (0: off), see hand_filter.h.
    int filterParticles = 0;
    float filterMismatch = 0.1f;
    bool filterPlays = false;  // the Master's discards weigh the filter's hands
    // Seconds each Master decision took, appended when `timeDecisions` is set.
    bool timeDecisions = false;
    std::vector<double> decisionSeconds;

  private:
    // Who plays a seat, and the computer player that answers for it.
    struct SeatPlayer {
        Seat seat;
        CpuPlayer player;
    };

    // The next deal's deck from the harness's seeded shuffle.
    rules::DeckOrder ShuffledOrder();
    void StartDeal(const rules::DeckOrder& order, int starter);
    // Each plays the side to move through one step of the deal: the up-card
    // decision, a turn from its draw to its discard or close, the discard
    // after a taken up-card, the lay-offs.
    void UpCardOffer(int s);
    void Turn(int s);
    void FinishTurn(int s);
    void CpuTurn(int s);
    void SimpleTurn(int s);
    void LayOffs(int s);
    // The thrown card, or with none the close, or when the model does not let
    // the hand close, the card a close would lay down (as the table does).
    void ThrowOrClose(int s, Card* card);
    void Score(MatchTally& tally);
    bool Decide(int s, Question q);
    std::string AskTimed(int s, Question q);
    // The Master's discard weighed over hands drawn from its history filter.
    std::string ThrowFromFilter(int s);
    void Take(int s);
    void Discard(int s, Card* card);
    void CountFeeding(int s, const Card* card);
    void CountCloseOnTake(int s, const Card* top);
    void Add(int s, Card* card);
    void Remove(int s, Card* card);

    // The one way a move is made: applied to the model (a refusal throws),
    // then mirrored onto the seats' hands and the pile and stock they are
    // shown. Returns the card a take or a draw brought into the hand.
    Card* Play(int s, rules::Move move);
    Card* Play(int s, rules::MoveKind kind, const Card* card = nullptr) {
        return Play(s, rules::Move{kind, card ? card->id : rules::kNoCard});
    }
    void Mirror(int s, rules::Move move);
    void ShowPiles();
    // The model judges each hand in the order its seat holds it (ties, such as
    // which of two loose kings a close lays down, go by that order); a seat
    // that holds other cards than its side of the model is a fault.
    void AlignHands(const char* when);
    [[noreturn]] void Fault(const std::string& what) const;
    Card* CardOf(rules::CardId id) const;

    std::vector<engine::RefPtr<Card>> deck_;  // by card id
    SeatPlayer seats_[2];
    rules::Deal deal_;
    std::vector<rules::CardId> held_;  // a seat's hand as ids, kept from move to move
    // The model's stock and pile as cards, for the questions.
    ai::CardList stock_;
    ai::CardList pile_;
    std::mt19937_64 random_;
    MatchTally* tally_ = nullptr;
    // The history filters of the Master seats, and what each seat's moves tell them.
    HandFilter filters_[2];
    void StartFilters(Card* upcard);
    void NoteTake(int s, const Card* card);
    void NotePass(int s, const Card* card);
    void NoteDraw(int s, const Card* card);
    void NoteThrow(int s, const Card* card);
};

}  // namespace duel
