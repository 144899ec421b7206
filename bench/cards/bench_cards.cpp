// The cost of a frame of cards: 52 cards flipping and moving, as during a deal.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/alloc_counter.h"
#include "cards/deck.h"
#include "engine/action.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace {

// Builds an engine on the headless backend, a scene run by its director, and a deck whose cards
// are all children of that scene. The engine comes first because the card backs are loaded through
// its texture cache.
struct Table {
    Table() {
        engine::HeadlessBackend::Options o;
        o.memoryStore = true;
        o.echoLog = false;
        eng = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(o),
                                               VELANTRA_BENCH_ASSET_DIR);
        scene = engine::Scene::create();
        deck = std::make_unique<Deck>();
        auto& cache = eng->textures();
        deck->GetCardBackTexture(cache.addImage("CoverBlue.png"),
                                 cache.addImage("res/coverblue.png"));
        for (Card* c : deck->cards)
            scene->addChild(c, 1);
        eng->director().runWithScene(scene.get());
    }
    // Tears down in reverse order of construction, so the engine, whose cache supplied the card
    // backs, goes last.
    ~Table() {
        deck.reset();
        scene.reset();
        eng.reset();
    }
    // Keeps every card turning over and sliding between two points.
    void keepBusy() {
        for (Card* c : deck->cards) {
            // A card in mid-flip is left to finish, so calling this before each frame restarts
            // only the cards that have come to rest. One showing its back turns up, any other
            // turns down.
            if (!c->isFlipping) {
                if (c->getTexture() == c->backTexture)
                    c->StartFlipDownToUp();
                else
                    c->StartFlipUpToDown();
            }
        }
    }
    std::unique_ptr<engine::Engine> eng;
    engine::RefPtr<engine::Scene> scene;
    std::unique_ptr<Deck> deck;
};

void BM_CardUpdate52(benchmark::State& state) {
    Table t;
    t.keepBusy();
    long allocations = 0;
    for (auto _ : state) {
        // Restarting flips falls inside the timed region here, but before the allocation count is
        // read, so allocs/frame covers the Update calls alone.
        t.keepBusy();
        const long before = AllocationsSoFar();
        for (Card* c : t.deck->cards)
            c->Update(1.0f / 60, false);
        allocations += AllocationsSoFar() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CardUpdate52);

// A whole frame step with 52 moving, flipping cards (drawing excluded: the
// headless backend draws only on demand).
void BM_FrameOf52MovingCards(benchmark::State& state) {
    Table t;
    auto moveAll = [&t](bool out) {
        for (Card* c : t.deck->cards)
            if (c->getNumberOfRunningActions() == 0)
                c->runAction(engine::MoveTo::create(
                    1.0f, out ? engine::Vec2(900, 97) : engine::Vec2(200, 305)));
    };
    moveAll(true);
    for (int i = 0; i < 10; ++i)
        t.eng->director().step(1.0f / 60);  // warm the buffers
    long allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Frame 60 sends the resting cards to (200, 305), frame 120 back to (900, 97), and so on
        // in turn.
        if (++frame % 60 == 0)
            moveAll(frame % 120 == 0);  // new moves are a deal's business, not the frame's
        t.keepBusy();
        state.ResumeTiming();
        // Counting starts after the moves and flips are set up, so the figure holds only the card
        // updates and the director's step.
        const long before = AllocationsSoFar();
        for (Card* c : t.deck->cards)
            c->Update(1.0f / 60, false);
        t.eng->director().step(1.0f / 60);
        allocations += AllocationsSoFar() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameOf52MovingCards);

}  // namespace

BENCHMARK_MAIN();
