#pragma once
// What the player has done over every match ever played on this machine, and
// the deals of the match in play. Both are kept in the key-value store beside
// the options; a settings file written before they existed reads as zeros and
// an empty history.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "table/table_names.h"

namespace engine {
class Store;
}

// How a deal was closed, as the result panel and the history name it.
enum class CloseKind { Knock = 0, Gin = 1, BigGin = 2, Undercut = 3 };

const char* CloseKindName(CloseKind kind);

struct PlayerStatistics {
    static constexpr int kLevels = 5;
    std::array<int32_t, kLevels> matchesWon{};
    std::array<int32_t, kLevels> matchesLost{};
    // Matches against the Master opponent, which has no level of its own.
    int32_t masterWon = 0;
    int32_t masterLost = 0;
    int32_t dealsWon = 0;
    int32_t gins = 0;
    int32_t bigGins = 0;
    int32_t knocks = 0;
    int32_t undercuts = 0;
    int32_t bestScore = 0;
    int32_t scoreSum = 0;  // the human's final scores of every finished match
    int32_t scoredMatches = 0;
    int32_t hintsUsed = 0;

    // A stored count below zero cannot be: it reads as 0, with one line to the log.
    static PlayerStatistics Load(engine::Store& store);
    // Writes every key and flushes.
    void Save(engine::Store& store) const;
    int32_t AverageScore() const;
    // Every match counted, the Master's row included.
    int32_t MatchesPlayed() const;
};

// One deal of the match in play, stored as one integer.
struct DealRecord {
    int scorer = 0;  // 0 the human, 1 the computer
    int closer = table_side::kHuman;
    CloseKind kind = CloseKind::Knock;
    int points = 0;

    int32_t Encode() const;
    // False for a number no deal can give.
    static bool Decode(int32_t code, DealRecord& out);
};

// The deals of the match in play, oldest first; at most kMaxDeals are listed.
class DealHistory {
  public:
    static constexpr int kMaxDeals = 60;

    void Clear() { deals_.clear(); }
    void Add(const DealRecord& deal);
    const std::vector<DealRecord>& Deals() const { return deals_; }
    // A damaged entry is dropped with one line naming it; the rest stay.
    void Load(engine::Store& store);
    // Writes the count and every entry; the caller flushes.
    void Save(engine::Store& store) const;

  private:
    std::vector<DealRecord> deals_;
};
