#pragma once
// What happened in one match, deal by deal, in the deal model's terms: the
// deck as it was dealt, who started, every move and who made it, and how the
// deal ended. The table's matches are recorded into it from what the table
// shows (tools/sim/table_moves.h), the model's from the moves themselves, so
// that the two ways of playing one match can be laid side by side.
//
// The cards one step lays off (the computer's round of lay-offs, made in one
// frame step of the table) are kept in the order of their ids: the table
// sorts both hands in the same step, so the order it laid them off in cannot
// be seen.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "rules/deal.h"

namespace sim {

struct LoggedMove {
    int side = 0;
    rules::Move move;
    bool operator==(const LoggedMove&) const = default;
};

struct LoggedDeal {
    std::vector<rules::CardId> deck;
    int starter = 0;
    std::vector<LoggedMove> moves;
    bool finished = false;
    bool drawn = false;
    int scorer = -1;
    int points = 0;
    std::array<int, 2> matchPoints{0, 0};  // after the deal
};

class MatchLog {
  public:
    void StartDeal(std::span<const rules::CardId> deck, int starter);
    // The moves of one step, in order (its lay-offs by id).
    void AddStep(int side, std::span<const rules::Move> moves);
    void Add(int side, rules::Move move);
    // The card the last close laid down, once it is known.
    void NameLaidDown(rules::CardId card);
    void EndDrawn();
    void EndScored(int scorer, int points, std::array<int, 2> matchPoints);

    const std::vector<LoggedDeal>& deals() const { return deals_; }
    void clear() { deals_.clear(); }

  private:
    std::vector<LoggedDeal> deals_;
};

// "the computer: discard 10H".
std::string MoveText(const LoggedMove& move);
// The first place where the match as the table played it and as the model
// played it differ: the deal, the move and both sides' versions, in one line;
// empty when they are the same.
std::string FirstDifference(const MatchLog& table, const MatchLog& model);

}  // namespace sim
