// Keyboard play: the focus moved by the arrow keys over the stock, the pile
// and the hand, Enter or Space acting on it as a tap would, and the letters of
// the buttons.
#include "table/keys.h"
#include "tests/table/guided_table.h"

using table_testing::Guided;
using table_testing::Names;
using table_testing::Shown;

namespace {

const Names kCpu = {"2C", "2D", "8C", "9C", "9D", "9H", "13S", "11H", "6D", "4S"};
const Names kHuman = {"1H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C"};
const Names kStock = {"5H", "1S", "3H", "8D", "8H"};

}  // namespace

TEST(Keyboard, AWholeTurnIsPlayedWithTheKeys) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    auto key = [&](int k) {
        g.t.t.director().keyReleased(k);
        g.t.frame();
    };
    EXPECT_FALSE(Shown(h.focusFrame)) << "no focus until an arrow is pressed";
    key(keys::kRight);
    ASSERT_TRUE(Shown(h.focusFrame));
    EXPECT_EQ(h.focusIndex, 0);
    EXPECT_EQ(h.focusFrame->getPosition(), h.stockSprite->getPosition());
    key(keys::kRight);
    EXPECT_EQ(h.focusIndex, 1);
    EXPECT_EQ(h.focusFrame->getPosition(), h.discardPile.back()->getPosition());
    key(keys::kLeft);
    key(keys::kLeft);  // round to the last hand card
    EXPECT_EQ(h.focusIndex, 11);
    EXPECT_EQ(h.focusFrame->getPosition(), h.player.playerHand.back()->getPosition());

    key(keys::Letter('h'));
    EXPECT_EQ(h.hintsUsedInMatch, 1);
    key(keys::Letter('o'));
    EXPECT_EQ(h.gameState, table_state::kOptionsOpen);
    EXPECT_FALSE(Shown(h.focusFrame));
    key(keys::kRight);  // the panel takes no arrows
    EXPECT_EQ(h.focusIndex, 11);
    key(keys::Letter('o'));
    EXPECT_EQ(h.gameState, table_state::kUpCardOffer);

    key(keys::Letter('p'));
    EXPECT_TRUE(h.humanUpcardDecided);
    ASSERT_TRUE(g.humanToPlay());
    // The stock, then Space: a card is drawn.
    h.focusIndex = -1;
    key(keys::kRight);
    key(keys::kSpace);
    EXPECT_EQ(h.player.playerHand.size(), 11u);
    ASSERT_TRUE(g.still());
    // To the King of diamonds, then Enter: it is thrown.
    Card* king = g.t.card("13D");
    const long at = h.player.playerHand.indexOf(king);
    ASSERT_GE(at, 0);
    while (h.focusIndex != at + 2)
        key(keys::kRight);
    EXPECT_EQ(h.focusFrame->getPosition(), king->getPosition());
    key(keys::kReturn);
    EXPECT_EQ(h.player.playerHand.size(), 10u);
    EXPECT_EQ(h.discardPile.back(), king);
    EXPECT_TRUE(h.discardPending);
}

TEST(Keyboard, LettersPressOnlyTheButtonsThatAreShown) {
    Guided g(false);
    HelloWorld& h = g.h();
    auto key = [&](int k) {
        g.t.t.director().keyReleased(k);
        g.t.frame();
    };
    g.t.frame();
    key(keys::Letter('k'));  // no deal yet: nothing to knock
    key(keys::Letter('p'));
    EXPECT_EQ(h.gameState, table_state::kStartScreen);
    ASSERT_TRUE(g.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"}));
    ASSERT_TRUE(g.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
    g.t.frame();
    key(keys::Letter('c'));  // no Continue during the offer
    EXPECT_EQ(h.gameState, table_state::kUpCardOffer);
    key(keys::Letter('p'));
    ASSERT_TRUE(
        g.until([&] { return h.gameState == table_state::kLayingOff && Shown(h.continueButton); },
                "knock"));
    ASSERT_TRUE(g.still());
    key(keys::Letter('k'));
    key(keys::Letter('g'));
    EXPECT_EQ(h.gameState, table_state::kLayingOff);
    key(keys::Letter('c'));
    EXPECT_EQ(h.gameState, table_state::kDealScored);
    ASSERT_TRUE(g.until([&] { return Shown(h.continueButton); }, "the score"));
    // Without a focus, Enter presses the one button shown.
    g.t.t.director().keyReleased(keys::kReturn);
    EXPECT_EQ(h.gameState, table_state::kShuffle) << "the next deal";
}
