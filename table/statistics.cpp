/*
 * Holds the player's lifetime counts and the deals of the current match, moves both to and from
 * the key-value store, and works out the averages shown from them. Loading checks the stored
 * numbers: one that could not come from play is logged and replaced or skipped, and loading goes
 * on. The history keeps deals and reviews in two vectors that share an index, so they grow and are
 * cleared together. A deal is packed into one integer for the store and checked again when
 * unpacked.
 */
#include "table/statistics.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "engine/store.h"
#include "engine/translate.h"

namespace {

// With no current engine the line is dropped, so loading does not depend on one running.
void logLine(const std::string& line) {
    if (engine::Engine* e = engine::Engine::current()) e->log(line);
}

// A missing key reads as 0 without a log line. A negative value is replaced only in memory; the
// store keeps it until the next Save.
int32_t readCount(engine::Store& store, const std::string& key) {
    const int32_t value = store.getIntegerForKey(key, 0);
    if (value >= 0) return value;
    logLine("statistics: stored '" + key + "' is negative (" + std::to_string(value) +
            "); it counts from 0");
    return 0;
}

// Counts stop at the largest stored number instead of wrapping to negative.
int32_t saturatingAdd(int32_t a, int32_t b) {
    // Added in 64 bits because a 32-bit sum could overflow before the limit is applied: 2147483647
    // + 1 stays 2147483647. Only the upper end is limited, which is enough for counts from 0 up.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

// Level 2 of "statMatchesWon" is stored under "statMatchesWon2". Changing a stem or the numbering
// would orphan the counts already stored.
std::string levelKey(const char* stem, int level) {
    return std::string(stem) + std::to_string(level);
}

}  // namespace

// TRANSLATORS: how a deal closed, in the match's list of deals ("3. You,
// Gin: +45"); keep it short.
const char* CloseKindName(CloseKind kind) {
    // Knock shares the default branch, so a value outside the enum also gets a name.
    switch (kind) {
        case CloseKind::Gin:
            return NC_("close", "Gin");
        case CloseKind::BigGin:
            return NC_("close", "Big Gin");
        case CloseKind::Undercut:
            return NC_("close", "Undercut");
        default:
            return NC_("close", "Knock");
    }
}

PlayerStatistics PlayerStatistics::Load(engine::Store& store) {
    PlayerStatistics s;
    for (int level = 0; level < kLevels; ++level) {
        s.matchesWon[static_cast<std::size_t>(level)] =
            readCount(store, levelKey("statMatchesWon", level));
        s.matchesLost[static_cast<std::size_t>(level)] =
            readCount(store, levelKey("statMatchesLost", level));
    }
    // Absent from settings written before the Master opponent existed: 0.
    s.masterWon = readCount(store, "statMasterMatchesWon");
    s.masterLost = readCount(store, "statMasterMatchesLost");
    s.dealsWon = readCount(store, "statDealsWon");
    s.gins = readCount(store, "statGins");
    s.bigGins = readCount(store, "statBigGins");
    s.knocks = readCount(store, "statKnocks");
    s.undercuts = readCount(store, "statUndercuts");
    s.bestScore = readCount(store, "statBestScore");
    s.scoreSum = readCount(store, "statScoreSum");
    s.scoredMatches = readCount(store, "statScoredMatches");
    s.hintsUsed = readCount(store, "statHintsUsed");
    // Runs one step further than the loop above: index kLevels is the Master opponent's row.
    for (int level = 0; level <= kLevels; ++level) {
        const auto k = static_cast<std::size_t>(level);
        s.reviewedDeals[k] = readCount(store, levelKey("statReviewedDeals", level));
        s.accuracyTenths[k] = readCount(store, levelKey("statAccuracyTenths", level));
        // A sum no count of deals can make: neither is believed.
        if (s.accuracyTenths[k] > static_cast<int64_t>(s.reviewedDeals[k]) * 1000) {
            logLine("statistics: the stored accuracy against level " + std::to_string(level) +
                    " cannot be; it counts from none");
            // One deal adds at most 1000 tenths, so 3 deals allow 3000 and a stored 3001 clears
            // the row. Both go, since the mean divides one by the other.
            s.reviewedDeals[k] = s.accuracyTenths[k] = 0;
        }
    }
    return s;
}

// Keys and loop bounds must match Load: a counter handled in only one of the two is lost at the
// next start.
void PlayerStatistics::Save(engine::Store& store) const {
    for (int level = 0; level < kLevels; ++level) {
        store.setIntegerForKey(levelKey("statMatchesWon", level),
                               matchesWon[static_cast<std::size_t>(level)]);
        store.setIntegerForKey(levelKey("statMatchesLost", level),
                               matchesLost[static_cast<std::size_t>(level)]);
    }
    store.setIntegerForKey("statMasterMatchesWon", masterWon);
    store.setIntegerForKey("statMasterMatchesLost", masterLost);
    store.setIntegerForKey("statDealsWon", dealsWon);
    store.setIntegerForKey("statGins", gins);
    store.setIntegerForKey("statBigGins", bigGins);
    store.setIntegerForKey("statKnocks", knocks);
    store.setIntegerForKey("statUndercuts", undercuts);
    store.setIntegerForKey("statBestScore", bestScore);
    store.setIntegerForKey("statScoreSum", scoreSum);
    store.setIntegerForKey("statScoredMatches", scoredMatches);
    store.setIntegerForKey("statHintsUsed", hintsUsed);
    for (int level = 0; level <= kLevels; ++level) {
        const auto k = static_cast<std::size_t>(level);
        store.setIntegerForKey(levelKey("statReviewedDeals", level), reviewedDeals[k]);
        store.setIntegerForKey(levelKey("statAccuracyTenths", level), accuracyTenths[k]);
    }
    store.flush();
}

// Whole-number division drops the fraction: 250 points over 3 matches give 83.
int32_t PlayerStatistics::AverageScore() const {
    return scoredMatches > 0 ? scoreSum / scoredMatches : 0;
}

int32_t PlayerStatistics::MatchesPlayed() const {
    int32_t n = saturatingAdd(masterWon, masterLost);
    for (int level = 0; level < kLevels; ++level)
        n = saturatingAdd(n, saturatingAdd(matchesWon[static_cast<std::size_t>(level)],
                                           matchesLost[static_cast<std::size_t>(level)]));
    return n;
}

void PlayerStatistics::CountReview(int level, float accuracy) {
    // A level out of range is counted in the nearest row instead of indexing past the array.
    const auto k = static_cast<std::size_t>(std::clamp(level, 0, kLevels));
    // Rounds to the nearest tenth: 87.46 becomes 875. The clamp keeps a deal within 1000 tenths,
    // the limit Load checks the sum against.
    const int tenths = static_cast<int>(std::clamp(accuracy, 0.0f, 100.0f) * 10.0f + 0.5f);
    // Both stop together at the largest count, so that the mean stays true.
    if (reviewedDeals[k] == std::numeric_limits<int32_t>::max() ||
        static_cast<int64_t>(accuracyTenths[k]) + tenths > std::numeric_limits<int32_t>::max())
        return;
    ++reviewedDeals[k];
    accuracyTenths[k] += tenths;
}

int32_t PlayerStatistics::AverageAccuracy(int level) const {
    const auto k = static_cast<std::size_t>(std::clamp(level, 0, kLevels));
    // -1 keeps "nothing reviewed" apart from a true mean of 0 percent.
    if (reviewedDeals[k] <= 0) return -1;
    // Adding half the divisor rounds to the nearest percent: 3 deals with 2600 tenths give (2600 +
    // 15) / 30 = 87.
    return static_cast<int32_t>((static_cast<int64_t>(accuracyTenths[k]) + 5 * reviewedDeals[k]) /
                                (10 * static_cast<int64_t>(reviewedDeals[k])));
}

// scorer, closer, kind and points in decimal places: SCKPPP.
int32_t DealRecord::Encode() const {
    // An undercut of 30 points scored by the computer after the human closed is 103030. Points
    // must stay below 1000, or they would spill into the kind digit.
    return scorer * 100000 + closer * 10000 + static_cast<int>(kind) * 1000 + points;
}

bool DealRecord::Decode(int32_t code, DealRecord& out) {
    // The upper bound leaves only 0 or 1 for the scorer digit.
    if (code < 0 || code >= 200000) return false;
    const int points = code % 1000, kind = code / 1000 % 10, closer = code / 10000 % 10,
              scorer = code / 100000;
    // A deal scores at most the whole deck's deadwood and the biggest bonus.
    if (kind > 3 || closer > 1 || points > 131) return false;
    // 103030 passes, as scorer and closer differ in an undercut; 3030 fails, as they are the same
    // side.
    const bool undercut = kind == static_cast<int>(CloseKind::Undercut);
    // The closer scores, except when undercut.
    if ((scorer == closer) == undercut) return false;
    // Written only once every check has passed, so a refused code leaves the caller's record
    // untouched.
    out = {scorer, closer, static_cast<CloseKind>(kind), points};
    return true;
}

// When the list is full the new deal is left out and the earlier ones stay.
void DealHistory::Add(const DealRecord& deal) {
    if (static_cast<int>(deals_.size()) >= kMaxDeals) return;
    deals_.push_back(deal);
    // An empty entry keeps both vectors the same length until SetLastReview fills it.
    reviews_.emplace_back();
}

void DealHistory::Load(engine::Store& store) {
    // Cleared first, so an impossible count leaves an empty history, not the previous one.
    Clear();
    const int32_t count = store.getIntegerForKey("historyDeals", 0);
    if (count < 0 || count > kMaxDeals) {
        logLine("match history: stored count " + std::to_string(count) +
                " cannot be; the deals of this match are not listed");
        return;
    }
    for (int i = 0; i < count; ++i) {
        const std::string key = "historyDeal" + std::to_string(i);
        // A missing entry reads as -1, which Decode refuses, so it is logged as damaged too. Later
        // deals then move up one place.
        DealRecord deal;
        if (DealRecord::Decode(store.getIntegerForKey(key, -1), deal)) {
            // Older files keep no reviews: the deal is listed without one.
            review::DealReview r;
            // Read by the stored number, not the place in the list, so a review stays with its
            // deal after a skipped entry.
            const std::string line = store.getStringForKey("historyReview" + std::to_string(i), "");
            std::string why;
            if (!line.empty() && line != "-" && !review::Deserialise(line, r, &why))
                logLine("match history: the review of deal " + std::to_string(i + 1) +
                        " is damaged (" + why + "); the deal is listed without it");
            deals_.push_back(deal);
            reviews_.push_back(r);
        } else
            logLine("match history: stored '" + key + "' is damaged; that deal is not listed");
    }
}

void DealHistory::Save(engine::Store& store) const {
    // Entries of a longer earlier match may remain in the store; this count stops Load from
    // reading them.
    store.setIntegerForKey("historyDeals", static_cast<int32_t>(deals_.size()));
    for (std::size_t i = 0; i < deals_.size(); ++i) {
        store.setIntegerForKey("historyDeal" + std::to_string(i), deals_[i].Encode());
        const review::DealReview* r = ReviewOf(i);
        // "-": no review, so that an earlier match's is not read for this deal.
        store.setStringForKey("historyReview" + std::to_string(i), r ? review::Serialise(*r) : "-");
    }
}

void DealHistory::SetLastReview(const review::DealReview& r) {
    // Call it after Add; with no deal listed it does nothing.
    if (!reviews_.empty()) reviews_.back() = r;
}

int32_t DealHistory::MatchAccuracy() const {
    double sum = 0.0;
    int n = 0;
    for (std::size_t i = 0; i < deals_.size(); ++i)
        if (const review::DealReview* r = ReviewOf(i)) {
            sum += static_cast<double>(r->Accuracy());
            ++n;
        }
    // Deals without a review count in neither sum nor divisor: 80 and 91 beside an unreviewed deal
    // give 85.5, rounded to 86.
    return n ? static_cast<int32_t>(sum / n + 0.5) : -1;
}
