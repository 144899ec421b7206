#pragma once
// The table's moves, read from what the table holds: its card lists, whose
// turn it is, the up-card decisions, the pending discard, the close and the
// deals won. Looked at after every tap and every frame step, each change
// between two looks is told as the deal model's moves (tools/sim/match_log.h);
// the table itself is not touched.
//
// One look can hold several moves of the computer's one step: a pile card
// taken and a card thrown (or the same card taken and thrown back), a pile
// card taken and the close, a round of lay-offs. They are told in the order
// the table makes them.
#include <cstddef>
#include <vector>

#include "rules/cards.h"
#include "tools/sim/match_log.h"

class HelloWorld;

namespace sim {

class TableMoves {
  public:
    explicit TableMoves(MatchLog& log) : log_(log) {}
    void Observe(const HelloWorld& h);

  private:
    struct Look {
        int state = 0, turn = 0, closer = 0;
        bool humanDecided = false, cpuPassed = false, discardPending = false;
        rules::CardId closingCard = rules::kNoCard;
        std::vector<rules::CardId> hands[2], pile, stock;
        int dealsWon[2] = {0, 0};
        int points[2] = {0, 0};
        int roundPoints[2] = {0, 0};
    };
    // What changes with every move: while it stays the same, the lists hold
    // the same cards (in whatever order) and there is nothing to tell.
    struct Marks {
        int state = -1, turn = 0, closer = 0, dealsWon = 0;
        bool humanDecided = false, cpuPassed = false, discardPending = false;
        const void* closingCard = nullptr;
        const void* pileTop = nullptr;
        std::size_t sizes[4] = {0, 0, 0, 0};
        bool operator==(const Marks&) const = default;
    };
    static Marks MarksOf(const HelloWorld& h);
    void Read(const HelloWorld& h, Look& look) const;
    void Tell(const Look& was, const Look& is);

    MatchLog& log_;
    Look last_, now_;  // swapped at every look: their lists keep their room
    Marks marks_;
    bool seen_ = false;
    bool inDeal_ = false;
};

}  // namespace sim
