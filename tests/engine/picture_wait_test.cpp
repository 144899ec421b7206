// Pictures whose pixels are still coming (a browser still fetching them): the
// game waits for the ones a frame needs, visibly, and goes on once they are
// here; one that never comes is said in the log.
#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/support/test_engine.h"

using namespace engine;

namespace {

class PictureWait : public ::testing::Test {
  protected:
    PictureWait() {
        HeadlessBackend::Options o;
        o.memoryStore = true;
        o.echoLog = false;
        o.drawFrames = true;
        o.frame = {284, 160};  // a quarter of the design size: every frame is drawn, cheaply
        auto b = std::make_unique<HeadlessBackend>(o);
        backend_ = b.get();
        engine_ = std::make_unique<Engine>(std::move(b), VELANTRA_TEST_ASSET_DIR);
        backend_->setPictureStates([this](const std::string& path, std::string& error) {
            if (path.find("PlayButton.png") == std::string::npos) return PictureState::Here;
            error = failure_;
            return state_;
        });
        scene_ = Scene::create();
        mover_ = Node::create();
        scene_->addChild(mover_.get());
        mover_->runAction(MoveTo::create(1, {100, 0}));
        auto touches = TouchListener::create();
        touches->onTouchBegan = [this](Touch*) { return ++touched_, true; };
        eventDispatcher().addTouchListener(touches.get(), scene_.get());
        auto keys = KeyListener::create();
        keys->onKeyReleased = [this](int) { ++touched_; };
        eventDispatcher().addKeyListener(keys.get(), scene_.get());
        picture_ = Sprite::create("PlayButton.png");
        picture_->setPosition(568, 320);
        scene_->addChild(picture_.get());
        engine_->director().runWithScene(scene_.get());
    }
    ~PictureWait() override {
        scene_.reset();
        mover_.reset();
        picture_.reset();
        engine_.reset();
    }
    void step() { engine_->director().step(0.25f); }
    void tapAndPress() {
        backend_->pushEvent({InputKind::TouchBegan, {142, 80}, 0});
        backend_->pushEvent({InputKind::TouchEnded, {142, 80}, 0});
        backend_->pushEvent({InputKind::KeyReleased, {}, 13});
    }
    // The frame's centre, where the picture is drawn.
    bool pictureShown() const {
        const raster::Rgba c = backend_->frame().get(142, 80);
        return c.r || c.g || c.b;
    }

    PictureState state_ = PictureState::Coming;
    std::string failure_;
    HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<Engine> engine_;
    RefPtr<Scene> scene_;
    RefPtr<Node> mover_;
    RefPtr<Sprite> picture_;
    int touched_ = 0;
};

TEST_F(PictureWait, TheGameHoldsVisiblyWhileAPictureItDrawsIsComingAndGoesOnWhenItIsHere) {
    ASSERT_TRUE(picture_);
    // Its size is known before its pixels: the layout does not wait.
    EXPECT_GT(picture_->getContentSize().width, 0);
    // A hidden picture is not waited for.
    picture_->setVisible(false);
    step();
    EXPECT_FALSE(backend_->waitingShown());
    EXPECT_FLOAT_EQ(mover_->getPositionX(), 25);

    picture_->setVisible(true);
    step();  // this frame moved on, then found the picture missing
    EXPECT_TRUE(backend_->waitingShown());
    EXPECT_TRUE(engine_->director().isWaitingForPictures());
    EXPECT_FALSE(pictureShown());
    for (int i = 0; i < 4; ++i) {
        tapAndPress();
        step();
    }
    EXPECT_FLOAT_EQ(mover_->getPositionX(), 50) << "the game's time went on while it waited";
    EXPECT_EQ(touched_, 0) << "a tap counted on a screen the player cannot see";
    EXPECT_TRUE(backend_->waitingShown());

    state_ = PictureState::Here;
    step();  // draws the whole frame; time goes on from the next one
    EXPECT_FALSE(backend_->waitingShown());
    EXPECT_TRUE(pictureShown());
    EXPECT_FLOAT_EQ(mover_->getPositionX(), 50);
    tapAndPress();
    step();
    EXPECT_FLOAT_EQ(mover_->getPositionX(), 75);
    EXPECT_EQ(touched_, 2);
    EXPECT_EQ(backend_->waitsShown(), 1);
    EXPECT_TRUE(backend_->logLines().empty());
}

TEST_F(PictureWait, APictureThatWillNeverComeIsSaidOnceAndTheGameGoesOn) {
    state_ = PictureState::Failed;
    failure_ = "the network does not answer";
    for (int i = 0; i < 3; ++i)
        step();
    EXPECT_EQ(backend_->waitsShown(), 0);
    EXPECT_FLOAT_EQ(mover_->getPositionX(), 75);
    EXPECT_EQ(backend_->logLines(),
              std::vector<std::string>{
                  "Error while loading: 'PlayButton.png' (the network does not answer)"});
}

}  // namespace
