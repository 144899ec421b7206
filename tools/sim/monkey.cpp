/*
 * Drives the whole program with one random finger and stops at the first broken table invariant.
 * RunMonkey stores the settings, launches the app and then loops: the Monkey may send input, the
 * table is checked, one frame is stepped and the table is checked again. A touch is spread over
 * many frames, so the Monkey remembers where the finger is, whether it is down and how much of a
 * drag is left. Finger and shuffles draw from two generators made from the same seed.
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
    // Depth first. A hidden node or `skip` drops out with everything below it, and `node` itself
    // is not collected.
    for (const auto& child : node.getChildren()) {
        if (!child->isVisible() || child.get() == skip) continue;
        const engine::Size s = child->getContentSize();
        // A node without a size is no target, but its children are still visited, since a plain
        // container may hold buttons or cards.
        if (s.width > 0 && s.height > 0)
            out.push_back(child->convertToWorldSpace({s.width / 2, s.height / 2}));
        collectTargets(*child, skip, out);
    }
}

// One finger. `dragMoves_` is above 0 only while `down_` is true: begin sets both, and dragOn
// clears `down_` when the last move is made.
class Monkey {
  public:
    // The seed is cut to its low 32 bits, so two seeds that differ only above them move the finger
    // alike.
    Monkey(engine::Director& d, uint64_t seed) : d_(d), random_(static_cast<uint32_t>(seed)) {}

    long drags = 0;  // cards taken in a drag
    long moves = 0;  // of them, dropped where they made a move

    // One frame's worth of input: usually nothing, sometimes a part of a touch.
    int act() {
        // A drag under way takes every frame until it ends, so the choices below cannot lift or
        // cancel its touch half way.
        if (dragMoves_ > 0) {
            dragOn();
            return 0;
        }
        if (chance(0.7)) return 0;
        if (!down_) {
            begin();
            return 1;
        }
        // The finger acts in 0.3 of the frames and then ends the touch with 0.7 (0.6 lifted, 0.1
        // cancelled). That is 0.21 a frame, so a touch that is no drag lasts about five frames.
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
        // Null in any other scene, such as the main menu; there everything shown is a target and
        // the button list is not used.
        const auto* table = dynamic_cast<const HelloWorld*>(scene);
        const engine::Node* home = table && !chance(0.1) ? table->homeMenu : nullptr;
        if (scene) collectTargets(*scene, home, targets_);
        // A finger that often goes for the buttons gets the deals to their ends.
        if (table && chance(0.3)) {
            // The buttons replace what was collected. If none of them is on screen the list stays
            // empty and the touch goes anywhere.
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
        // The empty test has to come before the draw below, where `size() - 1` of an empty list
        // would wrap to a huge number.
        if (targets_.empty() || chance(0.1)) return anywhere();
        const std::size_t i =
            std::uniform_int_distribution<std::size_t>(0, targets_.size() - 1)(random_);
        const engine::Vec2 jitter{static_cast<float>(uniform() * 20 - 10),
                                  static_cast<float>(uniform() * 20 - 10)};
        return {targets_[i].x + jitter.x, targets_[i].y + jitter.y};
    }
    // Moves `at_` to a new target or by up to 40 on each axis. Nothing holds the point inside the
    // screen, so touches outside it occur too.
    engine::Vec2 wander() {
        at_ = chance(0.5) ? target()
                          : engine::Vec2{at_.x + static_cast<float>(uniform() * 80 - 40),
                                         at_.y + static_cast<float>(uniform() * 80 - 40)};
        return at_;
    }
    void begin() {
        const bool drag = chance(0.3);
        at_ = drag && chance(0.6) ? grip() : target();
        d_.touchBegan(at_);
        down_ = true;
        if (!drag) return;
        // Chosen after touchBegan, so the drop point comes from the table as the touch left it.
        dragTo_ = drop();
        dragMoves_ = std::uniform_int_distribution<int>(1, 8)(random_);
    }
    // A drag: the finger goes to where it drops the card in a few moves over
    // a few frames, now and then resting, and lifts (or the touch is cancelled).
    void dragOn() {
        if (chance(0.3)) return;
        // Dividing by the moves still left gives equal steps and ends exactly on `dragTo_`: from x
        // 0 to 80 in 4 moves, f is 1/4, 1/3, 1/2 and 1, and x goes 20, 40, 60, 80.
        const float f = 1.0f / static_cast<float>(dragMoves_);
        at_ = {at_.x + (dragTo_.x - at_.x) * f, at_.y + (dragTo_.y - at_.y) * f};
        // Kept past the end of the touch: the running scene is compared with it before the table
        // is read again, so a lift that changed the scene counts no move.
        const HelloWorld* table = dynamic_cast<const HelloWorld*>(d_.getRunningScene());
        // Read before the move, so a card counts in `drags` on the move that picks it up and not
        // on the later ones.
        const bool wasHeld = table && table->heldCard;
        d_.touchMoved(at_);
        const Card* held = table ? table->heldCard : nullptr;
        if (held && !wasHeld) ++drags;
        if (--dragMoves_ > 0) return;
        if (chance(0.9))
            d_.touchEnded(at_);
        else
            d_.touchCancelled(at_);
        down_ = false;
        // A card that is not on its way back was dropped where it made a move.
        if (held && d_.getRunningScene() == table && table->returningCard != held) ++moves;
    }
    // Where a finger takes a card: a hand card's uncovered strip, the stock,
    // the pile's top card.
    engine::Vec2 grip() {
        const auto* table = dynamic_cast<const HelloWorld*>(d_.getRunningScene());
        if (!table) return target();
        grips_.clear();
        for (const Card* c : table->player.playerHand) {
            const engine::Rect b = c->getBoundingBox();
            grips_.push_back({b.minX() + layout::kHandCardTapInset, b.minY() + b.size.height / 2});
        }
        // Added in every case, with a fixed point when there is no stock sprite, so pick gets a
        // point even when hand and pile are empty.
        grips_.push_back(table->stockSprite ? table->stockSprite->getPosition()
                                            : engine::Vec2{200, 305});
        if (!table->discardPile.empty()) grips_.push_back(table->discardPile.back()->getPosition());
        return pick(grips_);
    }
    // Where a card may be dropped: the pile, the stock, the hand's slots, the
    // computer's row, or anywhere.
    engine::Vec2 drop() {
        const auto* table = dynamic_cast<const HelloWorld*>(d_.getRunningScene());
        if (!table || chance(0.15)) return anywhere();
        grips_.clear();
        grips_.push_back(table->DiscardPoint());
        grips_.push_back(table->stockSprite ? table->stockSprite->getPosition()
                                            : engine::Vec2{200, 305});
        // These are 22 of the 24 points, so most drops that do not go anywhere at random land on
        // one of the two rows.
        for (int i = 0; i < 11; ++i) {
            grips_.push_back(table->HumanSlot(i));
            grips_.push_back(table->CpuSlot(i));
        }
        return pick(grips_);
    }
    // `points` must not be empty, for the same reason as in target. The jitter is up to 10 on each
    // axis.
    engine::Vec2 pick(const std::vector<engine::Vec2>& points) {
        const std::size_t i =
            std::uniform_int_distribution<std::size_t>(0, points.size() - 1)(random_);
        return {points[i].x + static_cast<float>(uniform() * 20 - 10),
                points[i].y + static_cast<float>(uniform() * 20 - 10)};
    }
    void endTouch() {
        // One lift in five happens at a point no touchMoved has reported.
        d_.touchEnded(chance(0.8) ? at_ : wander());
        down_ = false;
    }
    void cancel() {
        d_.touchCancelled(at_);
        down_ = false;
    }

    engine::Director& d_;
    std::mt19937 random_;
    // Kept between calls to reuse their memory; each user clears its list first. grip and drop
    // share `grips_`.
    std::vector<engine::Vec2> targets_, grips_;
    engine::Vec2 at_, dragTo_;
    bool down_ = false;
    int dragMoves_ = 0;  // moves left of a drag under way
};

}  // namespace

MonkeyResult RunMonkey(long frames, uint64_t seed, int cpuLevel, bool jokers) {
    MonkeyResult result;
    engine::HeadlessBackend::Options o;
    o.memoryStore = true;
    o.echoLog = false;
    auto b = std::make_unique<engine::HeadlessBackend>(o);
    // Taken before the engine becomes the owner; valid as long as `eng` lives.
    engine::HeadlessBackend* backend = b.get();
    engine::Engine eng(std::move(b), VELANTRA_ASSET_DIR);
    // The Master is stored as level 4 with a flag beside it, not as a level of its own.
    const bool master = cpuLevel == human_driver::kMasterLevel;
    eng.store().setIntegerForKey("percentAI", master ? 4 : cpuLevel);
    eng.store().setBoolForKey("Master opponent", master);
    eng.store().setIntegerForKey("percentSliderGameSpeed", 10);
    eng.store().setBoolForKey("jokers", jokers);
    // The factor is odd and 1 is added, so this seed differs from the finger's for every `seed`: 0
    // gives 1 here and 0 there. Equal seeds would tie the cards to the touches.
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
    // Follows the running scene: when the table changes, the old checker goes and a new one is
    // built for the new table. Empty means nothing broke or no table is open.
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
        // Checked before the step as well, so what a touch broke is reported as it stands, before
        // a frame can change it.
        std::string broke = look();
        if (broke.empty()) {
            director.step(kFrame);
            broke = look();
        }
        // Counted on the change of state, so a table that waits many frames in the offer adds one
        // deal.
        if (table && table->gameState == table_state::kUpCardOffer &&
            lastState == table_state::kDeal)
            ++result.deals;
        // Guards the index into `framesInState`.
        if (table && table->gameState >= table_state::kStartScreen &&
            table->gameState <= table_state::kOptionsOpen)
            ++result.framesInState[table->gameState];
        lastState = table ? table->gameState : 0;
        // The loop still adds this frame before it stops: a fault in the first frame gives
        // `faultFrame` 0 and `frames` 1.
        if (!broke.empty()) {
            result.fault = broke;
            result.faultFrame = result.frames;
        }
        // Keeps the log from growing through a long run.
        if (result.frames % 4096 == 0) backend->clearLog();
    }
    result.drags = monkey.drags;
    result.dragMoves = monkey.moves;
    // The checker was built on the table, so it goes before the scenes are released.
    invariants.reset();
    director.releaseScenes();
    // The source refers to the local `shuffles` and is static, so it must be cleared before that
    // generator is gone.
    HelloWorld::seedSource = nullptr;
    HelloWorld::homeScene = nullptr;
    return result;
}

}  // namespace sim
