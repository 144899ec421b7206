// Touch areas for a finger: each control's area is what it draws grown to
// kMinimumTouchSize, neighbours split the gap between them, a check box's
// caption works the box, a slider's thumb has a finger's room at both ends,
// and the report a test reads lists the areas and labels in frame pixels.
#include <string>

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/touch_targets.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/slider.h"
#include "tests/ui/ui_fixture.h"

using namespace engine;
using namespace ui_test;

namespace {

class TouchAreaTest : public UiTest {
  protected:
    RefPtr<Button> button(Vec2 at, int& taps) {
        RefPtr<Button> b = Button::create("red.png");  // 100 x 40
        b->setPosition(at);
        b->addTouchEventListener([&taps](Ref*, TouchEventType t) {
            if (t == TouchEventType::Ended) ++taps;
        });
        scene_->addChild(b.get());
        return b;
    }
};

TEST_F(TouchAreaTest, AButtonTakesAFingerRoundWhatItDraws) {
    int taps = 0;
    auto b = button({300, 300}, taps);
    const Rect area = touch_targets::touchRect(b.get());
    EXPECT_EQ(area, Rect(250, 260, 100, kMinimumTouchSize));
    struct Case {
        Vec2 at;
        int taps;
    };
    for (const Case c :
         {Case{{300, 339}, 1}, Case{{300, 261}, 1}, Case{{300, 341}, 0}, Case{{355, 300}, 0}}) {
        taps = 0;
        tap(c.at);
        EXPECT_EQ(taps, c.taps) << c.at.x << "," << c.at.y;
    }
    // Hidden or disabled, it has no area at all.
    b->setEnabled(false);
    EXPECT_EQ(touch_targets::touchRect(b.get()).size, Size());
}

TEST_F(TouchAreaTest, NeighboursSplitTheGapAndTheNearerTakesTheTouch) {
    int upper = 0, lower = 0;
    // Drawn 250..350 x 330..370 and 250..350 x 270..310: 20 apart, closer than a finger.
    auto a = button({300, 350}, upper);
    auto b = button({300, 290}, lower);
    const Rect ra = touch_targets::touchRect(a.get()), rb = touch_targets::touchRect(b.get());
    EXPECT_FLOAT_EQ(ra.minY(), 320);
    EXPECT_FLOAT_EQ(ra.maxY(), 390);
    EXPECT_FLOAT_EQ(rb.maxY(), 320);
    EXPECT_FLOAT_EQ(rb.minY(), 250);
    tap({300, 322});
    tap({300, 318});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);
}

// A hit is what the areas say, near a control and far from it: a row of
// neighbours at several gaps, two drawn over each other, one alone.
TEST_F(TouchAreaTest, AHitIsWhatTheDrawnAndTouchAreasSayEverywhere) {
    int taps = 0;
    const RefPtr<Button> buttons[] = {button({200, 300}, taps), button({310, 300}, taps),
                                      button({340, 350}, taps), button({600, 120}, taps),
                                      button({640, 150}, taps), button({900, 500}, taps)};
    int inside = 0;
    for (const RefPtr<Button>& b : buttons) {
        const Rect drawn = touch_targets::drawnRect(b.get());
        const Rect area = touch_targets::touchRect(b.get());
        for (float y = 0; y <= 640; y += 5)
            for (float x = 0; x <= 1136; x += 5) {
                const bool expected = drawn.containsPoint({x, y}) || area.containsPoint({x, y});
                ASSERT_EQ(touch_targets::hits(b.get(), {x, y}), expected) << x << "," << y;
                inside += expected;
            }
    }
    // Each holds at least what it draws: 21 x 9 points of the grid.
    EXPECT_GE(inside, 6 * 21 * 9);
}

TEST_F(TouchAreaTest, ATapOnACheckBoxsCaptionWorksTheBox) {
    RefPtr<CheckBox> box = CheckBox::create("box.png", "", "tick.png");  // 40 x 40
    box->setPosition(500, 300);
    scene_->addChild(box.get());
    RefPtr<Label> caption = Label::createWithTTF("Sound", "missing-font.ttf", 24);
    caption->setContentSize({120, 30});
    caption->setPosition(380, 300);
    scene_->addChild(caption.get());
    tap({380, 300});
    EXPECT_FALSE(box->isSelected());  // not yet its caption
    box->setCaption(caption.get());
    tap({380, 300});
    EXPECT_TRUE(box->isSelected());
    const Rect area = touch_targets::touchRect(box.get());
    EXPECT_FLOAT_EQ(area.minX(), 320);
    EXPECT_FLOAT_EQ(area.maxX(), 520);
    EXPECT_FLOAT_EQ(area.size.height, kMinimumTouchSize);
    // A caption that goes takes its part of the area with it.
    caption->removeFromParent();
    caption.reset();
    EXPECT_FLOAT_EQ(touch_targets::touchRect(box.get()).minX(), 460);
}

TEST_F(TouchAreaTest, ASlidersThumbHasAFingersRoomAtBothEnds) {
    RefPtr<Slider> s = Slider::create();
    ASSERT_TRUE(s->loadBarTexture("bar.png") && s->loadSlidBallTextures("thumb.png"));  // 200 x 20
    s->setMaxPercent(10);
    s->setPosition(500, 300);
    scene_->addChild(s.get());
    const Rect area = touch_targets::touchRect(s.get());
    EXPECT_EQ(area, Rect(400 - kMinimumTouchSize / 2, 300 - kMinimumTouchSize / 2,
                         200 + kMinimumTouchSize, kMinimumTouchSize));
    // A drag that begins a finger's half-width past the right end takes the thumb there.
    press({635, 330});
    move({560, 320});
    release({560, 320});
    EXPECT_EQ(s->getPercent(), 8);
}

TEST_F(TouchAreaTest, TheReportListsTheAreasAndTheLabelsInFramePixels) {
    int taps = 0;
    auto b = button({300, 300}, taps);
    touch_targets::setName(b.get(), "Red");
    backend_->setFrameSize({2272, 1280});  // the design area at twice its size
    director().step(0);
    const std::string r = touch_targets::report(director());
    EXPECT_NE(r.find("\"scale\": 2.0"), std::string::npos) << r;
    // Design 250..350 x 260..340 (y up) is frame 500..700 x 600..760 (y down).
    EXPECT_NE(r.find("{\"name\": \"Red\", \"x\": 500.0, \"y\": 600.0, \"w\": 200.0, \"h\": 160.0}"),
              std::string::npos)
        << r;
}

TEST_F(TouchAreaTest, ANewFrameSizeReachesTheSceneOnTheScreen) {
    struct Layer : Node {
        ScreenArea seen;
        int calls = 0;
        void onScreenAreaChanged(const ScreenArea& a) override {
            seen = a;
            ++calls;
        }
    };
    RefPtr<Layer> layer(new Layer());
    scene_->addChild(layer.get());
    // A 19.5:9 phone, with a notch on the left: 90 pixels of 1170 high.
    backend_->setFrameSize({2532, 1170}, {90, 0, 0, 0});
    director().step(0);
    EXPECT_EQ(layer->calls, 1);
    const float scale = 1170 / 640.0f;
    EXPECT_NEAR(layer->seen.visible.size.width, 2532 / scale, 0.01f);
    EXPECT_NEAR(layer->seen.visible.minX(), (1136 - 2532 / scale) / 2, 0.01f);
    EXPECT_NEAR(layer->seen.safe.minX(), layer->seen.visible.minX() + 90 / scale, 0.01f);
    EXPECT_NEAR(layer->seen.safe.maxX(), layer->seen.visible.maxX(), 0.01f);
    director().step(0);
    EXPECT_EQ(layer->calls, 1);  // told again only when it changes
}

}  // namespace
