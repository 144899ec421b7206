// The floating message, the status text and the meld markers.
#include "engine/label.h"
#include "engine/sprite.h"
#include "tests/table/table_fixture.h"

using table_testing::Table;

namespace {

constexpr float kDt = 1.0f / 64;  // exact in binary, so 1.5 s is exactly 96 frames

TEST(Messages, FloatingMessageShowsForOneAndAHalfSecondsAndPacesTheTable) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    h.message.Start("Cpu pass", h.MessagePoint());
    EXPECT_TRUE(h.message.bubble->isVisible());
    EXPECT_EQ(h.message.label->getString(), "Cpu pass");
    EXPECT_EQ(h.message.bubble->getPosition(), engine::Vec2(568, layout::kMessageY));
    // CheckAnimations counts a running message as movement, so anything that waits for the table
    // to stand still also waits for the message to go.
    EXPECT_TRUE(h.CheckAnimations());
    // 1.5 s less one step is 95 frames, with the message still active; the single frame after it
    // is the 96th and must end it.
    t.run(1.5f - kDt, kDt);
    EXPECT_TRUE(h.message.Active());
    t.frame(kDt);
    EXPECT_FALSE(h.message.bubble->isVisible());
    EXPECT_FALSE(h.message.label->isVisible());
    EXPECT_FALSE(h.CheckAnimations());
}

TEST(Messages, ASecondMessageIsCutShortByTheFirstOnesEnd) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    h.message.Start("Knock", h.MessagePoint());
    t.run(1.0f, kDt);
    h.message.Start("Gin", h.MessagePoint());
    EXPECT_EQ(h.message.label->getString(), "Gin");
    // The first message began at 0 s and the second at 1.0 s, so this run reaches 1.5 s: the first
    // sequence ends and hides the label both share, although the second has a second left to run.
    t.run(0.5f, kDt);
    EXPECT_FALSE(h.message.label->isVisible());
    EXPECT_TRUE(h.message.Active());  // the second sequence still runs
}

TEST(Messages, StatusTextHoldsStillForOneSecond) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    h.InitTextMsg("DRAW GAME");
    EXPECT_TRUE(h.statusLabel->isVisible());
    EXPECT_TRUE(h.statusPanel->isVisible());
    EXPECT_EQ(h.statusLabel->getPosition(), engine::Vec2(568, 320));
    // The outer parentheses are needed: without them the preprocessor would split the braced
    // colour at its commas into extra macro arguments.
    EXPECT_EQ(h.statusLabel->getTextColor(), (engine::Color4B{255, 255, 0, 255}));
    EXPECT_EQ(h.statusLabel->getOutlineWidth(), 4);
    EXPECT_TRUE(h.statusLabel->hasSmoothGlyphs());
    // 63 frames of 1/64 s leave the text up; the 64th completes the second and hides it.
    t.run(1.0f - kDt, kDt);
    EXPECT_TRUE(h.CheckAnimations());
    t.frame(kDt);
    EXPECT_FALSE(h.statusLabel->isVisible());
    EXPECT_FALSE(h.statusPanel->isVisible());
    EXPECT_FALSE(h.CheckAnimations());
}

// Puts the named cards into the human's hand, analysed and laid out.
void giveHand(HelloWorld& h, const std::vector<std::string>& names) {
    // The cards are only looked up in the deck, not taken out of the lists that may hold them, so
    // the table is no real deal afterwards. A name that matches no card is skipped without a
    // failure.
    h.player.playerHand.clear();
    for (const std::string& n : names)
        for (Card* c : h.deck.cards)
            if (c->name == n) h.player.playerHand.pushBack(c);
    h.player.FindBestPlay();
    h.player.SortByMelds(true, false);
    // Positions come last because a card's slot follows from its index after sorting.
    for (std::size_t i = 0; i < h.player.playerHand.size(); ++i)
        h.player.playerHand[i]->setPosition(h.HumanSlot(static_cast<int>(i)));
}

int visibleMarkers(HelloWorld& h) {
    int n = 0;
    for (engine::Sprite* m : h.meldMarkers)
        n += m->isVisible();
    return n;
}

TEST(Markers, OneColourPerMeldOnTheirCardsCornersAndNowhereElse) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    // No deal is played here, so the state is set by hand to one in which markers are shown.
    h.gameState = table_state::kTurns;
    // Four melds: three sets and a run.
    giveHand(h, {"2C", "2D", "2H", "5C", "5D", "5H", "9S", "9D", "9H", "11S", "12S", "13S"});
    ASSERT_EQ(h.player.bestPlay->meldIndices.size(), 4u);
    h.ShowCircleMeldCards();
    EXPECT_EQ(visibleMarkers(h), 11);  // eleven markers for twelve melded cards
    const engine::Color3B green{0, 204, 0}, orange{204, 102, 0}, yellow{204, 204, 51};
    // Markers follow the melds card by card, so with melds of three the indices 0, 3, 6 and 9 are
    // the first card of each. The fourth meld reuses the third one's yellow.
    EXPECT_EQ(h.meldMarkers[0]->getColor(), green);
    EXPECT_EQ(h.meldMarkers[3]->getColor(), orange);
    EXPECT_EQ(h.meldMarkers[6]->getColor(), yellow);
    EXPECT_EQ(h.meldMarkers[9]->getColor(), yellow);
    const auto& first =
        h.player.groups[static_cast<std::size_t>(h.player.bestPlay->meldIndices[0])];
    const engine::Vec2 card = first[0]->getPosition();
    // The offsets come to about -46.3 in x and +56.1 in y from the card's position.
    EXPECT_FLOAT_EQ(h.meldMarkers[0]->getPositionX(), card.x + 125 / -2.7f);
    EXPECT_FLOAT_EQ(h.meldMarkers[0]->getPositionY(), card.y + 174 / 3.1f);

    // Fewer melds: the markers left over are hidden.
    giveHand(h, {"2C", "2D", "2H", "4S", "6D", "8H", "10C", "12D", "13H", "1S"});
    // Only the Twos meld now, so eight of the eleven markers shown before must go out.
    h.ShowCircleMeldCards();
    EXPECT_EQ(visibleMarkers(h), 3);
}

TEST(Markers, HiddenOutsideThePlayingStatesAndWithTheOptionOff) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    giveHand(h, {"2C", "2D", "2H", "5C", "5D", "5H", "9S", "9D", "9H", "1C"});
    // This list and the next one together cover the states 0 to 10, each once.
    for (int state : {0, 1, 2, 5, 7, 8, 9}) {
        h.gameState = state;
        h.ShowCircleMeldCards();
        EXPECT_EQ(visibleMarkers(h), 0) << state;
    }
    for (int state : {3, 4, 6, 10}) {
        h.gameState = state;
        h.ShowCircleMeldCards();
        EXPECT_EQ(visibleMarkers(h), 9) << state;
    }
    // The state is still 10, which has just shown nine markers, so only the option can account for
    // the zero.
    h.sortByMelds = false;
    h.ShowCircleMeldCards();
    EXPECT_EQ(visibleMarkers(h), 0);
}

}  // namespace
