// One frame with every kind of control on it, as a settings page would have
// them, drawn by the headless backend and written to a PNG. Set
// VELANTRA_UI_FRAME to a path to keep the picture for a look.
#include <cstdlib>

#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/menu.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/slider.h"
#include "tests/ui/ui_fixture.h"

using namespace engine;
using namespace ui_test;

namespace {

using FrameTest = UiTest;

// Each control is put in a state that shows in its colours, then single pixels are checked. No
// touch is sent, so the pressed pictures must not appear.
TEST_F(FrameTest, ControlsTogetherOnOneFrame) {
    auto menu = Menu::create({MenuItemImage::create("red.png", "green.png", nullptr),
                              MenuItemImage::create("blue.png", "green.png", nullptr)});
    // The two items are 40 high with a gap of 5 and are centred on the menu's position, the first
    // on top.
    menu->alignItemsVertically();  // red on 522..562, blue on 477..517
    menu->setPosition(200, 520);
    scene_->addChild(menu.get());

    auto button = Button::create("grey.png", "green.png");
    button->setPosition(200, 400);
    scene_->addChild(button.get());

    auto slider = Slider::create();
    slider->loadBarTexture("bar.png");
    slider->loadProgressBarTexture("fill.png");
    slider->loadSlidBallTextures("thumb.png", "thumb_pressed.png");
    slider->setMaxPercent(10);
    // 6 of 10 on a bar 200 wide is 120, which puts the thumb at 500 + 120 = 620.
    slider->setPercent(6);
    slider->setPosition(600, 400);  // bar on x 500..700, thumb centred on 620
    scene_->addChild(slider.get());

    auto box = CheckBox::create("box.png", "box_pressed.png", "tick.png");
    box->setSelected(true);
    box->setPosition(600, 250);
    scene_->addChild(box.get());

    auto group = RadioButtonGroup::create();
    // The group only keeps the choice; the radio buttons are separate children of the scene, so
    // each has to be added to both.
    scene_->addChild(group.get());
    RefPtr<RadioButton> radios[3];
    for (int i = 0; i < 3; ++i) {
        radios[i] = RadioButton::create("off.png", "on.png");
        radios[i]->setPosition(static_cast<float>(800 + 50 * i), 250);
        scene_->addChild(radios[i].get());
        group->addRadioButton(radios[i].get());
    }
    // Counted from 0, so this is the middle one at x 850, the only one expected in green.
    group->setSelectedButton(1);

    // The pairs 609 and 610, and 629 and 630, pin both edges of the thumb to the pixel: it covers
    // x 610..629, with the fill to its left and the bare bar to its right. The last point lies on
    // no control and must stay black.
    const struct {
        Vec2 at;
        raster::Rgba colour;
    } expected[] = {
        {{200, 540}, kRed},   {{200, 500}, kBlue},  {{200, 400}, kGrey},  {{550, 400}, kFill},
        {{609, 400}, kFill},  {{610, 400}, kWhite}, {{629, 400}, kWhite}, {{630, 400}, kBar},
        {{620, 388}, kWhite}, {{600, 250}, kWhite}, {{584, 250}, kNavy},  {{800, 250}, kRed},
        {{850, 250}, kGreen}, {{900, 250}, kRed},   {{400, 100}, kBlack},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << e.at.x << "," << e.at.y);
        EXPECT_EQ(pixelAt(e.at), e.colour);
    }

    // Without the variable the picture goes to the test's own folder.
    const char* keep = std::getenv("VELANTRA_UI_FRAME");
    const std::string path = keep ? keep : folder_ + "/frame.png";
    std::string error;
    ASSERT_TRUE(backend_->saveFrame(path, &error)) << error;
    raster::Image saved;
    ASSERT_TRUE(raster::loadImage(path, saved, &error)) << error;
    EXPECT_EQ(saved.width, 1136);
    EXPECT_EQ(saved.height, 640);
    // PNG loses nothing, so the reloaded picture must equal the frame in every pixel, not just at
    // the points above.
    EXPECT_EQ(saved.pixels, backend_->frame().pixels);
}

}  // namespace
