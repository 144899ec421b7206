// Shuffling and dealing, clearing a deal and a match, the hands' layout.
#include <string>

#include "engine/label.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "tests/table/table_fixture.h"

using engine::Vec2;
using table_testing::Table;

namespace {

// Goes through the whole deck, so cards in the hands, the stock and the pile all count. The flag
// is asked as well as the actions: a card marked as flipping is not still even with no action
// running on it.
bool allStill(HelloWorld& h) {
    for (Card* c : h.deck.cards)
        if (c->getNumberOfRunningActions() > 0 || c->isFlipping) return false;
    return true;
}

TEST(Deal, ShuffleThenTheHumansCardsSortedThenTheComputersThenTheUpCard) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.frame();
    t.tap(h.newGameButton);
    // The tap only sets the state. The shuffle begins in the next frame, which is why the checks
    // on the label and the sound come after it.
    EXPECT_EQ(h.gameState, table_state::kShuffle);
    t.frame();
    EXPECT_EQ(h.gameState, table_state::kDeal);
    EXPECT_EQ(h.statusLabel->getString(), "Shuffling");
    EXPECT_TRUE(h.statusLabel->isVisible());
    ASSERT_FALSE(t.t.backend().sounds().empty());
    EXPECT_TRUE(t.t.backend().sounds().back().path.ends_with("CardsShuffle.wav"));
    // The shuffle takes 2.8 seconds; nothing is dealt meanwhile.
    t.run(2.7f);
    EXPECT_TRUE(h.player.playerHand.empty());
    // CheckAnimations is true while cards move, the opposite sense of allStill above.
    EXPECT_TRUE(h.CheckAnimations());
    ASSERT_TRUE(t.runUntil([&] { return !h.player.playerHand.empty(); }, 1));
    // The human's ten arrive after one move, already in their sorted slots.
    EXPECT_EQ(h.player.playerHand.size(), 10u);
    // Checked at the moment the human's hand fills, before more time runs, so it proves the order
    // of the two hands.
    EXPECT_TRUE(h.cpu.playerHand.empty());
    t.run(1.0f);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(h.player.playerHand[i]->getPosition(), h.HumanSlot(static_cast<int>(i))) << i;
        EXPECT_EQ(h.player.playerHand[i]->getTexture(), h.player.playerHand[i]->frontTexture);
    }
    // Melds first, then the rest by rank.
    const std::size_t melded = static_cast<std::size_t>(h.player.bestPlay->meldedCards);
    // Each step compares a card with the one before it, so the loop starts one past the first
    // unmelded card. With 3 melded cards the first pair is 3 and 4; with 9 or 10 melded there is
    // no pair and nothing is compared.
    for (std::size_t i = melded + 1; i < 10; ++i)
        EXPECT_LE(h.player.playerHand[i - 1]->rank, h.player.playerHand[i]->rank) << i;
    ASSERT_TRUE(t.runUntil([&] { return h.cpu.playerHand.size() == 10; }, 1));
    t.run(1.0f);
    // The computer's cards wait 10 points left of their slots, face down.
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(h.cpu.playerHand[i]->getPosition(), h.CpuDealingSlot(static_cast<int>(i)));
        EXPECT_EQ(h.cpu.playerHand[i]->getTexture(), h.cpu.playerHand[i]->backTexture);
    }
    ASSERT_TRUE(t.runUntil([&] { return h.gameState == table_state::kUpCardOffer; }, 1));
    EXPECT_EQ(h.discardPile.size(), 1u);
    // Two hands of 10 and the up-card take 21 of the 52 cards, which leaves 31.
    EXPECT_EQ(h.stock.size(), 31u);
    EXPECT_EQ(h.statusLabel->getString(), "Playing");
    EXPECT_EQ(h.turn, 0);  // the human starts the first deal
    // The deal takes the deck from index 0 upwards, so indexes 0 to 20 are out and 21 is the next
    // card to draw.
    EXPECT_EQ(h.stock.front(), h.deck.cards[21]);
    t.run(1.0f);
    EXPECT_EQ(h.discardPile[0]->getPosition(), Vec2(387, 305));
    EXPECT_EQ(h.discardPile[0]->getTexture(), h.discardPile[0]->frontTexture);
}

TEST(Deal, SlotsOfBothHands) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    // Written out because the steps are uneven: 81 points, but 82 into slots 4 and 8. The
    // computer's row below has an even step of 75. There are eleven slots because a hand holds
    // eleven cards between a draw and a discard.
    const float human[] = {222, 303, 384, 465, 547, 628, 709, 790, 872, 953, 1034};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(h.HumanSlot(i), Vec2(human[i], 97)) << i;
        EXPECT_EQ(h.CpuSlot(i), Vec2(static_cast<float>(222 + 75 * i), 543)) << i;
        EXPECT_EQ(h.CpuDealingSlot(i), Vec2(static_cast<float>(212 + 75 * i), 543)) << i;
    }
}

TEST(Deal, AHandGrownByLayOffsStaysOnTheTable) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    // The hands are filled straight from the deck, with 14 and 13 cards, both more than the eleven
    // slots. The index ranges do not overlap, so no card is in both.
    for (int i = 0; i < 14; ++i)
        h.cpu.playerHand.pushBack(h.deck.cards[static_cast<std::size_t>(i)]);
    for (int i = 14; i < 27; ++i)
        h.player.playerHand.pushBack(h.deck.cards[static_cast<std::size_t>(i)]);
    // The best plays come before the sorts because a sorted hand puts its melds first.
    h.cpu.FindBestPlay();
    h.player.FindBestPlay();
    h.SortHandCpu();
    h.SortHandPlayer();
    t.run(1.0f);
    EXPECT_EQ(h.cpu.playerHand[0]->getPosition(), h.CpuSlot(0));
    // The last of 14 cards takes the place of the eleventh slot, so the row keeps its width and
    // the cards move closer: 13 gaps share the 750 points from 222 to 972.
    EXPECT_EQ(h.cpu.playerHand.back()->getPosition(), h.CpuSlot(10));
    EXPECT_EQ(h.player.playerHand.back()->getPosition(), h.HumanSlot(10));
    for (std::size_t i = 1; i < h.cpu.playerHand.size(); ++i)
        EXPECT_GT(h.cpu.playerHand[i]->getPositionX(), h.cpu.playerHand[i - 1]->getPositionX());
}

TEST(Deal, TheComputerStartsWhenTheHumanDidNotLastTime) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    // Set before the new game is tapped, since the deal takes its first turn from it.
    h.humanStarts = false;
    t.frame();
    t.tap(h.newGameButton);
    ASSERT_TRUE(t.runUntil([&] { return h.gameState == table_state::kUpCardOffer; }));
    EXPECT_EQ(h.turn, 1);
}

// Before a deal the start screen shows no deadwood, and with a match in play a
// line under Resume says whose the points by the avatars are.
TEST(Deal, TheStartScreenNamesTheMatchInPlayAndShowsNoDeadwoodBeforeADeal) {
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "a match in play" : "a first start");
        Table t;
        if (stored) {
            // The match has to be in the store before the table is built, or the start screen
            // would find nothing to resume.
            table_testing::StoreAMatchInPlay(t.t.engine().store());
        }
        ASSERT_TRUE(t.build());
        HelloWorld& h = *t.table;
        t.frame();
        ASSERT_NE(h.matchInPlayLabel, nullptr);
        EXPECT_EQ(h.resumeButton->isVisible(), stored);
        EXPECT_EQ(h.matchInPlayLabel->isVisible(), stored);
        if (stored) {
            EXPECT_EQ(h.matchInPlayLabel->getString(),
                      "Resume carries on the match in play: you 35, the computer 20");
            EXPECT_EQ(h.pointsLabelPlayer->getString(), "35");
            // The y axis points up, so "under" means that the label's top edge is lower than the
            // button's bottom edge.
            EXPECT_LT(h.matchInPlayLabel->getBoundingBox().maxY(),
                      h.resumeButton->getBoundingBox().minY())
                << "under Resume";
        }
        EXPECT_EQ(h.deadwoodLabelPlayer->getString(), "");
        EXPECT_EQ(h.deadwoodLabelCpu->getString(), "");
        // The options panel hides the line with the start buttons, and it comes back.
        t.tap(h.optionsButton);
        t.frame();
        EXPECT_FALSE(h.matchInPlayLabel->isVisible());
        t.tap(h.backButton);
        t.frame();
        // On a first start this also proves that closing the options does not show a line that was
        // hidden before.
        EXPECT_EQ(h.matchInPlayLabel->isVisible(), stored);

        // The cast to the base class gives both arms of the conditional one pointer type.
        t.tap(stored ? h.resumeButton : static_cast<engine::Node*>(h.newGameButton));
        EXPECT_FALSE(h.matchInPlayLabel->isVisible());
        ASSERT_TRUE(t.runUntil([&] { return h.gameState == table_state::kDeal; }));
        EXPECT_EQ(h.deadwoodLabelPlayer->getString(), "") << "shuffling";
        ASSERT_TRUE(t.runUntil([&] { return h.gameState == table_state::kUpCardOffer; }));
        EXPECT_EQ(h.deadwoodLabelPlayer->getString(), std::to_string(h.player.GetDeadwood()));
        // The computer's count stays hidden behind a question mark while the human's own is shown.
        EXPECT_EQ(h.deadwoodLabelCpu->getString(), "?");
        EXPECT_FALSE(h.matchInPlayLabel->isVisible());
    }
}

TEST(Deal, ResetRoundClearsTheDealAndStoresTheMatch) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.dealNewMatch();
    h.player.totalPoints = 42;
    h.roundsPlayerWon = 3;
    // Given a card first, so that the null check after the reset proves it was cleared.
    h.closingCard = h.discardPile.back();
    h.ResetRound();
    EXPECT_TRUE(h.player.playerHand.empty());
    EXPECT_TRUE(h.cpu.playerHand.empty());
    EXPECT_TRUE(h.stock.empty());
    EXPECT_TRUE(h.discardPile.empty());
    EXPECT_EQ(h.closingCard, nullptr);
    EXPECT_EQ(h.deck.nextCardIndex, 0);
    EXPECT_EQ(h.deadwoodLabelCpu->getString(), "") << "no deadwood before the next deal";
    EXPECT_EQ(h.deadwoodLabelPlayer->getString(), "");
    EXPECT_EQ(h.player.totalPoints, 42);
    // No time runs after the reset, so the cards must be placed and turned face down at once, not
    // by an animation.
    for (Card* c : h.deck.cards) {
        EXPECT_EQ(c->getPosition(), Vec2(200, 305));
        EXPECT_EQ(c->getTexture(), c->backTexture);
    }
    // A second store reads what was saved, so values held only in the table's memory would not
    // pass.
    engine::Store fresh(t.t.backend());  // what is on disk now
    EXPECT_EQ(fresh.getIntegerForKey("totalPointsPlayer", 0), 42);
    EXPECT_EQ(fresh.getIntegerForKey("roundsPlayerWon", 0), 3);
}

TEST(Deal, ResetGameOverZeroesTheMatchButNotTheMatchesWon) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    h.player.totalPoints = 80;
    h.cpu.totalPoints = 60;
    h.roundsCpuWon = 2;
    h.totalWinMatchesCpu = 7;
    h.finalScorePlayer = 300;
    h.ResetGameOver();
    EXPECT_EQ(h.player.totalPoints, 0);
    EXPECT_EQ(h.cpu.totalPoints, 0);
    EXPECT_EQ(h.roundsCpuWon, 0);
    EXPECT_EQ(h.finalScorePlayer, 0);
    EXPECT_EQ(h.totalWinMatchesCpu, 7);
    EXPECT_EQ(h.pointsLabelPlayer->getString(), "0");
    engine::Store fresh(t.t.backend());
    // The default of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(fresh.getIntegerForKey("totalPointsCpu", -1), 0);
    EXPECT_EQ(fresh.getIntegerForKey("roundsCpuWon", -1), 0);
}

TEST(Deal, ACardStillMovingWhenTheShuffleStartsKeepsItsMove) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    Card* card = h.deck.cards[5];
    card->runAction(engine::MoveTo::create(5.0f, {900, 100}));
    h.ShowShuffleAnimation();
    // Still exactly one action: the shuffle neither stopped the card's own move nor added another
    // to it.
    EXPECT_EQ(card->getNumberOfRunningActions(), 1);
    t.run(5.0f);
    EXPECT_EQ(card->getPosition(), Vec2(900, 100));
    // A neighbour that was at rest went through the shuffle and is back at the deck's place.
    EXPECT_EQ(h.deck.cards[4]->getPosition(), Vec2(200, 305));
    EXPECT_TRUE(allStill(h));
}

TEST(Deal, ReorderDrawCardsLayersHandsAndPile) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.dealNewMatch();
    // The deal leaves only the up-card on the pile; a second card gives an index above 0 to check.
    h.discardPile.push_back(h.stock.front());
    h.ReorderDrawCards();
    // A layer is a base plus the card's index: 400 for the human's hand, 300 for the computer's,
    // 200 for the pile. Index 3 in the human's hand gives 403, so later cards lie over earlier
    // ones and the groups do not mix.
    EXPECT_EQ(h.player.playerHand[3]->getLocalZOrder(), 403);
    EXPECT_EQ(h.discardPile[1]->getLocalZOrder(), 201);
    EXPECT_EQ(h.cpu.playerHand[0]->getLocalZOrder(), 300);
}

}  // namespace
