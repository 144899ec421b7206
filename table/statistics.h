#pragma once
// What the player has done over every match ever played on this machine, and
// the deals of the match in play. Both are kept in the key-value store beside
// the options; a settings file written before they existed reads as zeros and
// an empty history.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/review.h"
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
    // The Master's review of each scored deal, per level ([kLevels] the
    // Master opponent): the deals reviewed and the sum of their accuracy in
    // tenths of a percent. Absent from older settings: none reviewed.
    std::array<int32_t, kLevels + 1> reviewedDeals{};
    std::array<int32_t, kLevels + 1> accuracyTenths{};

    // A stored count below zero cannot be: it reads as 0, with one line to the log.
    static PlayerStatistics Load(engine::Store& store);
    // Writes every key and flushes.
    void Save(engine::Store& store) const;
    int32_t AverageScore() const;
    // Every match counted, the Master's row included.
    int32_t MatchesPlayed() const;
    // A reviewed deal against `level` (kLevels: the Master opponent).
    void CountReview(int level, float accuracy);
    // The mean accuracy in percent, or -1 with no deal reviewed.
    int32_t AverageAccuracy(int level) const;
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

    void Clear() {
        deals_.clear();
        reviews_.clear();
    }
    void Add(const DealRecord& deal);
    // The Master's review of deal `i`, or null when it has none (an older
    // file, a deal without a decision of the human's).
    const review::DealReview* ReviewOf(std::size_t i) const {
        return i < reviews_.size() && reviews_[i].decisions > 0 ? &reviews_[i] : nullptr;
    }
    const std::vector<DealRecord>& Deals() const { return deals_; }
    // A damaged entry is dropped with one line naming it; the rest stay.
    void Load(engine::Store& store);
    // The review of the last deal listed, when it is reviewed after it is added.
    void SetLastReview(const review::DealReview& r);
    // The mean accuracy of the reviewed deals, or -1 with none.
    int32_t MatchAccuracy() const;
    // Writes the count and every entry; the caller flushes.
    void Save(engine::Store& store) const;

  private:
    std::vector<DealRecord> deals_;
    std::vector<review::DealReview> reviews_;  // beside each deal; none counted: no review
};
