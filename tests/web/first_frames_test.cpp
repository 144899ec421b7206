// The game as the page has it on a slow network: the pictures of the groups
// the page fetches (web/asset_groups.h) come one group and rank after the
// other. The menu's first frame, the table's start screen and the deal each
// need only what comes before them, and a picture the player reaches before
// it is here holds the game visibly until it is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "web/asset_groups.h"

namespace {

using asset_groups::Group;

constexpr float kFrame = 1.0f / 8;

class FirstFrames : public ::testing::Test {
  protected:
    FirstFrames() {
        engine::HeadlessBackend::Options o;
        o.echoLog = false;
        o.drawFrames = true;
        // Every frame is drawn, as in the page, and tiny: only what it draws counts.
        o.frame = {36, 20};
        auto b = std::make_unique<engine::HeadlessBackend>(o);
        backend_ = b.get();
        std::string error;
        backend_->writeStore("velantra-store 1\ni percentSliderGameSpeed 10\n", error);
        // A picture is here once its group and rank have come.
        backend_->setPictureStates([this](const std::string& path, std::string&) {
            const std::string root = std::string(VELANTRA_ASSET_DIR) + "/";
            const asset_groups::Place p = asset_groups::placeOf(path.substr(root.size()));
            const bool here = p.group < group_ || (p.group == group_ && p.rank <= rank_);
            return here ? engine::PictureState::Here : engine::PictureState::Coming;
        });
        engine_ = std::make_unique<engine::Engine>(std::move(b), VELANTRA_ASSET_DIR);
        AppDelegate::initGLContextAttrs();
        app_ = std::make_unique<AppDelegate>();
        app_->applicationDidFinishLaunching();
    }
    ~FirstFrames() override {
        app_.reset();
        engine_.reset();
    }
    // What has come: every group before `group`, and its pictures up to `rank`.
    void cameUpTo(Group group, int rank) {
        group_ = group;
        rank_ = rank;
    }
    void frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            engine_->director().step(kFrame);
    }
    engine::Director& director() { return engine_->director(); }
    HelloWorld* table() { return dynamic_cast<HelloWorld*>(director().getRunningScene()); }
    // Frames until the table shows its start screen, at most `seconds` of them.
    bool startScreenWithin(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            engine_->director().step(kFrame);
            HelloWorld* h = table();
            if (h && !director().isInTransition() && !director().isWaitingForPictures() &&
                h->newGameButton && h->newGameButton->isVisible())
                return true;
        }
        return false;
    }
    bool dealtWithin(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            engine_->director().step(kFrame);
            HelloWorld* h = table();
            if (h->gameState == table_state::kUpCardOffer && !h->CheckAnimations()) return true;
        }
        return false;
    }

    engine::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<AppDelegate> app_;
    Group group_ = Group::Menu;
    int rank_ = 0;
};

TEST_F(FirstFrames, EachScreenNeedsOnlyThePicturesThatComeBeforeIt) {
    cameUpTo(Group::Menu, 0);
    frames(0.1f);
    EXPECT_EQ(backend_->waitsShown(), 0) << "the menu's first frame waits for more than its pack";
    cameUpTo(Group::Table, 1);
    director().keyReleased(13);  // Play
    ASSERT_TRUE(startScreenWithin(2));
    EXPECT_EQ(backend_->waitsShown(), 0) << "the start screen waits for more than comes before it";
    cameUpTo(Group::Table, 2);
    director().keyReleased('c');  // New Game
    ASSERT_TRUE(dealtWithin(8));
    EXPECT_EQ(backend_->waitsShown(), 0) << "the deal waits for more than comes before it";
    EXPECT_TRUE(backend_->logLines().empty()) << backend_->logLines().front();
}

TEST_F(FirstFrames, APlayerFasterThanTheNetworkWaitsVisiblyAndPlaysOnWhenThePicturesAreHere) {
    frames(0.1f);
    director().keyReleased(13);  // Play, with only the menu's pictures here
    frames(1.5f);
    EXPECT_TRUE(backend_->waitingShown()) << "the table was shown without its pictures";
    director().keyReleased('c');  // dropped: the player cannot see the table yet
    frames(0.5f);
    cameUpTo(Group::Table, 1);
    ASSERT_TRUE(startScreenWithin(2));
    EXPECT_EQ(table()->gameState, table_state::kStartScreen);
    EXPECT_FALSE(backend_->waitingShown());

    // The four-colour deck comes with the extras: until then the cards wait for it.
    cameUpTo(Group::Extras, -1);
    director().keyReleased('c');
    ASSERT_TRUE(dealtWithin(8));
    const int waits = backend_->waitsShown();
    table()->SetFourColourCards(true);
    frames(0.5f);
    EXPECT_TRUE(backend_->waitingShown()) << "the four-colour faces were drawn as nothing";
    EXPECT_EQ(backend_->waitsShown(), waits + 1);
    cameUpTo(Group::None, 0);
    frames(0.1f);
    EXPECT_FALSE(backend_->waitingShown());
    EXPECT_TRUE(table()->fourColourCards);
    EXPECT_TRUE(backend_->logLines().empty()) << backend_->logLines().front();
}

}  // namespace
