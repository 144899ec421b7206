// The application shell on the headless backend: launch, Play, the home
// button, the back key, going to the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/app_delegate.h"
#include "app/main_menu.h"
#include "engine/ads.h"
#include "engine/backend/backend.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "table/hello_world.h"
#include "tests/ai/ai_test_support.h"
#include "tests/support/test_engine.h"

using testing_support::TestEngine;

namespace {

// Drives the whole program without a window: a test starts the application delegate on a headless
// engine, steps the director by hand, sends touches and keys to it, and reads the running scene,
// the backend's records or the captured terminal output. Time moves only when a test steps a
// frame, so waits are exact and need no sleeping. The engine has to exist before the delegate
// launches, and pointers into a scene hold only until that scene is replaced. The settings,
// advertisement and terminal tests build their own engine because something must be prepared
// before it starts.
constexpr float kFrame = 1.0f / 64;

// The launch happens in SetUp, so a test body starts with the main menu already running; a failed
// launch is fatal there and gtest skips the body.
class Shell : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(app.applicationDidFinishLaunching()); }
    // The frame count is cut to a whole number: 1.1 s gives 70.4, so 70 frames or 1.09375 s, still
    // past the one-second flip to the table. As 1/64 is exact in binary, run(kFrame) is exactly
    // one step.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            t.director().step(kFrame);
    }
    // The menu is a layer, the first child of its scene, so the cast gives null once a table runs.
    // Ask again after a scene change instead of keeping the pointer, which the scene owns.
    MainMenu* menuLayer() {
        engine::Scene* s = t.director().getRunningScene();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<MainMenu*>(s->getChildren().front().get());
    }
    // Unlike the menu, the table is the scene itself, so the cast is on the running scene and
    // gives null while the menu is up.
    HelloWorld* table() { return dynamic_cast<HelloWorld*>(t.director().getRunningScene()); }
    // The menu items in the order added: Play, then Rules.
    engine::MenuItemImage* item(int index) {
        // Only the first Menu among the layer's children is looked at, and the main menu must be
        // running, since menuLayer() is used unchecked.
        for (const auto& child : menuLayer()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child.get()))
                return dynamic_cast<engine::MenuItemImage*>(
                    menu->getChildren().at(static_cast<std::size_t>(index)).get());
        return nullptr;
    }
    // The item's position is relative to its menu, so the centre is taken in the item's own
    // coordinates and converted to the screen. The null check leaves only this helper; the calling
    // test goes on.
    void tapItem(engine::MenuItemImage* i) {
        ASSERT_NE(i, nullptr);
        const engine::Vec2 p =
            i->convertToWorldSpace({i->getContentSize().width / 2, i->getContentSize().height / 2});
        t.director().touchBegan(p);
        t.director().touchEnded(p);
    }

    // Declared before the delegate so that it is built first and destroyed last; the delegate
    // launches on this engine.
    TestEngine t;
    AppDelegate app;
};

TEST_F(Shell, LaunchSetsUpTheViewAndShowsTheMainMenu) {
    engine::View& v = t.director().getView();
    EXPECT_EQ(v.getTitle(), "Velantra");
    EXPECT_EQ(t.backend().title(), "Velantra");  // the window shows it too
    EXPECT_EQ(v.getDesignResolutionSize(), engine::Size(1136, 640));
    EXPECT_FLOAT_EQ(t.director().getAnimationInterval(), 1.0f / 60);
    ASSERT_NE(menuLayer(), nullptr);
    // Play above Rules, centred on (568, 267) with 10 points between them: the
    // deal of the day's row and Install have the room below.
    engine::MenuItemImage* play = item(0);
    engine::MenuItemImage* rules = item(1);
    // The origin of an item is its lower left corner and y grows upwards, so p.y and r.y are the
    // bottom edges of the two buttons.
    const engine::Vec2 p = play->convertToWorldSpace({0, 0}),
                       r = rules->convertToWorldSpace({0, 0});
    EXPECT_GT(p.y, r.y);
    // Bottom of Play minus top of Rules is the gap between them.
    EXPECT_NEAR(p.y - (r.y + rules->getContentSize().height), 10, 0.5f);
    // Halfway between the top of Play and the bottom of Rules, the centre of the pair as a whole.
    const float middle = (p.y + play->getContentSize().height + r.y) / 2;
    EXPECT_NEAR(middle, 267, 0.5f);
}

TEST_F(Shell, PlayFlipsToANewTableAndHomeBringsANewMenu) {
    tapItem(item(0));
    EXPECT_TRUE(t.director().isInTransition());
    run(1.1f);
    ASSERT_NE(table(), nullptr);
    EXPECT_FALSE(t.director().isInTransition());
    // A match in play: points stored, then home, then Play again offers to resume.
    table()->player.totalPoints = 12;
    // Writes the points to the store, the way by which they reach the table made by the second
    // Play.
    table()->SavePoints();
    // The scene is replaced at once here: the menu is found on the next line without a frame being
    // stepped.
    table()->menuCloseCallback(nullptr);
    ASSERT_NE(menuLayer(), nullptr);
    tapItem(item(0));
    run(1.1f);
    ASSERT_NE(table(), nullptr);
    run(kFrame);
    // The first table was left behind, so 12 shows that the stored points were read back.
    EXPECT_EQ(table()->player.totalPoints, 12);
    EXPECT_TRUE(table()->resumeButton->isVisible());
}

TEST_F(Shell, RulesOpensTheRulesPageShippedWithThePictures) {
    tapItem(item(1));
    ASSERT_EQ(t.backend().urls().size(), 1u);
    EXPECT_EQ(t.backend().urls()[0],
              "file://" + std::string(VELANTRA_TEST_ASSET_DIR) + "/rules.html");
    run(1.0f);
    EXPECT_FALSE(menuLayer()->RulesMessage()->isVisible()) << "the browser opened it";
}

// Characters that mean something in an address are escaped in the folder's name.
TEST(RulesPage, TheAddressOfAFolderWithSpacesPercentHashAndQuestionMarksIsEscaped) {
    struct Case {
        const char* folder;
        const char* escaped;
    };
    // The percent sign is the delicate one: "100% cards" must give "100%25%20cards". Escaping
    // spaces first and percent signs afterwards would turn the new %20 into %2520. Slashes stay as
    // they are.
    const Case cases[] = {
        {"/opt/velantra", "/opt/velantra"},
        {"/home/ana/my games/velantra", "/home/ana/my%20games/velantra"},
        {"/tmp/100% cards", "/tmp/100%25%20cards"},
        {"/tmp/#1/velantra", "/tmp/%231/velantra"},
        {"/tmp/why?/velantra", "/tmp/why%3F/velantra"},
    };
    for (const Case& c : cases) {
        // RulesAddress takes no argument and works from the current engine's asset folder, so a
        // new engine is made for each case.
        TestEngine t(c.folder, true);
        EXPECT_EQ(MainMenu::RulesAddress(), std::string("file://") + c.escaped + "/rules.html")
            << c.folder;
    }
}

TEST_F(Shell, WithoutABrowserTheMenuSaysSoBrieflyAndTheMessageGoesAwayByItself) {
    t.backend().setNoBrowser(true);
    engine::Label* message = menuLayer()->RulesMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isVisible());
    tapItem(item(1));
    run(kFrame);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->getString(), MainMenu::kNoBrowserText);
    EXPECT_EQ(message->getString().find('\n'), std::string::npos);
    // Stops a quarter of a second before the message is due to go; the half second after that
    // carries the clock past the limit.
    run(MainMenu::kRulesMessageSeconds - 0.25f);
    EXPECT_TRUE(message->isVisible());
    run(0.5f);
    EXPECT_FALSE(message->isVisible());
    // A second try says it again, for its own time.
    tapItem(item(1));
    run(kFrame);
    EXPECT_TRUE(message->isVisible());
    // The full time is counted from the second tap, so a timer left over from the first showing
    // would be noticed.
    run(MainMenu::kRulesMessageSeconds + 0.25f);
    EXPECT_FALSE(message->isVisible());
}

TEST_F(Shell, TheBackKeyEndsTheProgramOnTheMenuButNotOnTheTable) {
    tapItem(item(0));
    run(1.1f);
    ASSERT_NE(table(), nullptr);
    t.director().keyReleased(engine::key::Back);
    EXPECT_FALSE(t.director().hasEnded());
    table()->menuCloseCallback(nullptr);
    t.director().keyReleased(engine::key::Back);
    EXPECT_TRUE(t.director().hasEnded());
}

TEST_F(Shell, TheBackgroundStopsTheFrameLoopUntilTheProgramReturns) {
    // Both callbacks capture the fixture, which outlives the frames stepped here.
    t.director().setBackgroundHandlers([this] { app.applicationDidEnterBackground(); },
                                       [this] { app.applicationWillEnterForeground(); });
    tapItem(item(0));
    t.backend().pushEvent({engine::InputKind::Hidden, {}, 0});
    // Two seconds of frames would finish the one-second flip twice over if they counted while the
    // program is hidden.
    run(2.0f);
    EXPECT_TRUE(t.director().isInTransition());  // nothing advanced
    EXPECT_FALSE(t.director().isAnimating());
    t.backend().pushEvent({engine::InputKind::Shown, {}, 0});
    run(1.1f);
    EXPECT_FALSE(t.director().isInTransition());
    EXPECT_NE(table(), nullptr);
}

// A folder where the settings file should be: the game starts, deals and plays with the
// defaults, says so once, and leaves the folder alone.
TEST(DamagedSettings, AFolderInPlaceOfTheFileStillDealsAndSaysSoOnce) {
    TestEngine t;
    // Creating "kept" below the store's path makes that path itself a folder, and a non-empty one,
    // so a plain remove cannot delete it. It must be there before the launch.
    std::filesystem::create_directories(t.storePath() + "/kept");
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            t.director().step(kFrame);
    };
    run(kFrame);
    dynamic_cast<MainMenu*>(t.director().getRunningScene()->getChildren().front().get())
        ->menuItemPlayCallback(nullptr);
    run(1.1f);
    auto* table = dynamic_cast<HelloWorld*>(t.director().getRunningScene());
    ASSERT_NE(table, nullptr);
    const engine::Rect b = table->newGameButton->getBoundingBox();
    const engine::Vec2 centre(b.minX() + b.size.width / 2, b.minY() + b.size.height / 2);
    t.director().touchBegan(centre);
    t.director().touchEnded(centre);
    // Waits at most 1920 frames, 30 seconds of game time, for the deal to end; the check after the
    // loop tells arrival from running out of time.
    for (int i = 0; i < 64 * 30 && table->gameState != table_state::kUpCardOffer; ++i)
        t.director().step(kFrame);
    EXPECT_EQ(table->gameState, table_state::kUpCardOffer);
    EXPECT_EQ(table->player.playerHand.size(), 10u);
    int said = 0;
    // rfind with position 0 can match only at the start, so this counts the lines that begin with
    // the prefix.
    for (const std::string& line : t.backend().logLines())
        said += line.rfind("settings: ", 0) == 0;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(std::filesystem::is_directory(t.storePath() + "/kept"));
}

TEST(Ads, TheDefaultServiceNeverHasAnAdvertisementAndATestOneIsShownAtAMatchEnd) {
    EXPECT_FALSE(engine::adService().isReady(""));
    struct Recorder final : engine::AdService {
        bool isReady(const std::string& placement) const override { return placement.empty(); }
        void show(const std::string& placement) override { shown.push_back(placement); }
        std::vector<std::string> shown;
    };
    auto recorder = std::make_unique<Recorder>();
    // The service takes ownership below; this pointer is good only until setAdService(nullptr)
    // lets the recorder go.
    Recorder* r = recorder.get();
    engine::setAdService(std::move(recorder));
    TestEngine t;
    engine::RefPtr<HelloWorld> table = HelloWorld::createScene();
    ASSERT_TRUE(table);
    table->ShowAd();
    EXPECT_EQ(r->shown, std::vector<std::string>{""});
    // The service is shared by the whole process, so the default is put back for the tests that
    // follow.
    engine::setAdService(nullptr);
    EXPECT_FALSE(engine::adService().isReady(""));
}

}  // namespace

namespace {

// What reaches the player's terminal: real problems always, the debug log (the computer's
// discard, touches) only when it is asked for; the backend's record keeps every line.
TEST(Terminal, ShowsProblemsAlwaysAndTheDebugLogOnlyWhenAskedFor) {
    struct Case {
        const char* what;
        const char* environment;  // VELANTRA_DEBUG, or unset
        bool debugOption;         // the game's --debug
        bool shown;
    };
    const Case cases[] = {
        {"by default", nullptr, false, false},      {"--debug", nullptr, true, true},
        {"VELANTRA_DEBUG=1", "1", false, true},     {"VELANTRA_DEBUG=0", "0", false, false},
        {"VELANTRA_DEBUG empty", "", false, false},
    };
    // The pictures without the Knock button's: a real problem to show, in one line.
    namespace fs = std::filesystem;
    const std::string assets = testing_support::makeTempFolder("assets");
    // A folder is visited before its contents, so it exists in the copy by the time links are put
    // into it.
    for (const auto& entry : fs::recursive_directory_iterator(VELANTRA_TEST_ASSET_DIR)) {
        const fs::path rel = fs::relative(entry.path(), VELANTRA_TEST_ASSET_DIR);
        if (rel == "Knock.png") continue;
        if (entry.is_directory())
            fs::create_directories(assets / rel);
        else
            fs::create_symlink(entry.path(), assets / rel);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.environment)
            setenv("VELANTRA_DEBUG", c.environment, 1);
        else
            unsetenv("VELANTRA_DEBUG");
        engine::setDebugLogShown(c.debugOption);
        engine::HeadlessBackend::Options options;
        options.memoryStore = true;
        options.echoLog = true;  // as a program run from a terminal
        auto owned = std::make_unique<engine::HeadlessBackend>(options);
        // Taken before the move; the engine then owns the backend, so the reference ends with the
        // block below.
        engine::HeadlessBackend& backend = *owned;
        std::vector<std::string> kept;
        // Capturing starts before the engine is built and ends after it is gone, so messages from
        // start-up and shutdown are included.
        testing::internal::CaptureStdout();
        {
            engine::Engine eng(std::move(owned), assets);
            AppDelegate app;
            ASSERT_TRUE(app.applicationDidFinishLaunching());
            eng.director().step(kFrame);
            eng.director().touchBegan({20, 20});
            eng.director().touchMoved({30, 20});
            eng.director().touchEnded({30, 20});
            ai_test::Cards cards;
            CpuPlayer cpu;
            for (Card* card : cards.list("2C 9D 9S 13H 5S"))
                cpu.playerHand.pushBack(card);
            cpu.FindBestPlay();
            // This call logs the two Spanish lines looked for below: the hand, listed by rank, and
            // the king it throws.
            EXPECT_EQ(ai_test::NameOf(cpu.ThrowCard({}, 0)), "13H");
            engine::log("Error while loading: 'Missing.png'");
            // Building the table asks for the picture left out above, which gives the second
            // problem line.
            EXPECT_NE(HelloWorld::createScene(), nullptr);
            // Copied while the backend still lives.
            kept = backend.logLines();
        }
        const std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_NE(shown.find("Error while loading: 'Missing.png'\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Error while loading: 'Knock.png'\n"), std::string::npos) << shown;
        if (!c.shown) {
            // Nothing but the problems, one line each.
            std::istringstream lines(shown);
            int count = 0;
            for (std::string line; std::getline(lines, line); ++count)
                EXPECT_EQ(line.rfind("Error while loading: ", 0), 0u) << line;
            // One line for Missing.png and one for Knock.png; a problem reported twice would fail
            // here.
            EXPECT_EQ(count, 2) << shown;
        }
        for (const std::string line : {"touch moved", "Mano de la cpu : 2C , 5S , 9D , 9S , 13H , ",
                                       "Carta desechada : 13H "}) {
            EXPECT_NE(std::find(kept.begin(), kept.end(), line), kept.end()) << line;
            // The line must be on the terminal exactly when the case says so, while the record
            // checked above has it either way.
            EXPECT_EQ(shown.find(line) != std::string::npos, c.shown) << line << "\n" << shown;
        }
    }
    unsetenv("VELANTRA_DEBUG");
    engine::setDebugLogShown(false);
    // Removes the links themselves; the real pictures they point to stay.
    fs::remove_all(assets);
}

}  // namespace
