// Menus: what an item shows while the finger is on it, which item a lifted
// finger activates, and where vertical alignment puts the items.
#include "engine/ui/menu.h"

#include <vector>

#include "tests/ui/ui_fixture.h"

using namespace engine;
using namespace ui_test;

namespace {

// Drives menus with simulated touches and judges them by callback counts, selection flags, item
// positions and pixels of the drawn frame. Each test builds its items, hands them to a Menu and
// adds that to the fixture's running scene before sending touches through the director. pixelAt
// redraws on every call, so a colour check shows the state right after the preceding touch.
// GoogleTest constructs a new fixture, and with it a new engine and scene, for each test, so
// nothing carries over between them.
class MenuTest : public UiTest {
  protected:
    // An item showing red, green while pressed, that counts its activations.
    RefPtr<MenuItemImage> countingItem(int& calls, Ref** sender = nullptr) {
        // The callback holds a reference to calls and a copy of the sender pointer, so the
        // caller's variables must outlive any touch that can reach the item.
        auto item = MenuItemImage::create("red.png", "green.png", [&calls, sender](Ref* s) {
            ++calls;
            if (sender) *sender = s;
        });
        EXPECT_TRUE(item);
        return item;
    }
};

TEST_F(MenuTest, ItemShowsItsSelectedPictureOnlyWhileTheFingerIsOnIt) {
    int calls = 0;
    Ref* sender = nullptr;
    auto item = countingItem(calls, &sender);
    EXPECT_EQ(item->getContentSize(), Size(100, 40));
    auto menu = Menu::create({item});
    menu->setPosition(300, 300);  // the item covers x 250..350, y 280..320
    scene_->addChild(menu.get());

    EXPECT_EQ(pixelAt({300, 300}), kRed);
    press({340, 310});
    EXPECT_EQ(pixelAt({300, 300}), kGreen);
    // x 400 is 50 past the item's right edge at 350. Sliding off clears the selection but does not
    // end the touch, so coming back at {260, 285} selects the item again.
    move({400, 310});
    EXPECT_EQ(pixelAt({300, 300}), kRed);
    move({260, 285});
    EXPECT_EQ(pixelAt({300, 300}), kGreen);
    EXPECT_EQ(calls, 0);
    release({260, 285});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, item.get());
    EXPECT_EQ(pixelAt({300, 300}), kRed);
}

TEST_F(MenuTest, OnlyATouchThatBeginsAndEndsOnTheItemActivatesIt) {
    int calls = 0;
    auto menu = Menu::create({countingItem(calls)});
    menu->setPosition(300, 300);
    scene_->addChild(menu.get());
    // Beside it: past the touch area a finger has round the item (kMinimumTouchSize).
    const Vec2 on{300, 300}, off{300, 345};
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // began, moves..., ended
        bool cancelled;
        int calls;
    };
    const Case cases[] = {
        {"ends on it", {on, on}, false, 1},
        {"slides off and ends beside it", {on, off, off}, false, 0},
        {"lifts beside it with no move first", {on, off}, false, 0},
        {"is cancelled on it", {on, on}, true, 0},
        {"began beside it", {off, on, on}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        // A two-point path sends no move, so {on, off} shows that the lift position itself is
        // tested, not just the last move. In the last case the touch starts off the item, and
        // sliding onto it later does not count.
        replay(c.path, c.cancelled);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(pixelAt(on), kRed);
    }
}

TEST_F(MenuTest, FingerMovingOntoAnotherItemSwitchesTheSelection) {
    int topCalls = 0, bottomCalls = 0;
    auto top = countingItem(topCalls);
    auto bottom = countingItem(bottomCalls);
    auto menu = Menu::create({top, bottom});
    menu->alignItemsVerticallyWithPadding(0);  // top covers y 0..40, bottom -40..0
    menu->setPosition(300, 300);
    scene_->addChild(menu.get());

    // Item positions are relative to the menu, so on screen top covers y 300..340 and bottom
    // 260..300; both touches land on an item's centre.
    press({300, 320});
    EXPECT_TRUE(top->isSelected());
    move({300, 280});
    EXPECT_FALSE(top->isSelected());
    EXPECT_TRUE(bottom->isSelected());
    EXPECT_EQ(pixelAt({300, 320}), kRed);
    EXPECT_EQ(pixelAt({300, 280}), kGreen);
    release({300, 280});
    EXPECT_EQ(topCalls, 0);
    EXPECT_EQ(bottomCalls, 1);
}

TEST_F(MenuTest, TheTopmostVisibleEnabledItemUnderTheFingerTakesTheTouch) {
    int lowerCalls = 0, upperCalls = 0;
    auto lower = countingItem(lowerCalls);
    auto upper = countingItem(upperCalls);  // added later: drawn on top
    auto menu = Menu::create({lower, upper});
    menu->setPosition(300, 300);
    scene_->addChild(menu.get());
    struct Case {
        const char* what;
        bool upperHidden, upperDisabled, upperBehind;
        int lowerCalls, upperCalls;
    };
    const Case cases[] = {
        {"both shown", false, false, false, 0, 1},
        {"upper hidden", true, false, false, 1, 0},
        {"upper disabled", false, true, false, 1, 0},
        {"upper drawn behind", false, false, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lowerCalls = upperCalls = 0;
        // All three properties are set in every case, so nothing lingers from the one before. At
        // equal z order the later added item wins; -1 puts upper beneath lower.
        upper->setVisible(!c.upperHidden);
        upper->setEnabled(!c.upperDisabled);
        upper->setLocalZOrder(c.upperBehind ? -1 : 0);
        tap({300, 300});
        EXPECT_EQ(lowerCalls, c.lowerCalls);
        EXPECT_EQ(upperCalls, c.upperCalls);
    }
    // A hidden or disabled menu takes nothing at all.
    upper->setLocalZOrder(0);
    menu->setEnabled(false);
    tap({300, 300});
    // Enabled again before hiding, so that the second tap tests visibility alone. The last case
    // left the counts at 1 and 0, hence a sum of 1 means neither tap added a call.
    menu->setEnabled(true);
    menu->setVisible(false);
    tap({300, 300});
    EXPECT_EQ(lowerCalls + upperCalls, 1);
    EXPECT_FALSE(eventDispatcher().touchClaimed());
}

TEST_F(MenuTest, VerticalAlignmentStacksItemsTopDownCentredOnTheMenu) {
    // Heights 60, 40, 20 in that order.
    auto tall = MenuItemImage::create("tall.png", "", nullptr);
    auto mid = MenuItemImage::create("red.png", "", nullptr);
    auto small = MenuItemImage::create("short.png", "", nullptr);
    auto menu = Menu::create({tall, mid, small});
    menu->setPosition(500, 300);
    scene_->addChild(menu.get());
    struct Case {
        float padding;  // negative: the default
        float tallY, midY, smallY;
    };
    // With padding p the stack is 120 + 2p high: its top at 60 + p.
    const Case cases[] = {
        {-1, 35, -20, -55},
        {0, 30, -20, -50},
        {10, 40, -20, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padding);
        if (c.padding < 0)
            menu->alignItemsVertically();
        else
            menu->alignItemsVerticallyWithPadding(c.padding);
        // With padding 10 the top is at 70: tall is centred at 70 - 30 = 40 and ends at 10, mid
        // spans 0..-40 round -20, and small spans -50..-70 round -60. The padding cancels out for
        // mid, which stays at -20. The default gives the positions of a padding of 5.
        EXPECT_EQ(tall->getPosition(), Vec2(0, c.tallY));
        EXPECT_EQ(mid->getPosition(), Vec2(0, c.midY));
        EXPECT_EQ(small->getPosition(), Vec2(0, c.smallY));
    }
    // The items lie around the menu's position on screen.
    EXPECT_EQ(pixelAt({500, 300 + 40}), kBlue);
    // Padding 10 is still in force from the last case: mid covers y 260..300 on screen and small
    // 230..250, so 225 is just below the stack.
    EXPECT_EQ(pixelAt({500, 300 - 10}), kRed);
    EXPECT_EQ(pixelAt({500, 300 - 60}), kGreen);
    EXPECT_EQ(pixelAt({500, 300 - 75}), kBlack);
}

TEST_F(MenuTest, MissingPicturesAndWhatTheyMean) {
    // Without its normal picture no item is made; without the selected one the item still works
    // and keeps its normal picture while pressed.
    EXPECT_FALSE(MenuItemImage::create("absent.png", "green.png", nullptr));
    int calls = 0;
    auto plain = MenuItemImage::create("red.png", "absent.png", [&calls](Ref*) { ++calls; });
    ASSERT_TRUE(plain);
    auto menu = Menu::create({plain});
    menu->setPosition(300, 300);
    scene_->addChild(menu.get());
    press({300, 300});
    EXPECT_EQ(pixelAt({300, 300}), kRed);
    release({300, 300});
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, ACallbackMayTakeTheMenuOffTheScreen) {
    int calls = 0;
    MenuItemImage* raw = nullptr;
    {
        auto item = MenuItemImage::create("red.png", "green.png", nullptr);
        raw = item.get();
        auto menu = Menu::create({item});
        menu->setPosition(300, 300);
        scene_->addChild(menu.get());
    }
    // The inner block has released the test's own references, so removing the menu can destroy the
    // item while its callback is still running. Counting comes first because the captures may be
    // gone after the removal, and raw must not be used once the tap is done.
    raw->setCallback([&calls](Ref* sender) {
        ++calls;
        static_cast<Node*>(sender)->getParent()->removeFromParent();  // drops the menu and item
    });
    tap({300, 300});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scene_->getChildren().empty());
    tap({300, 300});
    EXPECT_EQ(calls, 1);
}

}  // namespace
