#pragma once
// What must hold on the table after every frame and every touch of a match:
// every dealt card in exactly one place, hands of 10 or 11 cards during the
// turns, a stock that is never drawn empty, `gameState` moving only along the
// round state machine's transitions, deals that end within a bounded number of
// turns and frames, a card in the finger that is still where it was taken
// from and the only card over everything (with one on its way back), and,
// after every moment the table stored, a store that holds what the table holds,
// and a table that shows its model deal.
#include <string>
#include <vector>

#include "table/hello_world.h"

namespace engine {
class HeadlessBackend;
}

namespace table_invariants {

// Every dealt card lies in exactly one place between the deal and the score:
// the stock, a hand, the discard pile, or (a card laid down when closing) only
// the closing card; a card the deal did not use (a joker past the first 52) is
// nowhere. Returns the first fault, or "".
std::string CardsAccountedFor(HelloWorld& h);
// The same with the caller's scratch counts, so that a check every frame allocates nothing.
std::string CardsAccountedFor(HelloWorld& h, std::vector<int>& seen);

// Whether the round state machine has a transition from `from` to `to`
// (`previous` is the state the options panel was opened from): one step, or
// a touch's step followed by a step the frame makes at once.
bool IsStep(int from, int to, int previous);
bool IsTransition(int from, int to, int previous);

class Checker {
  public:
    // Turns in one deal, and frames without a change of state or turn, beyond
    // which a deal counts as making no progress.
    static constexpr int kMaxTurnsPerDeal = 200;
    static constexpr long kMaxStillFrames = 64L * 120;

    // `backend` (may be null) is where the table's stored moments are seen.
    // With `scriptedHuman` the human always acts, so a still table in any
    // state of a deal is a fault; otherwise only while the table itself plays.
    Checker(HelloWorld& table, engine::HeadlessBackend* backend, bool scriptedHuman = true);

    // Checks everything; returns what broke, or "". Call after each frame and
    // after each touch.
    std::string check();

  private:
    std::string checkState();
    std::string checkCards();
    std::string checkHeld();
    std::string checkProgress();
    std::string checkStore();
    std::string checkModel();

    HelloWorld& h_;
    engine::HeadlessBackend* backend_;
    bool scriptedHuman_;
    int lastState_ = 0;
    int lastTurn_ = 0;
    int turns_ = 0;
    long stillFrames_ = 0;
    std::size_t lastShape_ = 0;
    std::vector<int> seen_;
    long storeWrites_ = 0;
};

}  // namespace table_invariants
