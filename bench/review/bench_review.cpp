// The review of a whole deal by the Master: the deals of a few matches on the
// deal model (the plain strategy and a top level on the human side, against
// "Hard"), recorded as the table records them, each reviewed from its record.
// The target is 200 ms per deal on one core; the slowest deal is reported
// beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ai/review.h"
#include "tools/sim/rules_match.h"

namespace {

struct Deals {
    sim::RulesRunner runner;
    std::vector<review::DealRecord> records;
    Deals() {
        review::DealRecord record;
        const auto person = [&](const rules::Deal& deal, const rules::Move* move) {
            if (move) {
                review::Note(deal, *move, record);
                return;
            }
            records.push_back(record);
            record.views.clear();
        };
        for (int human : {-1, 4})
            for (std::uint64_t seed = 1; seed <= 3; ++seed) {
                sim::MatchSetup setup;
                setup.humanLevel = human;
                setup.cpuLevel = 3;
                setup.seed = seed;
                runner.PlayMatch(setup, {}, person);
            }
    }
};

void BM_ReviewOfADeal(benchmark::State& state) {
    static Deals deals;
    std::size_t next = 0;
    double slowest = 0.0;
    long decisions = 0;
    for (auto _ : state) {
        const review::DealRecord& record = deals.records[next++ % deals.records.size()];
        const auto start = std::chrono::steady_clock::now();
        const review::DealReview r = review::ReviewDeal(record, deals.runner.cards());
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
        decisions += r.decisions;
        benchmark::DoNotOptimize(r.agreed);
    }
    state.counters["deals"] = static_cast<double>(deals.records.size());
    state.counters["decisions_per_deal"] =
        static_cast<double>(decisions) / static_cast<double>(state.iterations());
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ReviewOfADeal)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
