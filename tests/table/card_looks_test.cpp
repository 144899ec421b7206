// The four-colour deck and the large cards: the pictures each card shows, the
// hand row's size and room, and the choices kept in the store.
#include "engine/store.h"
#include "engine/texture.h"
#include "tests/table/guided_table.h"

// Its own namespace: the suite builds several test files as one unit.
namespace card_looks_test {

using table_testing::Guided;
using table_testing::Names;
using table_testing::Shown;

namespace {

const Names kCpu = {"2C", "2D", "8C", "9C", "9D", "9H", "13S", "11H", "6D", "4S"};
const Names kHuman = {"1H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C"};
const Names kStock = {"5H", "1S", "3H", "8D", "8H"};

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(CardLooks, TheFourColourDeckSwapsEveryFaceInBothDesignsAndBack) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    struct Case {
        bool four, alternative;
        const char* clubs;  // the picture the human's Jack of clubs shows
    };
    const Case cases[] = {
        {true, false, "four/C11.png"},
        {true, true, "four/res/c11.png"},
        {false, true, "res/c11.png"},
        {false, false, "C11.png"},
    };
    Card* jack = g.t.card("11C");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clubs);
        h.SetFourColourCards(c.four);
        h.SetAlternativeCards(c.alternative);
        EXPECT_EQ(h.fourColourCards, c.four);
        ASSERT_NE(jack->getTexture(), nullptr);
        EXPECT_TRUE(EndsWith(jack->getTexture()->path(), c.clubs)) << jack->getTexture()->path();
        // The computer's cards stay face down whatever the colours.
        for (const Card* k : h.cpu.playerHand)
            EXPECT_EQ(k->getTexture(), c.alternative ? k->alternativeBackTexture : k->backTexture);
    }
    // The up-card on the pile turns with the rest.
    h.SetFourColourCards(true);
    EXPECT_TRUE(EndsWith(h.discardPile.back()->getTexture()->path(), "four/H10.png"));
}

TEST(CardLooks, LargeCardsMakeABiggerRowThatHoldsElevenAndMore) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    const float normalHeight = h.player.playerHand[0]->getBoundingBox().size.height;
    h.SetLargeCards(true);
    g.t.tap(h.discardPile.back());  // eleven cards
    ASSERT_TRUE(g.still());
    g.t.frame();
    ASSERT_EQ(h.player.playerHand.size(), 11u);
    const engine::Rect stock = h.stockSprite->getBoundingBox();
    for (const Card* c : h.player.playerHand) {
        const engine::Rect b = c->getBoundingBox();
        EXPECT_GT(b.size.height, normalHeight * 1.1f) << c->name;
        EXPECT_GE(b.minX(), 100.0f) << c->name << " is clear of the avatars";
        EXPECT_LE(b.maxX(), 1136.0f) << c->name << " is inside the table";
        EXPECT_LT(b.maxY(), stock.minY()) << c->name << " is below the piles";
    }
    // Each card keeps a strip nobody covers, so that a tap finds it.
    for (std::size_t i = 0; i + 1 < h.player.playerHand.size(); ++i)
        EXPECT_GE(h.player.playerHand[i + 1]->getBoundingBox().minX() -
                      h.player.playerHand[i]->getBoundingBox().minX(),
                  60.0f);
    // The drawn mark sits above the large card, under the piles.
    ASSERT_TRUE(Shown(h.drawnMark));
    EXPECT_LT(h.drawnMark->getBoundingBox().maxY(), stock.minY());
    // A hand grown past eleven by lay-offs still fits.
    for (const char* name : {"8D", "8H"})
        h.player.playerHand.pushBack(g.t.card(name));
    h.SortHandPlayer();
    ASSERT_TRUE(g.still());
    g.t.frame();
    EXPECT_LE(h.player.playerHand.back()->getBoundingBox().maxX(), 1136.0f);
    // Off again: the cards come back to their size.
    h.SetLargeCards(false);
    g.t.frame();
    EXPECT_FLOAT_EQ(h.player.playerHand[0]->getBoundingBox().size.height, normalHeight);
}

TEST(CardLooks, BothChoicesAreStoredAndAnOlderSettingsFileStillLoads) {
    {
        Guided g;
        HelloWorld& h = g.h();
        EXPECT_FALSE(h.fourColourCards) << "an older file has neither key";
        EXPECT_FALSE(h.largeCards);
        g.t.frame();
        g.t.tap(h.optionsButton);
        g.t.tap(h.moreButton);
        ASSERT_TRUE(Shown(h.fourColourCheckBox));
        ASSERT_TRUE(Shown(h.largeCardsCheckBox));
        g.t.tap(h.fourColourCheckBox);
        g.t.tap(h.largeCardsCheckBox);
        EXPECT_TRUE(h.fourColourCards);
        EXPECT_TRUE(h.largeCards);
        g.t.tap(h.backButton);
        engine::Store& s = g.t.t.engine().store();
        EXPECT_TRUE(s.getBoolForKey("fourColourCards", false));
        EXPECT_TRUE(s.getBoolForKey("largeCards", false));
        // Built again, the table starts with them.
        g.t.table.reset();
        ASSERT_TRUE(g.t.build());
        EXPECT_TRUE(g.h().fourColourCards);
        EXPECT_TRUE(g.h().largeCards);
        EXPECT_TRUE(EndsWith(g.t.card("3D")->frontTexture->path(), "four/D3.png"));
    }
}

}  // namespace card_looks_test
