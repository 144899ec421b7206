#pragma once
// The training of the Master's learned evaluation (ai/master_weights.h): whole
// matches of the Master on the duel harness against the plain strategy, the
// "Very Hard" level and itself, each of its discards recorded as the terms of
// the kept hand over its worlds beside the outcome of that discard's deal (the
// points for the Master's side, a deal that ends the match worth the tuning's
// match bonus more), and the weights fitted to them by least squares with a
// little ridge.
//
// Round 0 plays the hand-weighed evaluation; each later round plays the fit
// of the rounds before it, and the fit is made again over every round's
// records. Deterministic from the seed: each match has its own seed and its
// records are summed in the order of the matches, whatever thread played it.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ai/master_ai.h"
#include "tools/duel.h"

namespace duel {

struct TrainSettings {
    int matches = 100;  // per opponent and round
    int rounds = 1;
    std::uint64_t seed = 1;
    int jobs = 1;
    double ridge = 1e-4;  // per record, on every weight but the constant's
    MasterTuning tuning;  // the Master's, but for the evaluation each round sets
    std::vector<Seat> against = {{Kind::Simple, 0}, {Kind::Level, 4}, {Kind::Master, 4}};
};

struct TrainResult {
    master_weights::Table weights{};
    long records = 0;
    double meanOutcome = 0;   // of the records' deals
    double residual = 0;      // the fit's root mean square error, in points
    double baseline = 0;      // ... of the mean alone
    std::vector<double> won;  // per round and opponent, the Master's share of matches won
};

// Plays and fits; `log` (may be null) gets a line per round.
TrainResult TrainMaster(const TrainSettings& settings, std::FILE* log);

}  // namespace duel
