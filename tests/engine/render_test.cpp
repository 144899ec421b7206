// Drawing through the headless backend: what a frame shows, pixel by pixel.
#include <gtest/gtest.h>

#include "engine/backend/raster/image.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// A 4 x 2 picture: left half red, right half blue.
std::string writeTwoColourPicture(const std::string& folder) {
    raster::Image img(4, 2, {255, 0, 0, 255});
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            img.set(x, y, {0, 0, 255, 255});
    const std::string path = folder + "/two.png";
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(raster::savePng(path, img));
    return path;
}

// Gives each test its own folder with the picture in it, an engine reading from that folder and an
// empty running scene. Tests add sprites to the scene, call drawScene and then read pixels, since
// a change shows in the frame only after the next draw.
class Render : public ::testing::Test {
  protected:
    Render() : folder_(testing_support::makeTempFolder("render")), t_(folder_, true) {
        writeTwoColourPicture(folder_);
        scene_ = Scene::create();
        t_.director().runWithScene(scene_.get());
    }
    ~Render() override { std::filesystem::remove_all(folder_); }
    // Needs a frame 640 rows high with one pixel to a design unit: design y 0 is row 639, and y
    // 205 is row 434.
    raster::Rgba pixelAtDesign(int x, int y) {
        // Design y grows upwards, frame rows downwards.
        return t_.backend().frame().get(x, 639 - y);
    }

    // Members are built in this order and destroyed in reverse. The engine takes the folder's
    // path, so the path must come first, and the scene is let go before the engine.
    std::string folder_;
    TestEngine t_;
    RefPtr<Scene> scene_;
};

TEST_F(Render, SpriteLandsAtItsPositionScaledFlippedAndTinted) {
    auto s = Sprite::create("two.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(4, 2));
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 200);
    s->setScale(10);  // covers x 100..140, y 200..220
    scene_->addChild(s.get());
    t_.director().drawScene();
    // Each picture pixel covers 10 x 10 units. x 105 falls in column 0, which is red, and x 135 in
    // column 3, which is blue; x 145 is past the right edge at 140 and shows the black background.
    EXPECT_EQ(pixelAtDesign(105, 205), (raster::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAtDesign(135, 215), (raster::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAtDesign(145, 205), (raster::Rgba{0, 0, 0, 255}));

    s->setFlippedX(true);
    // The tint multiplies channel by channel: (255, 0, 0) by (0, 255, 255) gives black, and (0, 0,
    // 255) stays as it is. The flip swaps the halves, so blue is now expected at x 105.
    s->setColor({0, 255, 255});  // tint takes away red: red becomes black, blue stays
    t_.director().drawScene();
    EXPECT_EQ(pixelAtDesign(105, 205), (raster::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAtDesign(135, 205), (raster::Rgba{0, 0, 0, 255}));
}

TEST_F(Render, TextureRectShowsOnlyItsPartAndHiddenNodesDrawNothing) {
    auto s = Sprite::create("two.png");
    s->setTextureRect({2, 0, 2, 2});  // the blue half only
    s->setAnchorPoint({0, 0});
    s->setScale(10);
    scene_->addChild(s.get());
    t_.director().drawScene();
    // The content size follows the part shown, not the whole picture. Scaled by 10 it ends at x
    // 20, so x 25 is background; the full picture would have reached 40.
    EXPECT_EQ(s->getContentSize(), Size(2, 2));
    EXPECT_EQ(pixelAtDesign(5, 5), (raster::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixelAtDesign(25, 5), (raster::Rgba{0, 0, 0, 255}));
    s->setVisible(false);
    t_.director().drawScene();
    EXPECT_EQ(pixelAtDesign(5, 5), (raster::Rgba{0, 0, 0, 255}));
}

TEST_F(Render, MissingPictureGivesNoSpriteAndTheReason) {
    EXPECT_FALSE(Sprite::create("nothing-here.png"));
    // The null sprite carries no reason itself; the texture store keeps it, with the name of the
    // file that was asked for.
    EXPECT_NE(t_.engine().textures().lastError().find("nothing-here.png"), std::string::npos);
}

TEST(Label, RendersTextInItsColourAndOutlineAndSkipsSameText) {
    TestEngine t;  // the generated asset folder holds the font
    auto scene = Scene::create();
    auto label = Label::createWithTTF("Shuffling", "fonts/arial.ttf", 72);
    ASSERT_TRUE(label);
    label->setTextColor({255, 255, 0, 255});
    label->enableOutline({0, 0, 0, 255}, 4);
    label->setPosition(568, 320);
    scene->addChild(label.get());
    t.director().runWithScene(scene.get());
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 200);
    EXPECT_GT(size.height, 60);
    // Counted after the first text has its texture, so setting the same text again must leave the
    // number as it is.
    const std::size_t textures = t.backend().textureCount();
    label->setString("Shuffling");
    EXPECT_EQ(t.backend().textureCount(), textures);
    t.director().drawScene();
    int yellow = 0;
    const Rect box = label->getBoundingBox();
    for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y)
        for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
            const raster::Rgba p = t.backend().frame().get(x, 639 - y);
            // Adds 1 for each nearly pure yellow pixel. The limits leave out the black outline and
            // the darker blended edges of the letters.
            yellow += p.r > 200 && p.g > 200 && p.b < 60;
        }
    EXPECT_GT(yellow, 500);
}

// A label that goes back and forth between two texts (the deadwood count the
// turn sets and the guidance's "12 -> 4" in one frame) renders each once and
// shows the same pixels as at first; a change of colour drops the kept one.
TEST(Label, GoingBackToTheTextBeforeShowsItAgainWithoutRenderingIt) {
    TestEngine t;
    auto scene = Scene::create();
    auto label = Label::createWithTTF("12", "fonts/arial.ttf", 40);
    ASSERT_TRUE(label);
    label->setTextColor({255, 255, 0, 255});
    label->setPosition(568, 320);
    scene->addChild(label.get());
    t.director().runWithScene(scene.get());
    t.director().drawScene();
    // A copy, not a reference, so the later draws cannot change the picture it is compared with.
    const raster::Image first = t.backend().frame();
    const Size firstSize = label->getContentSize();
    label->setString("12 -> 4");
    const Size pairSize = label->getContentSize();
    EXPECT_GT(pairSize.width, firstSize.width);
    // Both texts have been rendered once by now. The twenty changes in the loop must therefore add
    // neither a texture nor a rendering.
    const std::size_t textures = t.backend().textureCount();
    const long rendered = t.backend().textsRendered();
    for (int i = 0; i < 10; ++i) {
        label->setString("12");
        // The size has to switch along with the text, or a kept text would be laid out with the
        // other one's width.
        EXPECT_EQ(label->getContentSize().width, firstSize.width);
        label->setString("12 -> 4");
        EXPECT_EQ(label->getContentSize().width, pairSize.width);
    }
    EXPECT_EQ(t.backend().textureCount(), textures);
    EXPECT_EQ(t.backend().textsRendered(), rendered);
    // The loop ends on the longer text, so the first one is put back before the frames are
    // compared.
    label->setString("12");
    t.director().drawScene();
    const raster::Image& again = t.backend().frame();
    // The sizes must agree before the loop below reads both images at the same coordinates.
    ASSERT_EQ(again.width, first.width);
    ASSERT_EQ(again.height, first.height);
    int differ = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            differ += again.get(x, y) == first.get(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0);
    label->setTextColor({255, 0, 0, 255});
    // Visits both texts after the colour change, so a rendering kept from before would come back
    // in yellow.
    label->setString("12 -> 4");
    label->setString("12");
    t.director().drawScene();
    int red = 0, yellow = 0;
    // Taken after the last text change, so the box fits the text in the frame being counted.
    const Rect box = label->getBoundingBox();
    for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y)
        for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x) {
            const raster::Rgba p = t.backend().frame().get(x, 639 - y);
            red += p.r > 200 && p.g < 60 && p.b < 60;
            yellow += p.r > 200 && p.g > 200 && p.b < 60;
        }
    EXPECT_GT(red, 50);
    // Even one yellow pixel means that a rendering in the old colour was shown again.
    EXPECT_EQ(yellow, 0);
}

}  // namespace
