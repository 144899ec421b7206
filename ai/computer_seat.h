#pragma once
// The computer's side of a deal played on the deal model (rules/deal.h): the
// table's own procedure, call for call, so that the table, the simulator and
// anything else that plays a deal on the model get the very same computer.
//
// The seat keeps a CpuPlayer holding the model's side-1 cards: every card that
// enters or leaves the model's hand enters or leaves the player's, in the
// table's order (a card taken goes to the end, the hand is sorted by melds
// where the table sorts it: SortHandCpu is SortByMelds(true, false); laying
// the hand out again does not reorder it). The strategies read the player's
// hand order and its last analysis, and the order of the calls, so the calls
// follow the table exactly:
//   the up-card offer   AIPassCard: IsValidCard on the analysis of the deal's
//                       start; take it or pass;
//   its turn            StepTurns: a fresh analysis, the close check, with
//                       eleven cards the throw (no card to throw: close if the
//                       rules let it, else throw the card a close would lay
//                       down); with ten AIPlay: the pile card is taken only when
//                       it closes the hand or melds more (the throw is chosen
//                       before the close is asked, with the card still on the
//                       pile), else it goes back and the stock is drawn;
//   the close           CpuCloseGame: knock, gin or big gin, the closing card
//                       laid down with eleven;
//   after a close       the hand shown and sorted (StepLayOff, StepScore); the
//                       person's lay-offs taken onto its melds; after the
//                       person's knock, its own lay-offs one round at a time
//                       (StepLayOff): the cards loose in its last analysis, in
//                       their order, that fit the person's melds.
// What it knows of the person comes from the model when it is asked: the
// pile, the pile cards the person took and still holds (the table's
// opponentTakenCards), and both sides' match points.
//
// Every move goes to the model as the table's ApplyMove sends it: both hands
// first handed over in the order the table's analysis of each last read it
// (SyncHands), then the move. The person's hand is the caller's (SetPerson).
//
// The cards are the caller's: one Card per id (rules/cards.h), 54 of them
// when the deal plays with jokers. The seat neither owns nor changes them.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ai/cpu_player.h"
#include "rules/deal.h"

namespace ai {

// The caller's cards, indexed by card id.
using CardsById = std::array<Card*, rules::kCardsWithJokers>;

// A card's id (Card::id); rules::kNoCard for none.
rules::CardId IdOfCard(const Card* card);

// The table's rule for the order the model judges a hand in: the rank-sorted
// working copy of the player's last analysis, so that the model's choices
// among equal arrangements (the melds a lay-off extends, which of two equal
// ranks is laid down at a close) are the table's; a hand whose analysis is
// older than its cards, in the order it is shown. `scratch` keeps its room.
void SyncHands(rules::Deal& deal, const Player& person, const Player& computer,
               std::vector<rules::CardId>& scratch);
// The table's ApplyMove: the hands synced, then the move.
bool ApplyAtTable(rules::Deal& deal, rules::Move move, const Player& person, const Player& computer,
                  std::vector<rules::CardId>& scratch, std::string* why);
// Whether `player` holds the cards of `hand`, in whatever order.
bool HoldsSameCards(const Player& player, const std::vector<rules::CardId>& hand);

// What one step of the seat did, for the caller to show (and the simulator to
// record): the moves it applied to the deal, in order, and how its hand moved.
struct SeatStep {
    std::vector<rules::Move> moves;
    bool sorted = false;   // the hand was sorted by melds (SortHandCpu) at the end
    bool laidOut = false;  // a card left the hand and the rest closed up (LayOutHandCpu)
    // Empty unless the model refused a move the table would have made, or the
    // model closed the deal otherwise than the table would: the first such.
    std::string fault;
};

class ComputerSeat {
  public:
    ComputerSeat(CpuPlayer& cpu, const CardsById& cards);

    // The person's hand as the table holds it, handed to the model with the
    // computer's before every move. Without it only the computer's is.
    void SetPerson(const Player* person) { person_ = person; }

    // The deal has been dealt (Deal::Start): the table's ResetRound (the hand
    // and the person's pile cards forgotten; the strategies' own memory of the
    // match, such as the triangles, kept) and the dealt hand, not analysed
    // until the up-card is turned (AnalyseHand).
    void StartDeal(const rules::Deal& deal);
    void AnalyseHand() { cpu_.FindBestPlay(); }

    // Whether the computer is to move now: its up-card decision, or its turn
    // before the discard. (After its discard the table passes the turn; the
    // lay-offs have their own calls below.)
    static bool ToMove(const rules::Deal& deal);
    // One step of the computer, as one frame step of the table makes it.
    SeatStep Move(rules::Deal& deal);

    // The hand laid open after a close and sorted by melds: the first step of
    // the lay-offs, and of the score after the person's gin.
    SeatStep ShowHand();
    // The person laid `card` off onto the computer's melds (the model has it
    // already): it joins the hand, which is analysed and sorted again.
    SeatStep TakeLaidOff(rules::CardId card);
    // One round of the computer's lay-offs after the person knocked: each card
    // loose in the hand's last analysis, in its order, that `fits` the
    // person's melds (asked again after every card laid off) is laid off;
    // `laidOff` hears of each one the moment it is (the person's hand takes
    // it). The hand is sorted at the end. Returns whether a card was laid off.
    bool LayOffRound(rules::Deal& deal, const std::function<bool(rules::CardId)>& fits,
                     const std::function<void(rules::CardId)>& laidOff, SeatStep& step);

    CpuPlayer& player() { return cpu_; }
    const CpuPlayer& player() const { return cpu_; }
    Card* CardOf(rules::CardId id) const { return cards_[static_cast<std::size_t>(id)]; }

  private:
    // The table's view of the deal at the moment of asking.
    void ReadTable(const rules::Deal& deal);
    void Sync(rules::Deal& deal);
    bool Apply(rules::Deal& deal, rules::Move move, SeatStep& step);
    void OfferDecision(rules::Deal& deal, SeatStep& step);
    void Turn(rules::Deal& deal, SeatStep& step);
    void DrawOrTake(rules::Deal& deal, SeatStep& step);
    void Close(rules::Deal& deal, SeatStep& step);
    void SortHand(SeatStep& step);

    CpuPlayer& cpu_;
    CardsById cards_;
    const Player* person_ = nullptr;
    ai::CardList pile_;
    int personPoints_ = 0;
    std::vector<rules::CardId> scratch_;
    std::string why_;
};

}  // namespace ai
