// The cost of analysing a hand, which the game does after every change of a
// hand and the computer does constantly: FindBestPlay on 10- and 11-card hands,
// uniformly random and near a knock, and on hands of 12 to 20 cards (least deadwood 10 or less),
// beside the exact solver the tests check it against. Besides the mean time per call, each
// benchmark reports the median and 90th percentile of single calls and the
// allocations per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "hand/player.h"
#include "tests/hand/exact_deadwood.h"
#include "tests/hand/hand_fixture.h"

namespace {

enum class Kind { Uniform, NearKnock };

// 32 seeded hands of one kind and size, each in its own analysed Player, as the
// table keeps its two.
struct Pool {
    hand_test::CardBox box;
    std::vector<std::vector<Card*>> hands;
    std::vector<std::vector<exact::CardFact>> facts;
    std::vector<std::unique_ptr<Player>> players;
};

const Pool& GetPool(Kind kind, std::size_t size) {
    static std::vector<std::pair<std::pair<Kind, std::size_t>, std::unique_ptr<Pool>>> pools;
    for (const auto& [key, pool] : pools)
        if (key.first == kind && key.second == size) return *pool;
    auto pool = std::make_unique<Pool>();
    std::vector<Card*> deck;
    for (const char* suit : {"C", "D", "H", "S"})
        for (int rank = 1; rank <= 13; ++rank)
            deck.push_back(pool->box[std::to_string(rank) + suit]);
    std::mt19937 rng(static_cast<unsigned>(size * 7919 + static_cast<unsigned>(kind)));
    while (pool->hands.size() < 32) {
        std::shuffle(deck.begin(), deck.end(), rng);
        std::vector<Card*> hand(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(size));
        std::vector<exact::CardFact> facts = hand_test::Facts(hand);
        if (kind == Kind::NearKnock && exact::LeastDeadwood(facts) > 10) continue;
        auto player = std::make_unique<Player>();
        hand_test::Deal(*player, hand);
        pool->hands.push_back(std::move(hand));
        pool->facts.push_back(std::move(facts));
        pool->players.push_back(std::move(player));
    }
    pools.emplace_back(std::make_pair(kind, size), std::move(pool));
    return *pools.back().second;
}

// Times each call on its own as well, for the median and the 90th percentile.
template <class Call>
void Measure(benchmark::State& state, std::size_t poolSize, Call call) {
    std::vector<double> samples;
    samples.reserve(1 << 16);
    long allocations = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const long before = AllocationsSoFar();
        const auto start = std::chrono::steady_clock::now();
        call(i % poolSize);
        const auto end = std::chrono::steady_clock::now();
        allocations += AllocationsSoFar() - before;
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        ++i;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations) / iterations);
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_ns"] = samples[samples.size() / 2];
    state.counters["p90_ns"] = samples[samples.size() * 9 / 10];
}

void BM_FindBestPlay(benchmark::State& state, Kind kind, std::size_t size) {
    const Pool& pool = GetPool(kind, size);
    Measure(state, pool.players.size(), [&](std::size_t h) {
        Player& player = *pool.players[h];
        player.FindBestPlay();
        benchmark::DoNotOptimize(player.bestPlay);
    });
}

void BM_ExactLeastDeadwood(benchmark::State& state, Kind kind, std::size_t size) {
    const Pool& pool = GetPool(kind, size);
    Measure(state, pool.facts.size(),
            [&](std::size_t h) { benchmark::DoNotOptimize(exact::LeastDeadwood(pool.facts[h])); });
}

// The exact answer an eleven-card hand needs for Gin and Knock: the best of its
// eleven lay-downs.
void BM_ExactLayDown(benchmark::State& state, Kind kind, std::size_t size) {
    const Pool& pool = GetPool(kind, size);
    Measure(state, pool.facts.size(), [&](std::size_t h) {
        benchmark::DoNotOptimize(exact::LeastDeadwoodAfterLayDown(pool.facts[h]));
    });
}

BENCHMARK_CAPTURE(BM_FindBestPlay, uniform10, Kind::Uniform, 10);
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform11, Kind::Uniform, 11);
BENCHMARK_CAPTURE(BM_FindBestPlay, nearKnock10, Kind::NearKnock, 10);
BENCHMARK_CAPTURE(BM_FindBestPlay, nearKnock11, Kind::NearKnock, 11);
// Hands grown past eleven cards by the computer's lay-offs onto the human's melds.
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform12, Kind::Uniform, 12);
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform13, Kind::Uniform, 13);
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform14, Kind::Uniform, 14);
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform15, Kind::Uniform, 15);
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform16, Kind::Uniform, 16);
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform17, Kind::Uniform, 17);
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform18, Kind::Uniform, 18);
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform19, Kind::Uniform, 19);
BENCHMARK_CAPTURE(BM_FindBestPlay, uniform20, Kind::Uniform, 20);
BENCHMARK_CAPTURE(BM_ExactLeastDeadwood, uniform10, Kind::Uniform, 10);
BENCHMARK_CAPTURE(BM_ExactLeastDeadwood, uniform11, Kind::Uniform, 11);
BENCHMARK_CAPTURE(BM_ExactLeastDeadwood, nearKnock10, Kind::NearKnock, 10);
BENCHMARK_CAPTURE(BM_ExactLeastDeadwood, nearKnock11, Kind::NearKnock, 11);
BENCHMARK_CAPTURE(BM_ExactLayDown, uniform11, Kind::Uniform, 11);
BENCHMARK_CAPTURE(BM_ExactLayDown, nearKnock11, Kind::NearKnock, 11);

}  // namespace

BENCHMARK_MAIN();
