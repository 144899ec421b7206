// Sliders: where a touch puts the thumb, the events on the way, clamping, and
// how the filled part and the thumb lie on the bar.
#include "engine/ui/slider.h"

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"

using namespace engine;
using namespace ui_test;

namespace {

using Log = std::vector<std::string>;

class SliderTest : public UiTest {
  protected:
    // A slider over 0..max at (500, 300): the bar covers x 400..600, y 290..310,
    // so each whole value is 200 / max wide. The thumb is 20 x 30. Every value
    // change is logged as the new value, every touch event by its name.
    RefPtr<Slider> makeSlider(int max, Log& log) {
        auto s = Slider::create();
        EXPECT_TRUE(s->loadBarTexture("bar.png"));
        EXPECT_TRUE(s->loadProgressBarTexture("fill.png"));
        EXPECT_TRUE(
            s->loadSlidBallTextures("thumb.png", "thumb_pressed.png", "thumb_disabled.png"));
        s->setMaxPercent(max);
        s->setPosition(500, 300);
        s->addEventListener([&log](Ref* sender, SliderEventType) {
            log.push_back(std::to_string(static_cast<Slider*>(sender)->getPercent()));
        });
        s->addTouchEventListener([&log](Ref*, TouchEventType t) {
            static const char* const names[] = {"Began", "Moved", "Ended", "Canceled"};
            log.push_back(names[static_cast<int>(t)]);
        });
        scene_->addChild(s.get());
        return s;
    }
};

TEST_F(SliderTest, ATapPutsTheThumbOnTheNearestValue) {
    struct Case {
        int max;
        Vec2 at;
        Log expected;
        int value;
    };
    const Case cases[] = {
        {10, {473, 300}, {"Began", "1", "2", "3", "4", "Ended"}, 4},  // 3.65 of 10
        {4, {530, 295}, {"Began", "1", "2", "3", "Ended"}, 3},        // 2.6 of 4
        {1, {499, 300}, {"Began", "Ended"}, 0},                       // just under half
        {1, {501, 300}, {"Began", "1", "Ended"}, 1},                  // just over half
        {10, {392, 300}, {"Began", "Ended"}, 0},  // left of the bar, on the thumb
        {10, {400, 313}, {"Began", "Ended"}, 0},  // above the bar, on the thumb
        {10, {500, 338}, {"Began", "1", "2", "3", "4", "5", "Ended"}, 5},  // in a finger's reach
        {10, {500, 345}, {}, 0},  // above the bar, out of reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.max << " at " << c.at.x << "," << c.at.y);
        Log log;
        auto s = makeSlider(c.max, log);
        EXPECT_EQ(s->getContentSize(), Size(200, 20));
        tap(c.at);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(s->getPercent(), c.value);
        scene_->removeAllChildren();
    }
}

TEST_F(SliderTest, DraggingReportsEveryValueCrossedClampsToTheRangeAndEndsOnce) {
    Log log;
    auto s = makeSlider(10, log);
    press({400, 300});    // 0: no change
    move({445, 300});     // 2.25
    move({800, 300});     // far right: 10
    move({548, 400});     // 7.4, well above the bar: the drag still follows x
    move({0, 300});       // far left: 0
    release({499, 250});  // 4.95, below the bar
    const Log expected{"Began", "1",     "2",     "Moved", "3", "4",     "5", "6", "7",    "8", "9",
                       "10",    "Moved", "9",     "8",     "7", "Moved", "6", "5", "4",    "3", "2",
                       "1",     "0",     "Moved", "1",     "2", "3",     "4", "5", "Ended"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(s->getPercent(), 5);
}

TEST_F(SliderTest, ACancelledDragKeepsItsValue) {
    Log log;
    auto s = makeSlider(4, log);
    press({500, 300});
    cancel({500, 300});
    EXPECT_EQ(log, (Log{"Began", "1", "2", "Canceled"}));
    EXPECT_EQ(s->getPercent(), 2);
    EXPECT_FALSE(s->isHighlighted());
}

TEST_F(SliderTest, SetPercentAndSetMaxPercentClampQuietly) {
    Log log;
    auto s = makeSlider(10, log);
    struct Case {
        int max, percent;
        int expected;
    };
    const Case cases[] = {{10, 7, 7}, {10, 12, 10}, {10, -3, 0}, {1, 1, 1}, {1, 5, 1}, {0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.percent);
        s->setMaxPercent(10);
        s->setPercent(c.percent);
        s->setMaxPercent(c.max);
        EXPECT_EQ(s->getPercent(), c.expected);
        EXPECT_EQ(s->getMaxPercent(), c.max);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(SliderTest, TheFilledPartEndsWhereTheThumbIsCentred) {
    Log log;
    auto s = makeSlider(10, log);
    // The same slider without a thumb, 100 lower, shows where the filled part ends.
    auto bare = Slider::create();
    bare->loadBarTexture("bar.png");
    bare->loadProgressBarTexture("fill.png");
    bare->setMaxPercent(10);
    bare->setPosition(500, 200);
    scene_->addChild(bare.get());
    for (int percent : {0, 3, 7, 10}) {
        SCOPED_TRACE(percent);
        s->setPercent(percent);
        bare->setPercent(percent);
        const float thumbX = 400.0f + 20.0f * static_cast<float>(percent);
        // The thumb covers x thumbX - 10 .. thumbX + 10, y 285..315; beside the
        // bar's ends there is nothing.
        EXPECT_EQ(pixelAt({thumbX - 10, 286}), kWhite);
        EXPECT_EQ(pixelAt({thumbX + 9, 314}), kWhite);
        EXPECT_EQ(pixelAt({thumbX - 11, 300}), percent > 0 ? kFill : kBlack);
        EXPECT_EQ(pixelAt({thumbX + 10, 300}), percent < 10 ? kBar : kBlack);
        // Without the thumb: filled from the bar's left end up to the thumb's centre.
        EXPECT_EQ(pixelAt({400, 200}), percent > 0 ? kFill : kBar);
        EXPECT_EQ(pixelAt({thumbX - 1, 200}), percent > 0 ? kFill : kBlack);
        EXPECT_EQ(pixelAt({thumbX, 200}), percent < 10 ? kBar : kBlack);
        EXPECT_EQ(pixelAt({599, 200}), percent < 10 ? kBar : kFill);
    }
}

TEST_F(SliderTest, TheThumbLooksPressedWhileHeldAndADisabledSliderTakesNoTouch) {
    Log log;
    auto s = makeSlider(10, log);
    press({500, 300});
    EXPECT_EQ(pixelAt({500, 300}), kCyan);
    release({500, 300});
    EXPECT_EQ(pixelAt({500, 300}), kWhite);
    log.clear();
    s->setEnabled(false);
    EXPECT_EQ(pixelAt({500, 300}), kPurple);
    tap({580, 300});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s->getPercent(), 5);
    EXPECT_FALSE(eventDispatcher().touchClaimed());
}

}  // namespace
