// Keyboard play: the focus moved by the arrow keys over the stock, the pile
// and the hand, Enter or Space acting on it as a tap would, and the letters of
// the buttons.
#include <cmath>
#include <string>

#include "engine/store.h"
#include "table/keys.h"
#include "tests/table/guided_table.h"

// Its own namespace: the suite builds several test files as one unit.
namespace keyboard_test {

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
    EXPECT_EQ(h.focusIndex, 0);
    key(keys::kLeft);  // round within the piles' row
    EXPECT_EQ(h.focusIndex, 1);
    key(keys::kDown);  // to the hand, under the pile
    ASSERT_GE(h.focusIndex, 2);
    for (int i = 0; i < 20 && h.focusIndex != 2; ++i)
        key(keys::kLeft);
    ASSERT_EQ(h.focusIndex, 2);
    key(keys::kLeft);  // round within the hand's row, to its last card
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
    key(keys::kDown);  // from the stock to the hand
    for (int i = 0; i < 20 && h.focusIndex != at + 2; ++i)
        key(keys::kRight);
    ASSERT_EQ(h.focusIndex, at + 2);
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

// Up goes from the hand to the piles in one press: to the pile the human may act
// on, or the nearer one when both may be; Down goes back to the card Up left,
// or to the card nearest under the pile.
TEST(Keyboard, UpAndDownMoveBetweenTheHandAndThePiles) {
    struct Case {
        const char* moment;
        int fromCard;   // the hand card Up is pressed on
        int wantPiles;  // 0 the stock, 1 the discard pile
    };
    const Case cases[] = {
        {"offer", 9, 1},   // only the up-card may be taken
        {"offer", 0, 1},   // however far the card stands from it
        {"passed", 9, 0},  // the up-card both passed cannot be taken: the stock
        {"draw", 0, 0},    // both open: the stock is nearer the first card
        {"draw", 9, 1},    // and the pile nearer the last
    };
    for (const Case& c : cases) {
        const std::string moment = c.moment;
        SCOPED_TRACE(moment + ", from card " + std::to_string(c.fromCard));
        Guided g;
        HelloWorld& h = g.h();
        ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
        auto key = [&](int k) {
            g.t.t.director().keyReleased(k);
            g.t.frame();
        };
        if (moment != "offer") {
            key(keys::Letter('p'));  // the computer passes too
            ASSERT_TRUE(g.humanToPlay());
        }
        if (moment == "draw") {  // a whole turn, and the computer's: the pile opens
            g.t.tap(h.stockSprite);
            ASSERT_TRUE(g.still());
            g.tapCard("13D");
            ASSERT_TRUE(g.humanToPlay());
        }
        if (moment != "offer") {
            ASSERT_TRUE(Shown(h.stockHighlight));
            ASSERT_EQ(Shown(h.discardHighlight), moment == "draw");
        }
        h.focusIndex = 2 + c.fromCard;
        key(keys::kUp);
        EXPECT_EQ(h.focusIndex, c.wantPiles);
        ASSERT_TRUE(Shown(h.focusFrame));
        key(keys::kUp);
        EXPECT_EQ(h.focusIndex, c.wantPiles) << "Up on the piles stays there";
        key(keys::kDown);
        EXPECT_EQ(h.focusIndex, 2 + c.fromCard) << "back to the card Up left";
        key(keys::kDown);
        EXPECT_EQ(h.focusIndex, 2 + c.fromCard) << "Down in the hand stays there";
    }
    // Without a card to go back to, Down lands on the card nearest under the pile.
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    for (const int pile : {0, 1}) {
        h.focusIndex = pile;
        h.lastHandFocus = -1;
        g.t.t.director().keyReleased(keys::kDown);
        ASSERT_GE(h.focusIndex, 2);
        const engine::Node* over =
            pile == 0 ? static_cast<engine::Node*>(h.stockSprite) : h.discardPile.back();
        const float x = over->getPositionX();
        const float got = std::abs(h.player.playerHand[h.focusIndex - 2]->getPositionX() - x);
        for (Card* c : h.player.playerHand)
            EXPECT_LE(got, std::abs(c->getPositionX() - x)) << c->name;
    }
}

// Escape closes the options panel as O does, from either page; on the table
// it does nothing.
TEST(Keyboard, EscapeClosesTheOptionsPanel) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    auto key = [&](int k) {
        g.t.t.director().keyReleased(k);
        g.t.frame();
    };
    key(keys::kBack);
    EXPECT_EQ(h.gameState, table_state::kUpCardOffer);
    for (const bool secondPage : {false, true}) {
        SCOPED_TRACE(secondPage ? "the second page" : "the first page");
        key(keys::Letter('o'));
        ASSERT_EQ(h.gameState, table_state::kOptionsOpen);
        if (secondPage) {
            g.t.tap(h.moreButton);
            g.t.frame();
            ASSERT_TRUE(h.morePageShown);
        }
        key(keys::kBack);
        EXPECT_EQ(h.gameState, table_state::kUpCardOffer);
        EXPECT_FALSE(Shown(h.optionsPanel));
        EXPECT_FALSE(Shown(h.backButton));
    }
}

// On the start screen N starts a new match, and C (as Enter) carries on the
// match in play; R, the menu's key for the rules, does nothing here.
TEST(Keyboard, TheStartScreensKeysNeverEndTheMatchInPlayByMistake) {
    struct Case {
        int key;
        bool resumed;  // else a new match began, or (stay) nothing happened
        bool stay;
    };
    const Case cases[] = {
        {keys::Letter('c'), true, false}, {keys::kReturn, true, false},
        {keys::kSpace, true, false},      {keys::Letter('n'), false, false},
        {keys::Letter('r'), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        table_testing::Table t;
        table_testing::StoreAMatchInPlay(t.t.engine().store());
        ASSERT_TRUE(t.build());
        HelloWorld& h = *t.table;
        t.frame();
        ASSERT_TRUE(Shown(h.resumeButton));
        ASSERT_TRUE(Shown(h.newGameButton));
        t.t.director().keyReleased(c.key);
        t.frame();
        if (c.stay) {
            EXPECT_EQ(h.gameState, table_state::kStartScreen);
            EXPECT_TRUE(Shown(h.resumeButton));
        } else {
            EXPECT_NE(h.gameState, table_state::kStartScreen);
        }
        EXPECT_EQ(h.player.totalPoints, c.resumed || c.stay ? 35 : 0);
        EXPECT_EQ(h.cpu.totalPoints, c.resumed || c.stay ? 20 : 0);
    }
}

}  // namespace keyboard_test
