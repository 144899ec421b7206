// The main menu's own screens: the rules inside the game (the page's words,
// scrolled by drag and keys, readable lines inside the paper) and the
// statistics (the stored numbers, a reset that asks first), and the menu's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/app_delegate.h"
#include "app/main_menu.h"
#include "app/rules_screen.h"
#include "app/statistics_screen.h"
#include "engine/label.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "table/hello_world.h"
#include "table/keys.h"
#include "tests/support/test_engine.h"

// Its own namespace: the suite builds several test files as one unit.
namespace screens_test {

using testing_support::TestEngine;

namespace {

// Launches the program on the headless engine, moves between the menu, rules, statistics and table
// by keys and touches, and checks the labels, the store, the clock-dependent dates and the drawn
// pixels. The fixture's helpers step frames, fetch the current screen's layer by type and press
// keys or nodes. The tests set the store and the backend's clock, install offer, frame size or
// full-disk state directly, then let the screen react. Where a screen reads such a value when it
// is made, the value must be set first; where it reacts later, frames must be stepped before
// checking.
constexpr float kFrame = 1.0f / 64;

class Screens : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(app.applicationDidFinishLaunching()); }
    // With 64 frames to the second, frames(80) is 1.25 s, enough for the one-second transition to
    // the table.
    void frames(int n = 2) {
        for (int i = 0; i < n; ++i)
            t.director().step(kFrame);
    }
    // Gives null when the first child is of another type, so the type asked for also tells which
    // screen is up. The pointer belongs to the scene and must be fetched again after a change of
    // screen.
    template <class Layer>
    Layer* layer() {
        engine::Scene* s = t.director().getRunningScene();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<Layer*>(s->getChildren().front().get());
    }
    void key(int k) { t.director().keyReleased(k); }
    // Uses the bounding box, which is in the parent's coordinates, directly as a screen point.
    // That suits nodes whose parent lies at the origin; for items inside a menu the tests below
    // convert through the parent.
    void tap(const engine::Node* n) {
        ASSERT_NE(n, nullptr);
        const engine::Rect b = n->getBoundingBox();
        const engine::Vec2 p{b.minX() + b.size.width / 2, b.minY() + b.size.height / 2};
        t.director().touchBegan(p);
        t.director().touchEnded(p);
    }

    TestEngine t;
    AppDelegate app;
};

}  // namespace

TEST(RulesText, ParagraphsWrapAtSpacesWithinTheWidth) {
    const auto lines = RulesScreen::WrapParagraph("one two three four five six", 9);
    // The width is inclusive: "four five" is exactly 9 long and stays together, while "three four"
    // would be 10 and breaks.
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four five", "six"}));
    // A word longer than the width is kept whole on its own line, with no empty line before it.
    EXPECT_EQ(RulesScreen::WrapParagraph("unbreakablewordhere x", 5),
              (std::vector<std::string>{"unbreakablewordhere", "x"}));
    // Characters, not bytes: a dash of three bytes takes one place.
    EXPECT_EQ(RulesScreen::WrapParagraph("a \xE2\x80\x94 b", 5).size(), 1u);
    // Blank text gives no line at all, not one empty line.
    EXPECT_TRUE(RulesScreen::WrapParagraph("   ", 10).empty());
}

TEST_F(Screens, TheRulesScreenShowsThePagesWordsAndScrollsByDragAndKeys) {
    frames();
    key(keys::Letter('r'));
    frames();
    RulesScreen* rules = layer<RulesScreen>();
    ASSERT_NE(rules, nullptr);
    ASSERT_GT(rules->lines.size(), 100u);
    std::string all;
    // The line break after each label lets a search below also check where a line ends.
    for (const engine::Label* l : rules->lines)
        all += l->getString() + "\n";
    // The headings and a sentence of the page, its entities as characters.
    for (const char* words : {"The aim", "Laying off", "A drawn deal", "Levels",
                              "computer\xE2\x80\x99s face down", "DRAW GAME"})
        EXPECT_NE(all.find(words), std::string::npos) << words;
    EXPECT_EQ(all.find('<'), std::string::npos) << "no markup is left";
    EXPECT_EQ(all.find("&"), std::string::npos);
    EXPECT_EQ(all.find('\x02'), std::string::npos) << "the heading-cell mark is not shown";
    EXPECT_NE(all.find("Bonus  \xE2\x80\x94  Points\n"), std::string::npos)
        << "a table's heading row";
    // A body row starts with an en dash and separates its cells by an em dash with single spaces;
    // the heading row has two spaces on each side and no leading dash.
    EXPECT_NE(all.find("\xE2\x80\x93 Game bonus \xE2\x80\x94 100"), std::string::npos);
    // A label's position is its top left corner, so the height is subtracted to get the bottom and
    // the width added to get the right edge. Hidden lines are skipped, and the count returned lets
    // the caller see that the checks had lines to work on.
    auto visibleInsidePaper = [&] {
        int shown = 0;
        for (const engine::Label* l : rules->lines) {
            if (!l->isVisible()) continue;
            ++shown;
            EXPECT_LE(l->getPositionY(), 549.0f) << l->getString();
            EXPECT_GE(l->getPositionY() - l->getContentSize().height, 33.0f) << l->getString();
            EXPECT_LE(l->getPositionX() + l->getContentSize().width, 1050.0f) << l->getString();
        }
        return shown;
    };
    EXPECT_GT(visibleInsidePaper(), 10);
    EXPECT_TRUE(rules->lines.front()->isVisible());
    EXPECT_FALSE(rules->lines.back()->isVisible());

    // A drag upwards moves the text up with the finger.
    t.director().touchBegan({568, 200});
    // The finger goes from y 200 to 320, and y grows upwards, so the text is scrolled on by 120
    // points.
    t.director().touchMoved({568, 320});
    t.director().touchEnded({568, 320});
    EXPECT_FLOAT_EQ(rules->Offset(), 120);
    key(keys::kDown);
    // An arrow scrolls 44 points: 120 + 44 = 164, and two steps back give 76. The wheel then goes
    // to 120 and back to 76.
    EXPECT_FLOAT_EQ(rules->Offset(), 164);
    key(keys::kUp);
    key(keys::kUp);
    EXPECT_FLOAT_EQ(rules->Offset(), 76);
    key(keys::kWheelDown);
    EXPECT_FLOAT_EQ(rules->Offset(), 120) << "a notch of the wheel scrolls like an arrow";
    key(keys::kWheelUp);
    EXPECT_FLOAT_EQ(rules->Offset(), 76);
    key(keys::kEnd);
    EXPECT_FLOAT_EQ(rules->Offset(), rules->MaxOffset());
    EXPECT_TRUE(rules->lines.back()->isVisible());
    EXPECT_GT(visibleInsidePaper(), 10);
    key(keys::kPageDown);
    EXPECT_FLOAT_EQ(rules->Offset(), rules->MaxOffset()) << "it stops at the end";
    key(keys::kHome);
    EXPECT_FLOAT_EQ(rules->Offset(), 0);
    // Calls the scroll directly, as a drag past the top would: 0 - 50 is held at 0.
    rules->ScrollBy(-50);
    EXPECT_FLOAT_EQ(rules->Offset(), 0) << "and at the top";
    // The back key leads back to the menu, which stays.
    key(keys::kBack);
    frames();
    EXPECT_NE(layer<MainMenu>(), nullptr);
    EXPECT_FALSE(t.director().hasEnded());
}

TEST_F(Screens, TheStatisticsScreenShowsTheStoreAndResetsOnlyWhenConfirmed) {
    engine::Store& s = t.engine().store();
    // The 3 at the end of the key is the level, shown as "Hard" and read back as matchesWon[3].
    s.setIntegerForKey("statMatchesWon3", 4);
    s.setIntegerForKey("statMatchesLost3", 2);
    s.setIntegerForKey("statMasterMatchesLost", 11);
    s.setIntegerForKey("statGins", 6);
    // The average is worked out from this sum and the count below: 900 / 6 = 150.
    s.setIntegerForKey("statScoreSum", 900);
    s.setIntegerForKey("statScoredMatches", 6);
    // Not one of the statistics; it is here to show that the reset leaves it alone.
    s.setIntegerForKey("totalWinMatchesPlayer", 9);
    frames();
    key(keys::Letter('s'));
    frames();
    StatisticsScreen* stats = layer<StatisticsScreen>();
    ASSERT_NE(stats, nullptr);
    // Hidden cells are left out, and so are null entries, which the list may hold.
    auto shownTexts = [&] {
        std::vector<std::string> out;
        for (const engine::Label* l : stats->cells)
            if (l && l->isVisible()) out.push_back(l->getString());
        return out;
    };
    // Compares whole texts, so "6" does not match "16". It does not tell which row a number stands
    // in.
    auto has = [&](const std::string& text) {
        const auto v = shownTexts();
        return std::find(v.begin(), v.end(), text) != v.end();
    };
    EXPECT_EQ(stats->shown.matchesWon[3], 4);
    EXPECT_TRUE(has("Hard") && has("4") && has("2") && has("6") && has("150"));
    EXPECT_TRUE(has("Average match score"));
    EXPECT_TRUE(has("Master") && has("11")) << "the Master's row beside the levels'";
    // 4 won and 2 lost at Hard plus the Master's 11 make 17.
    EXPECT_TRUE(has("17")) << "every match, the Master's included";

    tap(stats->resetButton);
    EXPECT_TRUE(stats->Asking());
    EXPECT_TRUE(stats->question->isVisible());
    EXPECT_TRUE(shownTexts().empty()) << "the question stands alone";
    EXPECT_EQ(s.getIntegerForKey("statGins", 0), 6) << "asking changes nothing";
    tap(stats->noButton);
    EXPECT_FALSE(stats->Asking());
    EXPECT_EQ(s.getIntegerForKey("statGins", 0), 6);
    EXPECT_TRUE(has("6"));

    key(keys::Letter('r'));
    EXPECT_TRUE(stats->Asking());
    key(keys::Letter('y'));
    EXPECT_FALSE(stats->Asking());
    // The default of -1 tells a stored zero from a missing key: the reset writes 0 rather than
    // removing the entry.
    EXPECT_EQ(s.getIntegerForKey("statGins", -1), 0);
    EXPECT_EQ(s.getIntegerForKey("statMatchesWon3", -1), 0);
    EXPECT_EQ(s.getIntegerForKey("statMasterMatchesLost", -1), 0);
    EXPECT_EQ(s.getIntegerForKey("totalWinMatchesPlayer", 0), 9)
        << "the table's counts of matches won are not the statistics'";
    // Covers the cells after the reset: neither the gins nor another figure still shows the old 6.
    EXPECT_FALSE(has("6"));
    key(keys::kBack);
    frames();
    EXPECT_NE(layer<MainMenu>(), nullptr);
}

// A reset that cannot be stored is said on the screen, and the stored numbers stay.
TEST_F(Screens, AResetThatCannotBeStoredIsSaidOnTheStatisticsScreen) {
    engine::Store& s = t.engine().store();
    s.setIntegerForKey("statGins", 6);
    // Puts the 6 into the backend while it can still be written; this is the value that has to
    // survive.
    ASSERT_TRUE(s.flush());
    frames();
    key(keys::Letter('s'));
    frames();
    StatisticsScreen* stats = layer<StatisticsScreen>();
    ASSERT_NE(stats, nullptr);
    ASSERT_NE(stats->saveNotice, nullptr);
    EXPECT_FALSE(stats->saveNotice->Showing());
    // Set only after the screen is open, so the write made by the reset is the one that fails.
    t.backend().setStoreFull(true);
    key(keys::Letter('r'));
    key(keys::Letter('y'));
    frames();
    EXPECT_TRUE(stats->saveNotice->Showing());
    EXPECT_EQ(stats->saveNotice->Text(),
              "Your progress cannot be saved: the settings file cannot be written");
    // A new Store reads what the backend really holds; the one used above could answer from values
    // it has in memory.
    EXPECT_EQ(engine::Store(t.backend()).getIntegerForKey("statGins", -1), 6);
}

TEST_F(Screens, TheMenusKeysPressItsButtonsAndAnyOtherKeyStillEndsTheProgram) {
    frames();
    key(keys::kReturn);
    frames(80);  // the table comes in with a one-second transition
    EXPECT_NE(dynamic_cast<HelloWorld*>(t.director().getRunningScene()), nullptr);
    EXPECT_FALSE(t.director().hasEnded());
}

// The day's deal is today's by the UTC calendar: a second before midnight the
// menu deals 31 December's, at midnight 1 January's; by button or by D.
TEST_F(Screens, TheDealOfTheDayChangesAtUtcMidnight) {
    const int64_t newYearsEve = 1798675200;  // 31 Dec 2026, 00:00:00 UTC
    // 86399 seconds after midnight is 23:59:59 on the same day, and one more second changes day,
    // month and year together. The date is written as year, month and day in one number, so 31
    // December 2026 is 20261231.
    const struct {
        int64_t seconds;
        day_deal::DateNumber date;
        bool byKey;
    } cases[] = {{newYearsEve + 86399, 20261231, false}, {newYearsEve + 86400, 20270101, true}};
    for (const auto& c : cases) {
        // The case before ended on the table, so a new menu is needed.
        t.director().replaceScene(MainMenu::createScene().get());
        frames();
        MainMenu* menu = layer<MainMenu>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->DayButton(), nullptr);
        // Set after the menu is made, so the date has to be read when the button or key is
        // pressed. The second menu is still built on 31 December, and a date remembered from then
        // would fail.
        t.backend().setUtcSeconds(c.seconds);
        if (c.byKey) {
            key(keys::Letter('d'));
        } else {
            const engine::Node* day = menu->DayButton();
            const engine::Rect b = day->getBoundingBox();
            // The button's box is in its menu's coordinates, so its centre is converted through
            // the parent to get the screen point to touch.
            const engine::Vec2 centre = day->getParent()->convertToWorldSpace(
                {b.minX() + b.size.width / 2, b.minY() + b.size.height / 2});
            t.director().touchBegan(centre);
            t.director().touchEnded(centre);
        }
        frames(80);  // the table comes in with a one-second transition
        auto* table = dynamic_cast<HelloWorld*>(t.director().getRunningScene());
        ASSERT_NE(table, nullptr) << c.seconds;
        EXPECT_EQ(table->dayDate, c.date);
        EXPECT_NE(table->gameState, table_state::kStartScreen) << "dealt at once";
    }
}

// The streak of the deal of the day: still running the day after the last one
// played, gone the day after that; the longest run stays.
TEST_F(Screens, TheStatisticsScreenShowsTheDaysPlayedInARow) {
    engine::Store& s = t.engine().store();
    // The last day played is 30 December, with 4 days in a row then and 6 as the longest run.
    s.setIntegerForKey("dayLastPlayed", 20261230);
    s.setIntegerForKey("dayStreak", 4);
    s.setIntegerForKey("dayBestStreak", 6);
    const int64_t newYearsEve = 1798675200;  // 31 Dec 2026, 00:00:00 UTC
    // The first time is 23:59 on 30 December, the day last played. The second is the last second
    // of the 31st, when the run can still be continued. At midnight a whole day has been missed,
    // so the current run shows 0 while the best stays 6.
    const struct {
        int64_t seconds;
        const char* shown;
    } cases[] = {{newYearsEve - 60, "4 (best 6)"},
                 {newYearsEve + 86399, "4 (best 6)"},
                 {newYearsEve + 86400, "0 (best 6)"}};
    for (const auto& c : cases) {
        // The clock is set before the screen is made, and a new screen is made for each time, so
        // the row is worked out for that day.
        t.backend().setUtcSeconds(c.seconds);
        t.director().replaceScene(StatisticsScreen::createScene().get());
        frames();
        StatisticsScreen* stats = layer<StatisticsScreen>();
        ASSERT_NE(stats, nullptr);
        std::vector<std::string> texts;
        for (const engine::Label* l : stats->cells)
            if (l && l->isVisible()) texts.push_back(l->getString());
        // The title's cell is directly followed by its value among the visible cells, so the next
        // text is the streak. The end is ruled out twice before anything is read.
        const auto row = std::find(texts.begin(), texts.end(), "Deal of the day streak");
        ASSERT_NE(row, texts.end());
        ASSERT_NE(row + 1, texts.end());
        EXPECT_EQ(*(row + 1), c.shown) << c.seconds;
    }
}

TEST_F(Screens, AnyOtherKeyOnTheMenuEndsTheProgramAsBefore) {
    frames();
    // A notch of the wheel arrives as a key code too, so the menu has to tell it apart from the
    // keys that end the program.
    key(keys::kWheelDown);
    EXPECT_FALSE(t.director().hasEnded()) << "the wheel is not a key released to leave";
    key('x');
    EXPECT_TRUE(t.director().hasEnded());
}

TEST_F(Screens, TheInstallButtonComesWithTheOfferAsksOnceAndGoesWhenInstalled) {
    frames();
    MainMenu* menu = layer<MainMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->InstallButton(), nullptr);
    // The button exists from the start and is only hidden, so it can be fetched before there is an
    // offer.
    EXPECT_FALSE(menu->InstallButton()->isVisible()) << "the desktop offers no install";
    // The browser offers installation: the button comes, clear of the four above it.
    t.backend().setInstallOffered(true);
    frames();
    ASSERT_TRUE(menu->InstallButton()->isVisible());
    // Bottoms and tops on the screen: the items' boxes are their menus'.
    auto bottom = [](const engine::Node* n) {
        return n->getParent()->convertToWorldSpace({0, n->getBoundingBox().minY()}).y;
    };
    auto top = [](const engine::Node* n) {
        return n->getParent()->convertToWorldSpace({0, n->getBoundingBox().maxY()}).y;
    };
    const engine::Node* install = menu->InstallButton();
    EXPECT_GE(bottom(install), 0.0f);
    int above = 0;
    // Looks one level down, at the children of the layer's children, where the menu items are. The
    // cast drops what is not an image button, and the install button itself is skipped.
    for (const auto& child : menu->getChildren())
        for (const auto& item : child->getChildren())
            if (item.get() != install && dynamic_cast<engine::MenuItemImage*>(item.get())) {
                // At least 10 points must be free between the top of the install button and the
                // bottom of any other.
                EXPECT_LT(top(install) + 10, bottom(item.get()));
                ++above;
            }
    EXPECT_EQ(above, 5) << "the four and the deal of the day";
    const engine::Rect box = install->getBoundingBox();
    const engine::Vec2 centre = install->getParent()->convertToWorldSpace(
        {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
    t.director().touchBegan(centre);
    t.director().touchEnded(centre);
    EXPECT_EQ(t.backend().installAsks(), 1);
    frames();
    EXPECT_FALSE(menu->InstallButton()->isVisible()) << "the offer served its prompt";
    // The same object as before, so asking did not rebuild the menu.
    EXPECT_EQ(dynamic_cast<MainMenu*>(layer<MainMenu>()), menu) << "the menu stays";
    // Offered again (the player said no): the key presses it too; once installed it goes.
    t.backend().setInstallOffered(true);
    frames();
    key('i');
    // The count goes on from the tap, so 2 means the key asked once.
    EXPECT_EQ(t.backend().installAsks(), 2);
    t.backend().setInstallOffered(false);
    frames();
    EXPECT_FALSE(menu->InstallButton()->isVisible());
}

// The menu, the rules and the statistics fill a screen of any shape with their
// felt: no black bars at the sides of a 19.5:9 phone, above and below a 4:3 one.
TEST_F(Screens, TheMenusAndScreensFeltsFillTheScreenWhateverItsShape) {
    struct Shape {
        engine::Size frame;
        engine::Vec2 edgeA, edgeB;  // frame pixels just inside two opposite edges
    };
    // The design is 1136 x 640, a ratio of 1.775. Fitted whole into 844 x 390 it would be about
    // 692 wide and leave some 76 pixels at each side; in 512 x 384 it would be about 288 high and
    // leave some 48 above and below. The sampled points, 2 pixels in from an edge, lie inside
    // those strips.
    const Shape shapes[] = {{{844, 390}, {2, 195}, {841, 195}}, {{512, 384}, {256, 2}, {256, 381}}};
    const std::function<engine::RefPtr<engine::Scene>()> screens[] = {
        MainMenu::createScene, RulesScreen::createScene, StatisticsScreen::createScene};
    for (const Shape& shape : shapes) {
        // Set before the scenes are made, so they are built for this shape.
        t.backend().setFrameSize(shape.frame);
        for (std::size_t i = 0; i < std::size(screens); ++i) {
            SCOPED_TRACE(testing::Message()
                         << shape.frame.width << " x " << shape.frame.height << ", screen " << i);
            t.director().replaceScene(screens[i]().get());
            frames(1);
            // The pixels are read from the backend's frame, so the scene is drawn explicitly
            // before looking at them.
            t.director().drawScene();
            const raster::Image& frame = t.backend().frame();
            // Shows that the frame has taken the new size before pixels near its far edge are
            // read.
            ASSERT_EQ(frame.width, static_cast<int>(shape.frame.width));
            for (const engine::Vec2 p : {shape.edgeA, shape.edgeB}) {
                const raster::Rgba c = frame.get(static_cast<int>(p.x), static_cast<int>(p.y));
                // A black bar would have a green value of 0.
                EXPECT_GT(c.g, 25) << p.x << "," << p.y;  // felt green, not black
            }
        }
    }
}

}  // namespace screens_test
