// The cost of playing on the game table, headless (drawing excluded: the
// headless backend draws only on demand):
// - whole matches at game speed 10 in frames of 1/60 s, with all their text
//   (every label set as the game sets it), the human side played by touches as
//   a person would (the shared human driver), per level: frames of simulated
//   play per second and matches per second;
// - the frame handler alone on the human's turn, all 52 cards in play and the
//   meld markers shown: the median and 90th percentile of single frames and the
//   allocations per frame;
// - the hint at the human's draw and discard: the median and slowest answer;
// - the simulator's table mode: whole matches as velantra-sim plays them (a
//   fresh table each, 8 frames a second, game speed 10), Very Hard against
//   the plain strategy: matches per second and heap allocations per match.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "tools/human_driver.h"
#include "tools/sim/match_runner.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A table of its own engine, at game speed 10 against the given level.
struct Bench {
    explicit Bench(int level) {
        engine::HeadlessBackend::Options o;
        o.memoryStore = true;
        o.echoLog = false;
        auto b = std::make_unique<engine::HeadlessBackend>(o);
        backend = b.get();
        eng = std::make_unique<engine::Engine>(std::move(b), VELANTRA_BENCH_ASSET_DIR);
        eng->store().setIntegerForKey("percentAI", level);
        eng->store().setIntegerForKey("percentSliderGameSpeed", 10);
        table = HelloWorld::createScene();
        if (!table) return;
        table->deck.SetSeedSource([n = 0u]() mutable { return ++n; });
        // The computer's discard log would only pile up in the backend's records.
        table->cpu.SetLogSink([](const std::string&) {});
        eng->director().runWithScene(table.get());
    }
    ~Bench() {
        eng->director().releaseScenes();
        table.reset();
        eng.reset();
    }
    void frame() { eng->director().step(kFrame); }
    void tapAt(engine::Vec2 p) {
        eng->director().touchBegan(p);
        eng->director().touchEnded(p);
    }
    void tap(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        tapAt({box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
    }

    engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<engine::Engine> eng;
    engine::RefPtr<HelloWorld> table;
};

// The human side, by the shared driver's plain strategy, one decision before each frame.
class Driver {
  public:
    explicit Driver(Bench& b) : b_(b), driver_(*b.table) {}

    void act() {
        driver_.tick(kFrame);
        if (const std::optional<human_driver::Tap> tap = driver_.next()) {
            b_.tapAt(tap->point);
            driver_.made(*tap);
        }
    }

  private:
    Bench& b_;
    human_driver::HumanDriver driver_;
};

// One iteration is one whole match, from the first shuffle to the matches won;
// the matches follow one another on the same table, each with new deals.
void BM_WholeMatchWithItsText(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    if (!b.table) {
        state.SkipWithError("no table (card pictures missing)");
        return;
    }
    HelloWorld& h = *b.table;
    Driver human(b);
    long frames = 0;
    for (auto _ : state) {
        // From the start screen or the matches won of the last match, to the next ones.
        bool seenOtherState = false;
        for (long f = 0; f < 60L * 60 * 60; ++f) {
            human.act();
            b.frame();
            ++frames;
            if (h.gameState != table_state::kMatchesWon && h.gameState != table_state::kStartScreen)
                seenOtherState = true;
            if (seenOtherState && h.gameState == table_state::kMatchesWon) break;
        }
        if (h.gameState != table_state::kMatchesWon) {
            state.SkipWithError("a match did not end");
            return;
        }
        state.PauseTiming();
        b.backend->clearSounds();
        b.backend->clearLog();
        state.ResumeTiming();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["matches/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/match"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeMatchWithItsText)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The human's turn of a deal with three melds in hand: the frame handler waits
// for a touch, advancing flips, setting the buttons, placing nine meld markers
// and checking every card for animations.
// Deals the human three melds and runs to the human's first draw, the
// computer having passed on the up-card; false (with the reason given to
// `state`) when that turn is not reached.
bool ReachTheHumansTurn(Bench& b, benchmark::State& state) {
    if (!b.table) {
        state.SkipWithError("no table (card pictures missing)");
        return false;
    }
    HelloWorld& h = *b.table;
    b.frame();
    b.tap(h.newGameButton);
    b.frame();  // shuffled
    // The human is dealt three melds; the computer passes on the up-card.
    const char* top[] = {"3C", "4C", "5C",  "7D", "7H", "7S",  "10H", "11H", "12H", "1S", "2D",
                         "9C", "6S", "13D", "8H", "4S", "11D", "1H",  "2S",  "12C", "13S"};
    for (std::size_t i = 0; i < std::size(top); ++i) {
        for (std::size_t j = 0; j < h.deck.cards.size(); ++j) {
            if (h.deck.cards[j]->name == top[i]) {
                h.deck.cards.swap(i, j);
                break;
            }
        }
    }
    for (int f = 0;
         f < 60 * 60 && !(h.gameState == table_state::kUpCardOffer && !h.CheckAnimations()); ++f)
        b.frame();
    if (h.gameState != table_state::kUpCardOffer || h.turn != table_side::kHuman || !h.passButton) {
        state.SkipWithError("the deal did not reach the human's offer");
        return false;
    }
    b.tap(h.passButton);
    for (int f = 0; f < 60 * 60 && !(h.gameState == table_state::kTurns &&
                                     h.turn == table_side::kHuman && !h.CheckAnimations());
         ++f)
        b.frame();
    int markers = 0;
    for (const engine::Sprite* m : h.meldMarkers)
        markers += m && m->isVisible() ? 1 : 0;
    const std::size_t inPlay = h.stock.size() + h.player.playerHand.size() +
                               h.cpu.playerHand.size() + h.discardPile.size();
    if (h.gameState != table_state::kTurns || h.turn != table_side::kHuman || markers != 9 ||
        inPlay != 52) {
        state.SkipWithError("the human's turn with nine markers and 52 cards was not reached");
        return false;
    }
    return true;
}

void BM_FrameHandlerOnTheHumansTurn(benchmark::State& state) {
    Bench b(0);
    if (!ReachTheHumansTurn(b, state)) return;
    HelloWorld& h = *b.table;
    int markers = 0;
    for (const engine::Sprite* m : h.meldMarkers)
        markers += m && m->isVisible() ? 1 : 0;
    for (int i = 0; i < 100; ++i)
        h.update(kFrame);  // warm the buffers

    std::vector<double> samples;
    samples.reserve(1 << 20);
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationsSoFar();
        const auto start = std::chrono::steady_clock::now();
        h.update(kFrame);
        const auto end = std::chrono::steady_clock::now();
        allocations += AllocationsSoFar() - before;
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations()));
    state.counters["markers"] = markers;
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p90_us"] = samples[samples.size() * 9 / 10];
}
BENCHMARK(BM_FrameHandlerOnTheHumansTurn);

// The hint on the human's turn, worked out by the strongest level from the
// visible cards: arg 0 the draw (stock or pile), arg 1 the discard from eleven
// cards. It must answer well within one frame (16.7 ms at 60 frames a second).
void BM_HintOnTheHumansTurn(benchmark::State& state) {
    Bench b(0);
    if (!ReachTheHumansTurn(b, state)) return;
    HelloWorld& h = *b.table;
    if (state.range(0) == 1) {
        b.tap(h.stockSprite);
        for (int f = 0; f < 60 * 10 && h.CheckAnimations(); ++f)
            b.frame();
        if (h.player.playerHand.size() != 11) {
            state.SkipWithError("the draw did not happen");
            return;
        }
    }
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const HintAdvice advice = h.ComputeHint();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(advice);
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["max_us"] = samples.back();
}
BENCHMARK(BM_HintOnTheHumansTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One iteration is one whole match played as `velantra-sim --human simple
// --cpu-level 4 --seed 3` plays its matches one after the other in one process:
// match i of the run, a table of its own, the seats taking turns to start. The
// engine (and so the decoded pictures) is the run's; one match is played
// before the timing, so that the first decode is not counted.
void BM_SimulatorTableMode(benchmark::State& state) {
    sim::Runner runner;
    auto setupOf = [](long index) {
        sim::MatchSetup s;
        s.humanLevel = -1;
        s.cpuLevel = 4;
        s.speed = 10;
        s.framesPerSecond = 8;
        s.humanStarts = index % 2 == 0;
        s.seed = sim::MatchSeed(3, s.humanLevel, s.cpuLevel, index);
        return s;
    };
    if (!runner.PlayMatch(setupOf(0)).fault.empty()) {
        state.SkipWithError("the first match did not end");
        return;
    }
    long index = 1, frames = 0, allocations = 0;
    for (auto _ : state) {
        const long before = AllocationsSoFar();
        const sim::MatchResult r = runner.PlayMatch(setupOf(index++));
        allocations += AllocationsSoFar() - before;
        frames += r.frames;
        if (!r.fault.empty()) {
            state.SkipWithError(r.fault.c_str());
            return;
        }
    }
    const auto matches = static_cast<double>(state.iterations());
    state.counters["matches/s"] = benchmark::Counter(matches, benchmark::Counter::kIsRate);
    state.counters["allocs/match"] = benchmark::Counter(static_cast<double>(allocations) / matches);
    state.counters["frames/match"] = benchmark::Counter(static_cast<double>(frames) / matches);
}
BENCHMARK(BM_SimulatorTableMode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
