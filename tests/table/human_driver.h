#pragma once
// The human side of a test table: the shared driver's taps made through the
// fixture, one decision before each frame.
#include "tests/table/table_fixture.h"
#include "tools/human_driver.h"
#include "tools/table_invariants.h"

namespace table_testing {

class HumanDriver {
  public:
    explicit HumanDriver(Table& t) : t_(t), driver_(*t.table) {}
    HumanDriver(Table& t, int level) : t_(t), driver_(*t.table, level) {}

    // One decision, if it is the human's to make now; returns whether it acted.
    // Call once before each frame: it also lets the driver see the last one.
    bool act() {
        driver_.tick(kFrame);
        const std::optional<human_driver::Tap> tap = driver_.next();
        if (!tap) return false;
        t_.tapAt(tap->point);
        driver_.made(*tap);
        return true;
    }

    // Taps the visible part of a hand card: the left strip, which the next card does not cover.
    void tapCard(const Card* card) {
        const engine::Rect b = card->getBoundingBox();
        t_.tapAt({b.minX() + layout::kHandCardTapInset, b.minY() + b.size.height / 2});
    }

  private:
    Table& t_;
    human_driver::HumanDriver driver_;
};

inline std::string cardsAccountedFor(HelloWorld& h) {
    return table_invariants::CardsAccountedFor(h);
}

}  // namespace table_testing
