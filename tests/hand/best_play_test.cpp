// The best arrangement, the hand's status and the card laid down when closing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/action.h"
#include "hand/player.h"
#include "tests/hand/hand_fixture.h"

using hand_test::CardBox;
using hand_test::Deal;
using hand_test::Names;

namespace {

std::string Closing(const Player& player) {
    const Card* card = player.GetCardCloseGame();
    return card ? card->name : "-";
}

TEST(HandStatus, DeadwoodKnockGinAndClosingCard) {
    struct Case {
        const char* hand;
        int deadwood;
        bool knock, gin, bigGin, canClose;
        const char* closing;  // "-" for none
    };
    const Case cases[] = {
        // Ten cards, all melded.
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 12H", 0, true, true, false, true, "-"},
        // Eleven cards, all melded: big gin, nothing to lay down.
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 12H 13H", 0, true, false, true, true, "-"},
        // Eleven cards, ten melded: gin, the eleventh card is laid down.
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 12H 7S", 7, true, true, false, true, "7S"},
        // Eleven cards with K and 9 unmelded: 19 - 10 = 9 after laying the king down.
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 13S 9C", 19, true, false, false, true, "13S"},
        // Ten cards with the same deadwood 19: all of it counts.
        {"5C 5D 5H 5S 9H 10H 11H 12H 13S 9C", 19, false, false, false, false, "13S"},
        // 10D, KC and QS unmelded: the king by rank, not the first card worth 10.
        {"10D 12S 13C 1C 2C 3C 4C 6D 6H 6S 6C", 30, false, false, false, false, "13C"},
        {"10D 12S 13C 1C 2C 3C 6D 6H 6S 6C", 30, false, false, false, false, "13C"},
        // Equal ranks: the first in working-copy order is laid down; 20 - 10 knocks.
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 13D 13S", 20, true, false, false, true, "13D"},
        // An empty hand has nothing to count.
        {"", 0, true, false, false, true, "-"},
    };
    CardBox box;
    for (const Case& c : cases) {
        Player player;
        Deal(player, box.Hand(c.hand));
        EXPECT_EQ(player.GetDeadwood(), c.deadwood) << c.hand;
        EXPECT_EQ(player.Knock(), c.knock) << c.hand;
        EXPECT_EQ(player.Gin(), c.gin) << c.hand;
        EXPECT_EQ(player.BigGin(), c.bigGin) << c.hand;
        EXPECT_EQ(player.CanClose(), c.canClose) << c.hand;
        EXPECT_EQ(Closing(player), c.closing) << c.hand;
    }
}

// Hands for which the search by groups misses the least deadwood.
TEST(LeastDeadwood, TheSetOfFirstSecondAndFourthCardIsAdded) {
    CardBox box;
    Player player;
    // Gin: 2S 3S 4S, 4D 4H 4C and the four sevens.
    Deal(player, box.Hand("2S 3S 4D 4H 4S 4C 7C 7D 7H 7S"));
    EXPECT_EQ(player.GetDeadwood(), 0);
    EXPECT_TRUE(player.Gin());
    EXPECT_TRUE(player.CanClose());
    // The search by groups alone reaches 5 at best; the corrected arrangement is
    // the last entry of plays and names the appended set.
    int searched = 1000;
    for (std::size_t i = 0; i + 1 < player.plays.size(); ++i)
        searched = std::min(searched, player.plays[i].deadwood);
    EXPECT_EQ(searched, 5);
    EXPECT_EQ(player.bestPlay, &player.plays.back());
    EXPECT_EQ(Names(player.groups.back()), "4D 4H 4C");
    std::vector<std::string> melds;
    for (int32_t m : player.bestPlay->meldIndices)
        melds.push_back(Names(player.groups.at(static_cast<std::size_t>(m))));
    EXPECT_EQ(melds, (std::vector<std::string>{"2S 3S 4S", "7C 7D 7H 7S", "4D 4H 4C"}));
    EXPECT_EQ(player.bestPlay->meldIndices.back(), static_cast<int32_t>(player.groups.size() - 1));
    EXPECT_EQ(player.bestPlay->meldedCards, 10);
    EXPECT_EQ(player.bestPlay->deadwoodCards, 0);
}

TEST(LeastDeadwood, AGreedyMissIsFound) {
    CardBox box;
    Player player;
    // Three aces, four eights, four jacks: the greedy extension never takes the
    // four eights together with the four jacks and the aces.
    const std::vector<Card*> hand = box.Hand("1C 1H 1S 8C 8D 8H 8S 11C 11D 11H 11S");
    Deal(player, hand);
    const std::size_t generated = player.groups.size();
    EXPECT_EQ(player.GetDeadwood(), 0);
    EXPECT_TRUE(player.BigGin());
    EXPECT_FALSE(player.Gin());
    EXPECT_TRUE(player.CanClose());
    EXPECT_EQ(player.GetCardCloseGame(), nullptr);
    int searched = 1000;
    for (std::size_t i = 0; i + 1 < player.plays.size(); ++i)
        searched = std::min(searched, player.plays[i].deadwood);
    EXPECT_GT(searched, 0);
    EXPECT_EQ(player.bestPlay, &player.plays.back());
    // Only generated groups are used: nothing was appended to them.
    for (int32_t m : player.bestPlay->meldIndices)
        EXPECT_LT(static_cast<std::size_t>(m), generated);
    EXPECT_EQ(player.bestPlay->meldIndices, (std::vector<int32_t>{0, 5, 15}));
}

// With eleven cards the card laid down does not count, so the arrangement to
// close with may not be the one of least deadwood.
TEST(ClosingArrangement, TheLayDownDecides) {
    CardBox box;
    Player player;
    // Least deadwood 2 (1C 2C 3C; 2D 2H 2S; 10D 11D 12D; 1S 1H left), yet laying
    // down 3C leaves four twos, three aces and 10D 11D 12D: gin.
    Deal(player, box.Hand("2D 3C 2H 11D 1C 2C 10D 1S 2S 1H 12D"));
    EXPECT_EQ(player.GetDeadwood(), 2);
    EXPECT_EQ(player.bestPlay->meldedCards, 9);
    EXPECT_TRUE(player.Gin());
    EXPECT_TRUE(player.Knock());
    EXPECT_TRUE(player.CanClose());
    EXPECT_FALSE(player.BigGin());
    EXPECT_EQ(Closing(player), "3C");
    // The deadwood positions still follow bestPlay: 1S and 1H.
    EXPECT_EQ(player.GetListIndexOfDeadwoodCards(), (std::vector<int32_t>{1, 2}));

    // Least deadwood 15 leaves 4D as the highest card (15 - 4 = 11); melding the
    // fours instead frees 5C, and 15 - 5 = 10 knocks.
    Deal(player, box.Hand("1S 4D 1H 4S 3H 2S 1C 3C 5C 2D 4C"));
    EXPECT_EQ(player.GetDeadwood(), 15);
    EXPECT_TRUE(player.Knock());
    EXPECT_TRUE(player.CanClose());
    EXPECT_FALSE(player.Gin());
    EXPECT_EQ(Closing(player), "5C");

    // The same ten cards after laying 5C down: the ten-card rules, deadwood 10.
    Deal(player, box.Hand("1S 4D 1H 4S 3H 2S 1C 3C 2D 4C"));
    EXPECT_EQ(player.GetDeadwood(), 10);
    EXPECT_TRUE(player.Knock());
}

// The table sorts a hand by suit after the analysis (playerHandAux follows) and
// asks for the closing card when the player knocks.
TEST(ClosingArrangement, TheClosingCardStaysLooseAfterASortBySuit) {
    CardBox box;
    Player player;
    // 4C and 13C loose; laying the king down leaves 4.
    Deal(player, box.Hand("13C 1S 2S 3S 5D 6D 7D 9H 10H 11H 4C"));
    ASSERT_EQ(Closing(player), "13C");
    player.SortBySuit();
    ASSERT_EQ(Names(player.playerHandAux), "4C 13C 5D 6D 7D 9H 10H 11H 1S 2S 3S");
    EXPECT_EQ(Closing(player), "13C");
    EXPECT_EQ(player.DeadwoodAfterLayDown(), 4);
    std::vector<std::string> loose;
    for (int32_t p : player.GetListIndexOfDeadwoodCards())
        loose.push_back(player.playerHandAux.at(static_cast<std::size_t>(p))->name);
    EXPECT_EQ(loose, (std::vector<std::string>{"4C", "13C"}));
}

TEST(BestPlay, TiesKeepTheFirstArrangement) {
    CardBox box;
    Player player;
    // The run 3C 4C 5C and the set of fours both leave 8.
    Deal(player, box.Hand("4D 3C 4H 5C 4C"));
    ASSERT_EQ(player.plays.size(), 4u);
    EXPECT_EQ(player.plays[0].deadwood, 8);
    EXPECT_EQ(player.plays[2].deadwood, 8);
    EXPECT_EQ(player.bestPlay, &player.plays[0]);
    EXPECT_EQ(Names(player.groups.at(0)), "3C 4C 5C");
}

TEST(BestPlay, SetBestPlayTakesOnlyStrictlyLess) {
    CardBox box;
    Player player;
    Deal(player, box.Hand("4S 5S 6S 7S 1D"));
    player.FindPlays();  // refills plays and resets bestPlay to the hand without melds
    EXPECT_TRUE(player.bestPlay->meldIndices.empty());
    EXPECT_EQ(player.bestPlay->deadwood, player.pointsHand);
    ASSERT_EQ(player.plays.size(), 5u);
    const int32_t deadwood[] = {3, 3, 2, 2, 5};
    for (std::size_t i = 0; i < 5; ++i)
        player.plays[i].deadwood = deadwood[i];
    player.SetBestPlay();
    EXPECT_EQ(player.bestPlay, &player.plays[2]);
}

TEST(Player, StartsEmptyAndNamed) {
    Player player;
    EXPECT_EQ(player.name, "Jugador");
    EXPECT_EQ(player.totalPoints, 0);
    EXPECT_EQ(player.roundPoints, 0);
    EXPECT_EQ(player.pointsHand, 0);
    ASSERT_NE(player.bestPlay, nullptr);
    EXPECT_TRUE(player.bestPlay->meldIndices.empty());
    EXPECT_EQ(player.GetDeadwood(), 0);
    EXPECT_TRUE(player.playerHand.empty());
    EXPECT_TRUE(player.groups.empty());
    EXPECT_TRUE(player.plays.empty());
    EXPECT_EQ(player.GetCardCloseGame(), nullptr);
}

TEST(Player, InitAndResetRound) {
    CardBox box;
    Player player;
    Deal(player, box.Hand("1C 2C 3C 9D 12H"));
    player.totalPoints = 57;
    player.roundPoints = 12;
    player.Init("Cpu", 1, 2, 3);
    EXPECT_EQ(player.name, "Cpu");
    EXPECT_EQ(player.totalPoints, 0);
    EXPECT_EQ(player.roundPoints, 0);
    EXPECT_TRUE(player.bestPlay->meldIndices.empty());
    EXPECT_EQ(player.GetDeadwood(), player.pointsHand);
    EXPECT_EQ(player.GetDeadwood(), 25);

    Deal(player, box.Hand("1C 2C 3C 9D 12H"));
    player.totalPoints = 57;
    player.roundPoints = 12;
    player.ResetRound();
    EXPECT_EQ(player.totalPoints, 57);
    EXPECT_EQ(player.name, "Cpu");
    EXPECT_EQ(player.roundPoints, 0);
    EXPECT_EQ(player.pointsHand, 0);
    EXPECT_EQ(player.GetDeadwood(), 0);
    EXPECT_TRUE(player.bestPlay->meldIndices.empty());
    EXPECT_TRUE(player.playerHand.empty());
    EXPECT_TRUE(player.playerHandAux.empty());
    EXPECT_TRUE(player.groups.empty());
    EXPECT_TRUE(player.plays.empty());
}

TEST(Player, WorkingCopyIsStablyRankSorted) {
    CardBox box;
    Player player;
    Deal(player, box.Hand("9H 2S 13C 2D 52J 1H 2C"));
    EXPECT_EQ(Names(player.playerHandAux), "1H 2S 2D 2C 9H 13C 52J");
    EXPECT_EQ(Names(player.playerHand), "9H 2S 13C 2D 52J 1H 2C");
    EXPECT_EQ(player.CalculateHandPoints(), 1 + 2 + 2 + 2 + 9 + 10 + 10);
}

TEST(Player, GetCardAtIndexIsChecked) {
    CardBox box;
    Player player;
    Deal(player, box.Hand("9H 2S"));
    EXPECT_EQ(player.GetCardAtIndex(1), box["2S"]);
    EXPECT_THROW(player.GetCardAtIndex(2), std::out_of_range);
    EXPECT_THROW(player.GetCardAtIndex(-1), std::out_of_range);
}

TEST(Player, IsAnimatingWhileACardFlipsOrMoves) {
    CardBox box;
    Player player;
    EXPECT_FALSE(player.isAnimating());
    Deal(player, box.Hand("9H 2S 5C"));
    EXPECT_FALSE(player.isAnimating());
    box["2S"]->isFlipping = true;
    EXPECT_TRUE(player.isAnimating());
    box["2S"]->isFlipping = false;
    box["5C"]->runAction(engine::MoveTo::create(1.0f, engine::Vec2(10, 10)).get());
    EXPECT_TRUE(player.isAnimating());
    box["5C"]->stopAllActions();
    EXPECT_FALSE(player.isAnimating());
}

}  // namespace
