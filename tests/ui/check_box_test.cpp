// Check boxes: a tap toggles the tick before anyone hears of it; anything else
// leaves it; disabled boxes take no touches and show their disabled pictures.
#include "engine/ui/check_box.h"

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

// Its own namespace: the suite builds several test files as one unit.
namespace check_box_test {

using namespace engine;
using namespace ui_test;

namespace {

using Log = std::vector<std::string>;

// Builds a box whose two kinds of handler write to one log, so a test can check their order
// against each other and the state each of them reads.
class CheckBoxTest : public UiTest {
  protected:
    // A navy 40 x 40 box at (300, 300) with a white 20 x 20 tick. Each event is
    // logged with the state the handler reads: "SELECTED 1", "Ended 1", ...
    RefPtr<CheckBox> makeBox(Log& log) {
        auto c = CheckBox::create("box.png", "box_pressed.png", "tick.png", "box_disabled.png",
                                  "tick_disabled.png");
        EXPECT_TRUE(c);
        c->setPosition(300, 300);
        // The handlers are kept by the box itself; capturing the RefPtr would make the box own
        // itself and never be freed.
        auto* raw = c.get();
        c->addEventListener([&log, raw](Ref*, CheckBoxEventType t) {
            log.push_back(
                std::string(t == CheckBoxEventType::SELECTED ? "SELECTED" : "UNSELECTED") +
                (raw->isSelected() ? " 1" : " 0"));
        });
        c->addTouchEventListener([&log, raw](Ref*, TouchEventType t) {
            // Indexed by the event's numeric value, so the names must stand in the order of
            // TouchEventType.
            static const char* const names[] = {"Began", "Moved", "Ended", "Canceled"};
            log.push_back(std::string(names[static_cast<int>(t)]) +
                          (raw->isSelected() ? " 1" : " 0"));
        });
        scene_->addChild(c.get());
        return c;
    }
};

// Past the touch area a finger has round the box (kMinimumTouchSize each way).
constexpr Vec2 kCentre{300, 300}, kCorner{285, 285}, kOut{300, 345};

TEST_F(CheckBoxTest, ATapTogglesTheTickBeforeTheHandlersHearOfIt) {
    Log log;
    auto c = makeBox(log);
    EXPECT_EQ(c->getContentSize(), Size(40, 40));
    EXPECT_EQ(pixelAt(kCentre), kNavy);
    tap(kCentre);
    // The toggle falls between Began, which still reads 0, and SELECTED, which already reads 1;
    // the touch's own Ended comes last.
    EXPECT_EQ(log, (Log{"Began 0", "SELECTED 1", "Ended 1"}));
    EXPECT_TRUE(c->isSelected());
    EXPECT_EQ(pixelAt(kCentre), kWhite);
    EXPECT_EQ(pixelAt(kCorner), kNavy);
    log.clear();
    // The corner lies outside the tick's picture: the whole box takes the tap, not just the tick.
    tap(kCorner);
    EXPECT_EQ(log, (Log{"Began 1", "UNSELECTED 0", "Ended 0"}));
    EXPECT_EQ(pixelAt(kCentre), kNavy);
}

TEST_F(CheckBoxTest, OnlyATapToggles) {
    Log log;
    auto c = makeBox(log);
    struct Case {
        const char* what;
        Vec2 end;
        bool cancelled;
        Log expected;
    };
    // The second case never leaves the box, so it shows that a cancelled touch does not toggle
    // even when it stops inside. Its Moved comes from the move that the loop makes in both cases.
    const Case cases[] = {
        {"slides out", kOut, false, {"Began 0", "Moved 0", "Canceled 0"}},
        {"cancelled", kCentre, true, {"Began 0", "Moved 0", "Canceled 0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        log.clear();
        press(kCentre);
        move(k.end);
        if (k.cancelled)
            cancel(k.end);
        else
            release(k.end);
        EXPECT_EQ(log, k.expected);
        EXPECT_FALSE(c->isSelected());
    }
}

TEST_F(CheckBoxTest, ThePressedBackgroundShowsWhileHeldInside) {
    Log log;
    auto c = makeBox(log);
    press(kCorner);
    EXPECT_EQ(pixelAt(kCorner), kCyan);
    move(kOut);
    EXPECT_EQ(pixelAt(kCorner), kNavy);
    release(kOut);
    EXPECT_EQ(pixelAt(kCorner), kNavy);
}

TEST_F(CheckBoxTest, ADisabledBoxTakesNoTouchesAndShowsItsDisabledPictures) {
    Log log;
    auto c = makeBox(log);
    c->setSelected(true);
    c->setEnabled(false);
    EXPECT_EQ(pixelAt(kCorner), kGrey);
    EXPECT_EQ(pixelAt(kCentre), kMagenta);
    tap(kCentre);
    EXPECT_TRUE(c->isSelected());
    // Setting the state from code sends no event, neither here nor before the box was disabled;
    // the empty log below covers both calls and the tap.
    c->setSelected(false);  // quietly, disabled or not
    EXPECT_EQ(pixelAt(kCentre), kGrey);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(eventDispatcher().touchClaimed());
    c->setEnabled(true);
    EXPECT_EQ(pixelAt(kCentre), kNavy);
    tap(kCentre);
    EXPECT_EQ(pixelAt(kCentre), kWhite);
}

TEST_F(CheckBoxTest, TheBackgroundAndTheTickAreNeededTheRestIsOptional) {
    EXPECT_FALSE(CheckBox::create("absent.png", "", "tick.png"));
    EXPECT_FALSE(CheckBox::create("box.png", "", "absent.png"));
    auto plain = CheckBox::create("box.png", "", "tick.png");
    ASSERT_TRUE(plain);
    plain->setPosition(kCentre);
    scene_->addChild(plain.get());
    press(kCorner);
    EXPECT_EQ(pixelAt(kCorner), kNavy);
    // This lift completes a tap, so the box is ticked from here on. That is why the centre is
    // white below: with no disabled pictures, the normal background and tick stay.
    release(kCorner);
    plain->setEnabled(false);
    EXPECT_EQ(pixelAt(kCorner), kNavy);
    EXPECT_EQ(pixelAt(kCentre), kWhite);
}

TEST_F(CheckBoxTest, ASelectedHandlerMayTakeTheBoxOffTheScreen) {
    Log log;
    {
        auto c = makeBox(log);
        // Takes the place of the handler set in makeBox, so the log reads "gone" where SELECTED 1
        // would stand. The touch handler stays and reads the box once more for Ended, after it has
        // left the scene.
        c->addEventListener([&log](Ref* sender, CheckBoxEventType) {
            log.push_back("gone");
            static_cast<Node*>(sender)->removeFromParent();  // the last owner lets go
        });
    }
    tap(kCentre);
    // The box lives on until the tap is fully reported.
    EXPECT_EQ(log, (Log{"Began 0", "gone", "Ended 1"}));
    EXPECT_TRUE(scene_->getChildren().empty());
}

}  // namespace

}  // namespace check_box_test
