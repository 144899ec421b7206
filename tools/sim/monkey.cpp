/*
 * Plays the whole program with random touches, one frame of clock time after another, until the
 * frame budget is spent or an invariant breaks. One random generator drives a single finger, and a
 * second, derived from the same seed, feeds the shuffles. Each frame runs in a fixed order: input,
 * look, step, look, so a fault caused by a touch is caught before the clock moves on. The running
 * scene is asked for anew at each look, because the table comes and goes as the finger finds its
 * way through the program.
 */
#include "tools/sim/monkey.h"

#include <memory>
#include <random>
#include <vector>

#include "app/app_delegate.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "table/hello_world.h"
#include "tools/human_driver.h"
#include "tools/sim/match_runner.h"
#include "tools/table_invariants.h"

namespace sim {

namespace {

// The centres of everything shown, in scene coordinates: where a curious
// finger lands most of the time.
void collectTargets(const engine::Node& node, const engine::Node* skip,
                    std::vector<engine::Vec2>& out) {
    // A hidden node or `skip` drops out with its whole subtree, since the recursion comes after
    // the test. A node without a size is no target itself, but its children are still walked.
    for (const auto& child : node.getChildren()) {
        if (!child->isVisible() || child.get() == skip) continue;
        const engine::Size s = child->getContentSize();
        if (s.width > 0 && s.height > 0)
            out.push_back(child->convertToWorldSpace({s.width / 2, s.height / 2}));
        collectTargets(*child, skip, out);
    }
}

// One finger, whose touch is spread over many frames: down_ and at_ carry it from one act() to the
// next, so a move, end or cancel is only sent after a begin.
class Monkey {
  public:
    Monkey(engine::Director& d, uint64_t seed) : d_(d), random_(static_cast<uint32_t>(seed)) {}

    // One frame's worth of input: usually nothing, sometimes a part of a touch.
    int act() {
        // Seven frames in ten bring no input. The return value is 1 only for a touch that begins,
        // so the caller's sum counts touches and not their parts.
        if (chance(0.7)) return 0;
        if (!down_) {
            begin();
            return 1;
        }
        // With the finger down, an acting frame moves it in 30 % of cases, lifts it in 60 % and
        // cancels it in 10 %.
        const double roll = uniform();
        if (roll < 0.3)
            d_.touchMoved(wander());
        else if (roll < 0.9)
            endTouch();
        else
            cancel();
        return 0;
    }

  private:
    bool chance(double p) { return uniform() < p; }
    double uniform() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    engine::Vec2 anywhere() {
        return {static_cast<float>(uniform() * 1136), static_cast<float>(uniform() * 640)};
    }
    engine::Vec2 target() {
        targets_.clear();
        // The home button is one target among many, but it ends the table's
        // life: pressed as often as a card, few deals would get far.
        const engine::Scene* scene = d_.getRunningScene();
        // Null when another scene runs; then no node is skipped and the button list below is left
        // out.
        const auto* table = dynamic_cast<const HelloWorld*>(scene);
        const engine::Node* home = table && !chance(0.1) ? table->homeMenu : nullptr;
        if (scene) collectTargets(*scene, home, targets_);
        // A finger that often goes for the buttons gets the deals to their ends.
        if (table && chance(0.3)) {
            // The buttons on screen replace the collected targets. If none is on screen the list
            // stays empty, and the finger goes anywhere.
            targets_.clear();
            const engine::Node* buttons[] = {
                table->passButton,   table->knockButton,    table->ginButton,
                table->bigGinButton, table->continueButton, table->newGameButton,
                table->resumeButton, table->backButton,     table->stockSprite};
            for (const engine::Node* b : buttons)
                if (b && b->isVisibleOnScreen()) {
                    const engine::Size s = b->getContentSize();
                    targets_.push_back(b->convertToWorldSpace({s.width / 2, s.height / 2}));
                }
        }
        // The test for an empty list has to stand before the draw below, where size() - 1 would
        // wrap around to a huge index.
        if (targets_.empty() || chance(0.1)) return anywhere();
        const std::size_t i =
            std::uniform_int_distribution<std::size_t>(0, targets_.size() - 1)(random_);
        const engine::Vec2 jitter{static_cast<float>(uniform() * 20 - 10),
                                  static_cast<float>(uniform() * 20 - 10)};
        return {targets_[i].x + jitter.x, targets_[i].y + jitter.y};
    }
    engine::Vec2 wander() {
        // Half the moves jump to a new target, as a drag from card to pile would; the others drift
        // up to 40 units each way. at_ keeps the new point, so the next drift starts from there.
        at_ = chance(0.5) ? target()
                          : engine::Vec2{at_.x + static_cast<float>(uniform() * 80 - 40),
                                         at_.y + static_cast<float>(uniform() * 80 - 40)};
        return at_;
    }
    void begin() {
        at_ = target();
        d_.touchBegan(at_);
        down_ = true;
    }
    void endTouch() {
        // One lift in five happens at a new point, with no move sent before it.
        d_.touchEnded(chance(0.8) ? at_ : wander());
        down_ = false;
    }
    void cancel() {
        d_.touchCancelled(at_);
        down_ = false;
    }

    engine::Director& d_;
    std::mt19937 random_;
    std::vector<engine::Vec2> targets_;
    engine::Vec2 at_;
    bool down_ = false;
};

}  // namespace

MonkeyResult RunMonkey(long frames, uint64_t seed, int cpuLevel, bool jokers) {
    MonkeyResult result;
    engine::HeadlessBackend::Options o;
    o.memoryStore = true;
    o.echoLog = false;
    auto b = std::make_unique<engine::HeadlessBackend>(o);
    // The engine takes ownership of the backend below; this plain pointer stays good as long as
    // `eng` lives.
    engine::HeadlessBackend* backend = b.get();
    engine::Engine eng(std::move(b), VELANTRA_ASSET_DIR);
    const bool master = cpuLevel == human_driver::kMasterLevel;
    // The Master is stored as level 4 plus a flag of its own, the other levels as their number.
    eng.store().setIntegerForKey("percentAI", master ? 4 : cpuLevel);
    eng.store().setBoolForKey("Master opponent", master);
    eng.store().setIntegerForKey("percentSliderGameSpeed", 10);
    eng.store().setBoolForKey("jokers", jokers);
    // Seeded differently from the monkey, so touches and deals do not draw the same sequence: seed
    // 1 gives 2654435762 here and 1 there.
    std::mt19937 shuffles(static_cast<uint32_t>(seed * 2654435761u + 1));
    HelloWorld::seedSource = [&shuffles] { return static_cast<uint32_t>(shuffles()); };
    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) {
        result.fault = "the program did not launch";
        return result;
    }
    engine::Director& director = eng.director();
    Monkey monkey(director, seed);
    HelloWorld* table = nullptr;
    std::unique_ptr<table_invariants::Checker> invariants;
    // A Checker is bound to one table, so a change of scene drops the old one and, if a table is
    // shown, makes a new one. Without a table there is nothing to check and the answer is empty.
    auto look = [&] {
        auto* now = dynamic_cast<HelloWorld*>(director.getRunningScene());
        if (now != table) {
            table = now;
            invariants.reset(table ? new table_invariants::Checker(*table, backend, false)
                                   : nullptr);
            if (table) {
                table->cpu.SetLogSink([](const std::string&) {});
                ++result.tables;
            }
        }
        if (!invariants) return std::string();
        return invariants->check();
    };
    int lastState = table_state::kStartScreen;
    for (; result.frames < frames && result.fault.empty(); ++result.frames) {
        result.touches += monkey.act();
        std::string broke = look();
        if (broke.empty()) {
            director.step(kFrame);
            broke = look();
        }
        // Only the change from kDeal to kUpCardOffer counts as a deal; coming back to the offer
        // from the options panel does not.
        if (table && table->gameState == table_state::kUpCardOffer &&
            lastState == table_state::kDeal)
            ++result.deals;
        // The range test also keeps gameState inside the bounds of framesInState.
        if (table && table->gameState >= table_state::kStartScreen &&
            table->gameState <= table_state::kOptionsOpen)
            ++result.framesInState[table->gameState];
        lastState = table ? table->gameState : 0;
        if (!broke.empty()) {
            result.fault = broke;
            result.faultFrame = result.frames;
        }
        // Empties the backend's log every 4096 frames, 64 seconds of table time, so it does not
        // grow for the whole run.
        if (result.frames % 4096 == 0) backend->clearLog();
    }
    // The checker refers to the table, so it goes before the scenes are released, and they go
    // while the engine still lives.
    invariants.reset();
    director.releaseScenes();
    // The hook refers to the local generator `shuffles`, which ends with this call.
    HelloWorld::seedSource = nullptr;
    HelloWorld::homeScene = nullptr;
    return result;
}

}  // namespace sim
