// The phone's feel: a vibration on the human's discard, knock and gin and on the
// computer's close, none on the computer's other moves, none with the option off; the
// option on the options' second page only where the device vibrates, and kept.
#include "engine/store.h"
#include "tests/table/guided_table.h"

// Its own namespace: the suite builds several test files as one unit.
namespace feel_test {

using table_testing::Guided;
using table_testing::Names;
using table_testing::Shown;
using Pattern = std::vector<int>;

namespace {

const Names kCpu = {"2C", "2D", "8C", "9C", "12D", "11S", "13H", "11H", "6D", "4C"};
const Names kStock = {"5H", "12S", "3C", "8H", "6C"};
// Three melds and the ace of clubs: with the king of spades taken, a knock for 1.
const Names kKnockHand = {"1H", "2H", "3H", "4S", "5S", "6S", "7D", "8D", "9D", "1C"};
// Every card melded: with the king taken, gin after throwing it.
const Names kGinHand = {"1H", "2H", "3H", "4S", "5S", "6S", "7D", "8D", "9D", "10D"};

// A table on a device with a vibrator, as in a phone's browser.
struct Phone {
    Guided g;
    HelloWorld& h() { return g.h(); }
    const std::vector<Pattern>& felt() { return g.t.t.backend().vibrations(); }
    Phone() { g.t.t.backend().setVibrates(true); }
};

}  // namespace

TEST(Feel, TheHumansDiscardKnockAndGinVibrateEachInItsOwnPattern) {
    const Pattern discard = HelloWorld::VibrationPattern(HelloWorld::Feel::kDiscard);
    const Pattern knock = HelloWorld::VibrationPattern(HelloWorld::Feel::kKnock);
    const Pattern gin = HelloWorld::VibrationPattern(HelloWorld::Feel::kGin);
    // Short: a tick and two flourishes, all under a third of a second.
    for (const Pattern* p : {&discard, &knock, &gin}) {
        int total = 0;
        for (int ms : *p) {
            EXPECT_GT(ms, 0);
            total += ms;
        }
        EXPECT_LE(total, 300);
        EXPECT_EQ(p->size() % 2, 1u) << "it ends on a buzz";
    }
    EXPECT_NE(discard, knock);
    EXPECT_NE(knock, gin);
    struct Case {
        const Names* hand;
        const char* what;
        Pattern felt;
    };
    for (const Case& c : {Case{&kKnockHand, "knock", knock}, Case{&kGinHand, "gin", gin},
                          Case{&kKnockHand, "discard", discard}}) {
        SCOPED_TRACE(c.what);
        Phone p;
        HelloWorld& h = p.h();
        ASSERT_TRUE(p.g.deal(*c.hand, kCpu, "13S", kStock));
        p.g.t.tap(h.discardPile.back());  // the up-card taken: eleven cards
        ASSERT_TRUE(p.g.still());
        p.g.t.frame();
        EXPECT_TRUE(p.felt().empty()) << "taking a card is not felt";
        const std::string close = c.what;
        if (close == "discard") {
            p.g.tapCard("13S");
        } else {
            engine::Sprite* button = close == "gin" ? h.ginButton : h.knockButton;
            ASSERT_TRUE(Shown(button));
            p.g.t.tap(button);
        }
        ASSERT_EQ(p.felt().size(), 1u);
        EXPECT_EQ(p.felt()[0], c.felt);
        // The computer's turn after the discard (its draw and its own discard) is not felt.
        if (close == "discard") {
            ASSERT_TRUE(p.g.humanToPlay());
            EXPECT_EQ(p.felt().size(), 1u);
        }
    }
}

TEST(Feel, TheComputersCloseIsFeltForItEndsTheDealAgainstThePlayer) {
    // The computer starts, passes the up-card, draws and knocks.
    Phone p;
    p.h().humanStarts = false;
    HelloWorld& h = p.h();
    ASSERT_TRUE(p.g.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"}));
    ASSERT_TRUE(p.g.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
    p.g.t.frame();
    p.g.t.tap(h.passButton);
    ASSERT_TRUE(p.g.until([&] { return h.gameState == table_state::kLayingOff; }, "the knock"));
    EXPECT_EQ(h.closer, table_side::kComputer);
    ASSERT_EQ(p.felt().size(), 1u);
    EXPECT_EQ(p.felt()[0], HelloWorld::VibrationPattern(HelloWorld::Feel::kKnock));
}

TEST(Feel, TheOptionTurnsItOffIsKeptAndAnOlderSettingsFileHasItOn) {
    Phone p;
    HelloWorld& h = p.h();
    EXPECT_TRUE(h.vibration) << "an older file has no such key";
    p.g.t.frame();
    p.g.t.tap(h.optionsButton);
    EXPECT_FALSE(Shown(h.vibrationCheckBox)) << "it is on the second page";
    p.g.t.tap(h.moreButton);
    ASSERT_TRUE(Shown(h.vibrationCheckBox));
    ASSERT_TRUE(Shown(h.vibrationCaption));
    EXPECT_EQ(h.vibrationCaption->getString(), "Vibration");
    p.g.t.tap(h.vibrationCheckBox);
    EXPECT_FALSE(h.vibration);
    EXPECT_TRUE(p.felt().empty()) << "turned off, it says nothing";
    p.g.t.tap(h.backButton);
    EXPECT_FALSE(p.g.t.t.engine().store().getBoolForKey("vibration", true));
    // Off, a discard is not felt.
    ASSERT_TRUE(p.g.deal(kKnockHand, kCpu, "13S", kStock));
    p.g.t.tap(h.discardPile.back());
    ASSERT_TRUE(p.g.still());
    p.g.t.frame();
    p.g.tapCard("13S");
    EXPECT_EQ(h.discardPile.back(), p.g.t.card("13S"));
    EXPECT_TRUE(p.felt().empty());
    // Built again, the table keeps it off.
    p.g.t.table.reset();
    ASSERT_TRUE(p.g.t.build());
    EXPECT_FALSE(p.h().vibration);
}

TEST(Feel, WithoutAVibratorTheOptionIsAbsentAndNothingIsAsked) {
    Guided g;  // headless, as the desktop: no vibrator
    HelloWorld& h = g.h();
    g.t.frame();
    g.t.tap(h.optionsButton);
    g.t.tap(h.moreButton);
    ASSERT_TRUE(Shown(h.largeCardsCheckBox));
    EXPECT_FALSE(Shown(h.vibrationCheckBox));
    EXPECT_FALSE(Shown(h.vibrationCaption));
    g.t.tap(h.backButton);
    ASSERT_TRUE(g.deal(kKnockHand, kCpu, "13S", kStock));
    g.t.tap(h.discardPile.back());
    ASSERT_TRUE(g.still());
    g.t.frame();
    g.tapCard("13S");
    EXPECT_EQ(h.discardPile.back(), g.t.card("13S"));
    EXPECT_TRUE(g.t.t.backend().vibrations().empty());
}

}  // namespace feel_test
