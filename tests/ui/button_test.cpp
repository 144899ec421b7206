// Push buttons: the events a touch produces, the pictures they show, and which
// control a touch goes to when several could take it.
#include "engine/ui/button.h"

#include <vector>

#include "tests/ui/ui_fixture.h"

using namespace engine;
using namespace ui_test;

namespace {

using Events = std::vector<TouchEventType>;
using T = TouchEventType;

// Gives the tests a way to make a button whose touch events pile up in a vector they own. The
// button comes back as a counted reference while its parent holds another, so dropping the
// returned one leaves it on the screen and still listening.
class ButtonTest : public UiTest {
  protected:
    // A red button (green when pressed, grey when disabled) at `at` in `parent`,
    // whose events land in `events`.
    RefPtr<Button> makeButton(Events& events, Vec2 at = {300, 300}, Node* parent = nullptr) {
        // The three pictures have different colours, so one pixel inside the button tells which of
        // them is showing.
        auto b = Button::create("red.png", "green.png", "grey.png");
        EXPECT_TRUE(b);
        b->setPosition(at);
        // The vector is captured by reference, so it must outlive any touch the button can still
        // receive.
        b->addTouchEventListener([&events](Ref*, TouchEventType t) { events.push_back(t); });
        (parent ? parent : scene_.get())->addChild(b.get());
        return b;
    }
};

// The button covers x 250..350, y 280..320; a finger's touch area reaches
// y 260..340 (kMinimumTouchSize high).
constexpr Vec2 kIn{300, 300}, kIn2{340, 285}, kOut{300, 345};

TEST_F(ButtonTest, EndedOnlyWhenTheTouchLiftsInside) {
    Events events;
    auto b = makeButton(events);
    // The touch points rest on this size: 40 high and centred on y 300, the button's touch area
    // ends at y 340, and kOut at y 345 lies 5 beyond it.
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // began, moves..., ended
        bool cancelled;
        Events expected;
    };
    // A two-point path has no moves, so a plain tap expects no Moved. In "slides out" the middle
    // point gives Moved and the lift at the last point gives Canceled. In "began outside" the lift
    // lands on the button, yet nothing is heard because the touch did not start there.
    const Case cases[] = {
        {"tap", {kIn, kIn}, false, {T::Began, T::Ended}},
        {"slides out", {kIn, kOut, kOut}, false, {T::Began, T::Moved, T::Canceled}},
        {"slides out and back",
         {kIn, kOut, kIn2, kIn2},
         false,
         {T::Began, T::Moved, T::Moved, T::Ended}},
        {"cancelled inside", {kIn, kIn}, true, {T::Began, T::Canceled}},
        {"began outside", {kOut, kIn}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One button serves all the cases, so the events of the case before must go first.
        events.clear();
        replay(c.path, c.cancelled);
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(b->isHighlighted());
    }
}

TEST_F(ButtonTest, ShowsThePressedPictureWhileHeldInsideAndTheDisabledOneWhenDisabled) {
    Events events;
    auto b = makeButton(events);
    EXPECT_EQ(pixelAt(kIn), kRed);
    press(kIn);
    EXPECT_EQ(pixelAt(kIn), kGreen);
    move(kOut);
    EXPECT_EQ(pixelAt(kIn), kRed);
    move(kIn2);
    // The finger is now at kIn2 but the pixel is still read at kIn: the picture changes for the
    // whole button, not just under the finger.
    EXPECT_EQ(pixelAt(kIn), kGreen);
    release(kIn2);
    EXPECT_EQ(pixelAt(kIn), kRed);
    b->setEnabled(false);
    EXPECT_EQ(pixelAt(kIn), kGrey);
    b->setEnabled(true);
    EXPECT_EQ(pixelAt(kIn), kRed);

    // Without pressed and disabled pictures the normal one stays throughout.
    auto plain = Button::create("blue.png");
    ASSERT_TRUE(plain);
    plain->setPosition(600, 300);
    scene_->addChild(plain.get());
    press({600, 300});
    EXPECT_EQ(pixelAt({600, 300}), kBlue);
    release({600, 300});
    plain->setEnabled(false);
    EXPECT_EQ(pixelAt({600, 300}), kBlue);
    // The normal picture is required: without it create yields null, even though the pressed one
    // exists.
    EXPECT_FALSE(Button::create("absent.png", "green.png"));
}

TEST_F(ButtonTest, DisabledAndHiddenButtonsTakeNoTouches) {
    struct Case {
        const char* what;
        bool disabled, hidden, parentHidden;
    };
    const Case cases[] = {
        {"disabled", true, false, false},
        {"hidden", false, true, false},
        {"inside a hidden parent", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = Node::create();
        scene_->addChild(parent.get());
        Events events;
        auto b = makeButton(events, kIn, parent.get());
        b->setEnabled(!c.disabled);
        b->setVisible(!c.hidden);
        // Here the button's own visible flag stays true, so the touch must be refused because of
        // its parent.
        parent->setVisible(!c.parentHidden);
        tap(kIn);
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(eventDispatcher().touchClaimed());
        // Shown and enabled again, it works.
        b->setEnabled(true);
        b->setVisible(true);
        parent->setVisible(true);
        tap(kIn);
        EXPECT_EQ(events, (Events{T::Began, T::Ended}));
        // Takes the button away before its event vector goes out of scope, and leaves the spot
        // clear for the next case.
        scene_->removeChild(parent.get());
    }
}

TEST_F(ButtonTest, DisablingAHeldButtonCancelsItsTouch) {
    Events events;
    auto b = makeButton(events);
    press(kIn);
    // The cancel comes from this call, not from the lift, which must then add nothing: a second
    // Canceled or an Ended would break the comparison below.
    b->setEnabled(false);
    EXPECT_FALSE(b->isHighlighted());
    release(kIn);
    EXPECT_EQ(events, (Events{T::Began, T::Canceled}));
}

TEST_F(ButtonTest, TheControlDrawnOnTopTakesTheTouch) {
    struct Case {
        const char* what;
        bool sameLayer;
        int firstZ, secondZ;            // of the buttons among their siblings
        int firstLayerZ, secondLayerZ;  // of the layers holding them
        bool secondHidden;
        bool firstGetsIt;
    };
    // Sibling order counts within one layer. In the third case the first button has order 5, but
    // its layer is at 0 and the other's at 1, so the second button wins.
    const Case cases[] = {
        {"siblings: the later of equals", true, 0, 0, 0, 0, false, false},
        {"siblings: the higher order", true, 1, 0, 0, 0, false, true},
        {"the higher layer, whatever the order within", false, 5, 0, 0, 1, false, false},
        {"the first layer raised", false, 0, 0, 1, 0, false, true},
        {"the only visible one", true, 0, 0, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two layers in the scene; the two buttons overlap.
        auto firstLayer = Node::create(), secondLayer = Node::create();
        scene_->addChild(firstLayer.get(), c.firstLayerZ);
        scene_->addChild(secondLayer.get(), c.secondLayerZ);
        Events first, second;
        auto a = makeButton(first, kIn, firstLayer.get());
        // Centred on (320, 310), this button covers x 270 to 370 and y 290 to 330, so kIn lies
        // inside both. It is added after the first, which decides between equal orders.
        auto b = makeButton(second, {320, 310}, c.sameLayer ? firstLayer.get() : secondLayer.get());
        a->setLocalZOrder(c.firstZ);
        b->setLocalZOrder(c.secondZ);
        b->setVisible(!c.secondHidden);
        tap(kIn);
        const Events tapped{T::Began, T::Ended};
        EXPECT_EQ(first, c.firstGetsIt ? tapped : Events{});
        EXPECT_EQ(second, c.firstGetsIt ? Events{} : tapped);
        scene_->removeAllChildren();
    }
}

TEST_F(ButtonTest, AListenerMayTakeTheButtonOffTheScreenAtAnyEvent) {
    struct Case {
        TouchEventType removeAt;
        Events heard;
    };
    // Each list ends with the event that removes the button: no Canceled may follow, though the
    // move and the lift are still sent.
    const Case cases[] = {
        {T::Began, {T::Began}},
        {T::Moved, {T::Began, T::Moved}},
        {T::Ended, {T::Began, T::Moved, T::Ended}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.removeAt));
        Events heard;
        {
            // The inner block drops this local reference before the touch starts, so the removal
            // happens with the scene as the remaining owner, in the middle of the button's own
            // event.
            auto b = Button::create("red.png");
            b->setPosition(kIn);
            b->addTouchEventListener([&heard, &c](Ref* sender, TouchEventType t) {
                heard.push_back(t);
                // The scene holds the only other reference: the button goes.
                if (t == c.removeAt) static_cast<Node*>(sender)->removeFromParent();
            });
            scene_->addChild(b.get());
        }
        press(kIn);
        move(kIn2);
        release(kIn2);
        EXPECT_EQ(heard, c.heard);
        EXPECT_TRUE(scene_->getChildren().empty());
        // A button that has gone must not keep its claim on the touch.
        EXPECT_FALSE(eventDispatcher().touchClaimed());
    }
}

}  // namespace
