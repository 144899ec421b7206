// Whole matches as velantra-sim plays them, on one core: on the deal model
// alone (--rules) and on the table scene headless, the human side by the plain
// strategy against the computer's top level, one match per iteration, each
// with the seed of the next match of a run: matches per second and heap
// allocations per match both ways.
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "tools/sim/match_runner.h"
#include "tools/sim/rules_match.h"

namespace {

constexpr int kTopLevel = 4;

sim::MatchSetup setupOfMatch(long index) {
    sim::MatchSetup s;
    s.humanLevel = -1;
    s.cpuLevel = kTopLevel;
    s.speed = 10;
    s.framesPerSecond = 8;  // the simulator's default
    s.humanStarts = index % 2 == 0;
    s.seed = sim::MatchSeed(1, s.humanLevel, s.cpuLevel, index);
    return s;
}

template <class Runner>
void playMatches(benchmark::State& state, Runner& runner) {
    long index = 0, deals = 0, allocations = 0;
    for (auto _ : state) {
        const long before = AllocationsSoFar();
        const sim::MatchResult r = runner.PlayMatch(setupOfMatch(index++));
        allocations += AllocationsSoFar() - before;
        if (!r.fault.empty()) {
            state.SkipWithError(r.fault.c_str());
            return;
        }
        deals += r.deals + r.drawnDeals;
    }
    state.counters["matches/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["deals/match"] =
        benchmark::Counter(static_cast<double>(deals) / static_cast<double>(state.iterations()));
    state.counters["allocs/match"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations()));
}

void BM_MatchOnTheDealModel(benchmark::State& state) {
    sim::RulesRunner runner;
    playMatches(state, runner);
}
BENCHMARK(BM_MatchOnTheDealModel)->Unit(benchmark::kMicrosecond);

void BM_MatchOnTheTable(benchmark::State& state) {
    sim::Runner runner;
    playMatches(state, runner);
}
BENCHMARK(BM_MatchOnTheTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
