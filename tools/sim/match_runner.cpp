/*
 * Plays one match on the table scene frame by frame and returns its counts, or the fault that
 * stopped it. Each pass of the loop sends the human driver's tap to the director as touches, then
 * steps the clock, and after both the tally and the optional move log look at the table. The tally
 * works from differences between two looks, so a change must be seen before the next one covers
 * it. Matches share one engine, so the store is reset before each match and the scenes are
 * released after it.
 */
#include "tools/sim/match_runner.h"

#include <cstdio>
#include <optional>
#include <random>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "table/hello_world.h"
#include "tools/human_driver.h"
#include "tools/sim/table_moves.h"
#include "tools/table_invariants.h"

namespace sim {

namespace {

// An hour of table time: a match at the slowest speed takes well under it.
constexpr long kMaxSecondsPerMatch = 60L * 60;

// Each step can be undone (the multipliers are odd), so different inputs give different results;
// unsigned overflow simply wraps.
uint64_t splitMix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Keeps the counts of a match from what the table shows after each change.
class Tally {
  public:
    Tally(HelloWorld& h, MatchResult& r) : h_(h), r_(r) {}

    void observe() {
        countTurn();
        countScoredDeal();
        countDrawnDeal();
        countMatchEnd();
        // Renewed last, because countDrawnDeal still needs the state of the previous look.
        lastState_ = h_.gameState;
    }

  private:
    void countTurn() {
        if (h_.gameState == table_state::kTurns && h_.turn != lastTurn_) ++r_.turns;
        lastTurn_ = h_.turn;
    }
    void countScoredDeal() {
        const int human = h_.roundsPlayerWon, cpu = h_.roundsCpuWon;
        // The totals only mark a new deal when their sum rises. From 2-1 to 2-2 the human total
        // has not grown, so the computer is the winner. A fall in the sum counts nothing and just
        // moves the baseline.
        if (human + cpu > humanDeals_ + cpuDeals_) {
            const bool humanWon = human > humanDeals_;
            SideTally& winner = humanWon ? r_.human : r_.cpu;
            // The closer need not be the winner, so the close is credited apart from the points.
            SideTally& closer = h_.closer == table_side::kHuman ? r_.human : r_.cpu;
            ++winner.dealsWon;
            winner.pointsWon += humanWon ? h_.player.roundPoints : h_.cpu.roundPoints;
            if (h_.closeType == close_type::kKnock) ++closer.knocks;
            if (h_.closeType == close_type::kGin) ++closer.gins;
            if (h_.closeType == close_type::kBigGin) ++closer.bigGins;
            if (h_.undercutByHuman) ++r_.human.undercuts;
            if (h_.undercutByCpu) ++r_.cpu.undercuts;
            ++r_.deals;
        }
        humanDeals_ = human;
        cpuDeals_ = cpu;
    }
    void countDrawnDeal() {
        // Counted once, on the change out of state 4; by the next look lastState_ has moved on.
        if (lastState_ == 4 &&
            (h_.gameState == table_state::kShuffle || h_.gameState == table_state::kDeal))
            ++r_.drawnDeals;
    }
    void countMatchEnd() {
        const long long human = h_.totalWinMatchesPlayer, cpu = h_.totalWinMatchesCpu;
        if (human + cpu > humanMatches_ + cpuMatches_) {
            (human > humanMatches_ ? r_.human : r_.cpu).matchesWon = 1;
            r_.human.matchPoints = h_.player.totalPoints;
            r_.cpu.matchPoints = h_.cpu.totalPoints;
        }
        humanMatches_ = human;
        cpuMatches_ = cpu;
    }

    HelloWorld& h_;
    MatchResult& r_;
    int lastState_ = 0, lastTurn_ = 0;
    int humanDeals_ = 0, cpuDeals_ = 0;
    long long humanMatches_ = 0, cpuMatches_ = 0;
};

void prepareStore(engine::Store& s, const MatchSetup& setup) {
    const bool master = setup.cpuLevel == human_driver::kMasterLevel;
    // The level stays in range: it is the one the Master's options slider keeps.
    s.setIntegerForKey("percentAI", master ? 4 : setup.cpuLevel);
    s.setBoolForKey("Master opponent", master);
    s.setIntegerForKey("percentSliderGameSpeed", setup.speed);
    s.setBoolForKey("jokers", setup.jokers);
    s.setBoolForKey("sound", false);
    // Nothing of an earlier match on this engine may reach this one: it must
    // replay alone, in a process of its own, from its seed.
    s.setIntegerForKey("dealStored", 0);
    s.setBoolForKey("humanStarts", setup.humanStarts);
    for (const char* key : {"totalPointsPlayer", "totalPointsCpu", "roundsPlayerWon",
                            "roundsCpuWon", "totalWinMatchesPlayer", "totalWinMatchesCpu"})
        s.setIntegerForKey(key, 0);
}

}  // namespace

uint64_t MatchSeed(uint64_t runSeed, int humanLevel, int cpuLevel, long index) {
    // Adding 1 keeps the plain strategy's -1 from going negative: levels -1 and 2 give 2, levels 0
    // and 2 give 10. Pairs stay distinct while cpuLevel is 0 to 7.
    const uint64_t pair = static_cast<uint64_t>((humanLevel + 1) * 8 + cpuLevel);
    // The shift binds tighter than the xor, so the pair sits above bit 40 and cannot mix with an
    // index below 2^40.
    return splitMix(splitMix(runSeed) ^ splitMix(pair << 40 ^ static_cast<uint64_t>(index)));
}

Runner::Runner() {
    engine::HeadlessBackend::Options o;
    o.memoryStore = true;
    o.echoLog = false;
    auto b = std::make_unique<engine::HeadlessBackend>(o);
    // The engine takes ownership on the next line; this plain pointer is valid only as long as the
    // engine lives.
    backend_ = b.get();
    engine_ = std::make_unique<engine::Engine>(std::move(b), VELANTRA_ASSET_DIR);
}

Runner::~Runner() {
    // The scenes are let go while the engine still exists.
    engine_->director().releaseScenes();
    engine_.reset();
}

MatchResult Runner::PlayMatch(const MatchSetup& setup, const FrameHook& beforeFrame) {
    MatchResult r;
    prepareStore(engine_->store(), setup);
    backend_->clearLog();
    engine::RefPtr<HelloWorld> table = HelloWorld::createScene();
    if (!table) {
        r.fault = "the table could not be built (a card picture is missing)";
        return r;
    }
    HelloWorld& h = *table;
    // The generator takes 32 bits, so the two halves of the seed are folded together and both
    // affect the shuffles.
    std::mt19937 shuffles(static_cast<uint32_t>(setup.seed ^ (setup.seed >> 32)));
    // The generator is a local captured by reference, so the deck must not ask for a seed after
    // this call returns.
    h.deck.SetSeedSource([&shuffles] { return static_cast<uint32_t>(shuffles()); });
    h.cpu.SetLogSink([](const std::string&) {});
    h.humanStarts = setup.humanStarts;
    h.reviewing = setup.review;
    engine::Director& director = engine_->director();
    director.runWithScene(table.get());

    human_driver::HumanDriver human = setup.humanLevel < 0
                                          ? human_driver::HumanDriver(h)
                                          : human_driver::HumanDriver(h, setup.humanLevel);
    table_invariants::Checker invariants(h, backend_);
    Tally tally(h, r);
    std::optional<TableMoves> moves;
    if (setup.log) moves.emplace(*setup.log);
    auto observe = [&] {
        tally.observe();
        if (moves) moves->Observe(h);
    };
    int shotState = -1, deal = 0;
    auto fail = [&](const std::string& what) {
        r.fault = what;
        r.faultFrame = r.frames;
    };
    // Named so that a folder lists them in the order they were taken.
    auto shoot = [&] {
        if (setup.shotsDir.empty() || h.gameState == shotState) return;
        if (h.gameState == table_state::kDeal) ++deal;
        shotState = h.gameState;
        director.drawScene();
        char name[96];
        // Deal 3 at frame 120 in state 4 ends in "-deal03-frame000120-state4.png".
        std::snprintf(name, sizeof name, "-deal%02d-frame%06ld-state%d.png", deal, r.frames,
                      h.gameState);
        const std::string path = setup.shotsDir + "/" + setup.shotsPrefix + name;
        std::string error;
        if (!backend_->saveFrame(path, &error)) fail(error);
    };
    const float dt = 1.0f / static_cast<float>(setup.framesPerSecond);
    // At 64 frames per second this is 3600 * 64 = 230400 frames.
    const long maxFrames = kMaxSecondsPerMatch * setup.framesPerSecond;
    for (; r.frames < maxFrames && h.gameState != table_state::kMatchesWon && r.fault.empty();
         ++r.frames) {
        if (const auto tap = human.next()) {
            director.touchBegan(tap->point);
            if (setup.drags && tap->dropAt) {
                const engine::Vec2 from = tap->point, to = *tap->dropAt;
                // All four moves fall within one frame, as the clock is not stepped between them.
                // A drag from (0, 0) to (100, 40) passes (25, 10), (50, 20) and (75, 30).
                for (float f : {0.25f, 0.5f, 0.75f, 1.0f})
                    director.touchMoved(from + (to - from) * f);
                director.touchEnded(to);
            } else {
                director.touchEnded(tap->point);
            }
            human.made(*tap);
            // Looked at before the step, which could otherwise hide what the tap changed.
            observe();
            if (setup.check) {
                const std::string broke = invariants.check();
                if (!broke.empty()) fail(broke + " (after the tap: " + tap->what + ")");
            }
        }
        // Ending here sets no fault, and the frame is not counted.
        if (beforeFrame && beforeFrame(h)) break;
        director.step(dt);
        human.tick(dt);
        observe();
        // A fault found after the tap is not replaced by this check's.
        if (setup.check && r.fault.empty()) {
            const std::string broke = invariants.check();
            if (!broke.empty()) fail(broke);
        }
        shoot();
    }
    if (r.fault.empty() && h.gameState != table_state::kMatchesWon && r.frames >= maxFrames)
        fail("the match did not end within an hour of table time");
    // The director lets go of the table while the generator its deck draws from still exists.
    director.releaseScenes();
    return r;
}

}  // namespace sim
