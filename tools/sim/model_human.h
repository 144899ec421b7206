#pragma once
// The person's side of a deal played on the deal model: the strategies the
// simulator's human driver plays the table with (tools/human_driver.h), and
// the table's own handling of the person's hand, so that a match on the model
// alone is the match the table plays.
//
// The driver decides from what the screen shows, and so does this: the hand,
// the pile, the computer's pile cards it still holds (seen taken), the match
// points, the buttons the table would show, and the computer's melds once
// they lie open. Its strategies are the driver's: the plain one (take a card
// that lowers the deadwood, close whenever a closing button shows, throw the
// highest-ranked deadwood card, lay off whatever fits), or a level's (0 to 4)
// or the Master's through a mirror CpuPlayer that holds the hand and knows
// only what the person can know; the mirror lives as long as the match, as
// the driver's does. Following the table's Hint needs the table: it is not
// played here.
//
// The person's hand is a Player, analysed where the table analyses it and
// sorted where the table sorts it (AutoSortHandPlayer after every move and at
// the deal, with the default options: melds first, then by rank); the plain
// strategy's questions analyse it too, as the driver's do on the table. Its
// moves reach the model as the table's do (ai::ApplyAtTable), and so does its
// lay-off tap: a card the driver offers is laid off only if the model's rules
// let it, with both hands handed over as their analyses last read them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/computer_seat.h"
#include "ai/hint_advice.h"
#include "hand/player.h"
#include "rules/deal.h"

namespace sim {

// The person follows the Hint's advice (ai/hint_advice.h) asked from the
// model's view of its seat; the table's own Hint (HumanDriver::kFollowsHint)
// needs the table.
inline constexpr int kAdviceLevel = 7;

// What one decision of the person did: the moves applied, in order.
struct PersonStep {
    std::vector<rules::Move> moves;
    std::string fault;  // a move the model refused, or a close unlike the table's
};

class ModelHuman {
  public:
    // `level`: -1 the plain strategy, 0 to 4 a level's, human_driver::kMasterLevel the Master's,
    // kAdviceLevel the Hint's advice.
    ModelHuman(int level, const ai::CardsById& cards);
    ~ModelHuman();
    ModelHuman(const ModelHuman&) = delete;
    ModelHuman& operator=(const ModelHuman&) = delete;

    // The deal has been dealt: the table's ResetRound, and the dealt hand
    // analysed and sorted; it is analysed again as the up-card is turned
    // (AnalyseHand).
    void StartDeal(const rules::Deal& deal);
    void AnalyseHand() { player_.FindBestPlay(); }
    // Whether the person is to move: its up-card decision, its turn before the
    // discard, its lay-offs after the computer's knock, or Continue after its
    // own knock once the computer has laid off.
    static bool ToMove(const rules::Deal& deal);
    // One tap's worth of play: a decision and what the table does with the hand.
    PersonStep Move(rules::Deal& deal, ai::ComputerSeat& seat);

    // The computer laid `card` off onto the person's melds (the model has it):
    // the hand takes it and is analysed.
    void TakeLaidOff(rules::CardId card);
    // Whether `card` extends a meld of the hand as it was last analysed.
    bool Fits(rules::CardId card) const;
    // The table's AutoSortHandPlayer.
    void SortHand();

    // Called right before each move of the person reaches the model.
    void SetMoveHook(const std::function<void(const rules::Deal&, const rules::Move*)>* hook) {
        moveHook_ = hook;
    }

    Player& player() { return player_; }
    const Player& player() const { return player_; }

  private:
    Card* CardOf(rules::CardId id) const { return cards_[static_cast<std::size_t>(id)]; }
    void ReadTable(const rules::Deal& deal);
    bool Apply(rules::Deal& deal, rules::Move move, PersonStep& step);
    void OfferDecision(rules::Deal& deal, PersonStep& step);
    void Turn(rules::Deal& deal, PersonStep& step);
    void LayOff(rules::Deal& deal, ai::ComputerSeat& seat, PersonStep& step);
    void Take(rules::Deal& deal, PersonStep& step);
    void Close(rules::Deal& deal, PersonStep& step);
    bool ButtonShown(const rules::Deal& deal) const;
    bool WantsToTake(Card* top);
    Card* ChooseDiscard();
    bool MayClose();
    void MirrorHand();
    // The Hint's advice for the person's seat as the deal stands.
    HintAdvice Advice(const rules::Deal& deal);

    int level_;
    ai::CardsById cards_;
    Player player_;
    std::unique_ptr<CpuPlayer> mirror_;
    ai::CardList pile_;
    ai::CardList takenByCpu_;
    int ownPoints_ = 0, cpuPoints_ = 0;
    std::vector<const Card*> tried_;
    const CpuPlayer* computer_ = nullptr;  // the seat's, for the moves handed to the model
    std::vector<rules::CardId> scratch_;
    std::string why_;
    ai::CardList handView_;
    const std::function<void(const rules::Deal&, const rules::Move*)>* moveHook_ = nullptr;
};

}  // namespace sim
