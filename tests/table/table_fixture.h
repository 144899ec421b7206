#pragma once
// A game table on the headless backend, driven like a player drives it: frames
// of an explicit clock and touches at the nodes' positions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/action.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/slider.h"
#include "table/hello_world.h"
#include "tests/support/test_engine.h"

namespace table_testing {

inline constexpr float kFrame = 1.0f / 64;

// A match in play left in the store, as the start screen finds it: you 35,
// the computer 20, deals won 2 to 1, a deal stored.
inline void StoreAMatchInPlay(engine::Store& s) {
    s.setIntegerForKey("totalPointsPlayer", 35);
    s.setIntegerForKey("totalPointsCpu", 20);
    s.setIntegerForKey("roundsPlayerWon", 2);
    s.setIntegerForKey("roundsCpuWon", 1);
    s.setIntegerForKey("dealStored", 1);
}

class Table {
  public:
    explicit Table(std::string assets = VELANTRA_TEST_ASSET_DIR) : t(std::move(assets)) {}
    // Every move the table made was one its rules allow.
    ~Table() {
        if (table && table->modelRefusals > 0)
            ADD_FAILURE() << "the table made " << table->modelRefusals
                          << " move(s) its rules refuse";
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Builds the table (after any stored values the test has written).
    bool build(uint32_t seed = 1) {
        table = HelloWorld::createScene();
        if (!table) return false;
        table->deck.SetSeedSource([seed] { return seed; });
        t.director().runWithScene(table.get());
        return true;
    }

    // Frames of 1/64 s: sums of them are exact, so a 1.5 s move ends on its frame.
    void frame(float dt = kFrame) { t.director().step(dt); }
    // Runs frames for `seconds` of simulated time.
    void run(float seconds, float dt = kFrame) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            frame(dt);
    }
    // Runs frames until `done` holds (or a minute of table time has passed).
    template <class Fn>
    bool runUntil(Fn done, float limit = 60) {
        for (float s = 0; s < limit; s += kFrame) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    void tapAt(engine::Vec2 p) {
        t.director().touchBegan(p);
        t.director().touchEnded(p);
    }
    // A finger that comes down at `from`, moves to `to` in `moves` even steps
    // with a frame after each (`between` looks at the table there) and lifts.
    void drag(engine::Vec2 from, engine::Vec2 to, int moves = 4,
              const std::function<void()>& between = {}) {
        t.director().touchBegan(from);
        for (int i = 1; i <= moves; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(moves);
            t.director().touchMoved(from + (to - from) * f);
            frame();
            if (between) between();
        }
        t.director().touchEnded(to);
    }
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Rect box = node->getBoundingBox();
        tapAt({box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
    }
    // Drags a slider's thumb from its value to `value`, one touch.
    void slide(engine::Slider* s, int value) {
        ASSERT_NE(s, nullptr);
        const engine::Rect box = s->getBoundingBox();
        auto xOf = [&](int v) {
            return box.minX() +
                   box.size.width * static_cast<float>(v) / static_cast<float>(s->getMaxPercent());
        };
        const float y = box.minY() + box.size.height / 2;
        t.director().touchBegan({xOf(s->getPercent()), y});
        t.director().touchMoved({xOf(value), y});
        t.director().touchEnded({xOf(value), y});
    }

    // Starts a new match from the start screen and runs until the deal is done.
    void dealNewMatch() {
        frame();
        tap(table->newGameButton);
        ASSERT_TRUE(runUntil([this] {
            return table->gameState == table_state::kUpCardOffer && !table->CheckAnimations();
        }));
    }

    // Card by name.
    Card* card(const std::string& name) {
        for (Card* c : table->deck.cards)
            if (c->name == name) return c;
        ADD_FAILURE() << "no card " << name;
        return nullptr;
    }
    // Puts the named cards at the top of the deck in this order (the rest keep
    // their order behind them): the human is dealt positions 0 to 9, the
    // computer 10 to 19, the up-card is 20 and the stock starts at 21.
    void arrangeDeck(const std::vector<std::string>& top) {
        for (std::size_t i = 0; i < top.size(); ++i) {
            const long at = table->deck.cards.indexOf(card(top[i]));
            ASSERT_GE(at, 0);
            table->deck.cards.swap(i, static_cast<std::size_t>(at));
        }
    }
    // Starts a new match with the deck arranged as given, and runs until the
    // up-card is on the table.
    void dealArranged(const std::vector<std::string>& top) {
        frame();
        tap(table->newGameButton);
        frame();  // shuffled: the deal has not begun yet
        ASSERT_EQ(table->gameState, table_state::kDeal);
        arrangeDeck(top);
        ASSERT_TRUE(runUntil([this] {
            return table->gameState == table_state::kUpCardOffer && !table->CheckAnimations();
        }));
    }

    bool logged(const std::string& line) {
        for (const auto& l : t.backend().logLines())
            if (l == line) return true;
        return false;
    }

    testing_support::TestEngine t;
    engine::RefPtr<HelloWorld> table;
};

}  // namespace table_testing
