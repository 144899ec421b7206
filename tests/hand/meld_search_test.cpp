// Candidate groups in generation order, arrangements in search order, and the
// small rules they are built from.
#include <gtest/gtest.h>

#include <stdexcept>

#include "hand/player.h"
#include "tests/hand/hand_fixture.h"

using hand_test::CardBox;
using hand_test::Deal;
using hand_test::Names;

namespace {

std::vector<std::string> GroupNames(const Player& player) {
    std::vector<std::string> out;
    for (const CardGroup& group : player.groups)
        out.push_back(Names(group));
    return out;
}

std::vector<std::vector<int32_t>> PlayMelds(const Player& player) {
    std::vector<std::vector<int32_t>> out;
    for (const PlayCards& play : player.plays)
        out.push_back(play.meldIndices);
    return out;
}

TEST(PairCards, FollowsTheRulesInOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool pairs;
    };
    const Case cases[] = {
        {"7C", "7C", false},                         // the same card
        {"52J", "52J", false},                       // a joker is still the same card
        {"52J", "9D", true},                         // a joker pairs with anything
        {"13S", "53J", true},  {"7C", "7H", true},   // equal ranks
        {"7C", "8C", true},                          // neighbours in one suit
        {"8C", "7C", true},    {"7C", "8D", false},  // neighbours in two suits
        {"7C", "9C", false},                         // two apart
        {"13C", "1C", false},                        // no wrap-around
    };
    CardBox box;
    Player player;
    for (const Case& c : cases)
        EXPECT_EQ(player.PairCards(box[c.a], box[c.b]), c.pairs) << c.a << " " << c.b;
}

TEST(RunCards, NeedsOneRankApartInOneSuit) {
    CardBox box;
    EXPECT_TRUE(RunCards(box["4H"], box["5H"]));
    EXPECT_TRUE(RunCards(box["5H"], box["4H"]));
    EXPECT_FALSE(RunCards(box["4H"], box["4H"]));
    EXPECT_FALSE(RunCards(box["4H"], box["5S"]));
    EXPECT_FALSE(RunCards(box["4H"], box["6H"]));
}

// Hands in display order with the groups, the arrangements and the index of the
// best arrangement in plays (-1: no arrangement beats the hand without melds).
TEST(MeldSearch, GroupsAndPlaysInGenerationAndSearchOrder) {
    struct Case {
        const char* hand;
        std::vector<std::string> groups;
        std::vector<std::vector<int32_t>> plays;
        int best;
        int deadwood;
    };
    const Case cases[] = {
        // Only 3H/4H and 4H/5H pair; the grown group appears twice, and the two
        // copies share cards, so there is no two-meld arrangement.
        {"2S 3H 4H 5H 6D 7C 9D 11S 12D 13C", {"3H 4H 5H", "3H 4H 5H", "4H 5H"}, {{0}, {1}}, 0, 54},
        // Three of a rank: [a, b, c] twice, then the pairs [a, c] and [b, c].
        {"7D 1S 7C 4D 7H 10H 13C", {"7D 7C 7H", "7D 7C 7H", "7D 7H", "7C 7H"}, {{0}, {1}}, 0, 25},
        // Four of a rank w x y z: [w, x, z] is never generated.
        {"4D 4H 4S 4C",
         {"4D 4H 4S", "4D 4H 4S 4C", "4D 4H 4S 4C", "4D 4S 4C", "4D 4S 4C", "4D 4C", "4H 4S 4C",
          "4H 4S 4C", "4H 4C", "4S 4C"},
         {{0}, {1}, {2}, {3}, {4}, {6}, {7}},
         1,
         0},
        // A single run of four: only single-meld arrangements, the last entry unused.
        {"6S 12D 4S 7S 5S",
         {"4S 5S 6S", "4S 5S 6S 7S", "4S 5S 6S 7S", "5S 6S 7S", "5S 6S 7S", "6S 7S"},
         {{0}, {1}, {2}, {3}, {4}},
         1,
         10},
        // Two disjoint melds: for each first meld, the second meld runs over all
        // indices, before and after it.
        {"7D 1C 7H 3C 2C 7S",
         {"1C 2C 3C", "1C 2C 3C", "2C 3C", "7D 7H 7S", "7D 7H 7S", "7D 7S", "7H 7S"},
         {{0, 3}, {0, 4}, {0}, {1, 3}, {1, 4}, {1}, {3, 0}, {3, 1}, {3}, {4, 0}, {4, 1}, {4}},
         0,
         0},
        // A run and a set that share 4C and leave the same deadwood: the first wins.
        {"3C 4C 4D 4H 5C",
         {"3C 4C 5C", "3C 4C 5C", "4C 4D 4H", "4C 4D 4H", "4C 4H", "4C 5C", "4D 4H"},
         {{0}, {1}, {2}, {3}},
         0,
         8},
        // Jokers pair with every card and come last: [X, 52J, 53J] twice and
        // [X, 53J] for each X, then the pair of jokers.
        {"53J 13S 2H 52J",
         {"2H 52J 53J", "2H 52J 53J", "2H 53J", "13S 52J 53J", "13S 52J 53J", "13S 53J", "52J 53J"},
         {{0}, {1}, {3}, {4}},
         2,
         2},
        // No pair at all.
        {"1C 3D 5H 7S 9C 11D 13H", {}, {}, -1, 45},
        // A single card and an empty hand form no group.
        {"9H", {}, {}, -1, 9},
        {"", {}, {}, -1, 0},
    };
    CardBox box;
    for (const Case& c : cases) {
        Player player;
        Deal(player, box.Hand(c.hand));
        EXPECT_EQ(GroupNames(player), c.groups) << c.hand;
        EXPECT_EQ(PlayMelds(player), c.plays) << c.hand;
        const PlayCards* best =
            c.best < 0 ? nullptr : &player.plays.at(static_cast<std::size_t>(c.best));
        if (best)
            EXPECT_EQ(player.bestPlay, best) << c.hand;
        else
            EXPECT_TRUE(player.bestPlay->meldIndices.empty()) << c.hand;
        EXPECT_EQ(player.GetDeadwood(), c.deadwood) << c.hand;
    }
}

TEST(MeldSearch, EveryArrangementCarriesItsCounts) {
    CardBox box;
    Player player;
    Deal(player, box.Hand("2S 3H 4H 5H 6D 7C 9D 11S 12D 13C"));
    EXPECT_EQ(player.pointsHand, 66);
    ASSERT_EQ(player.plays.size(), 2u);
    for (const PlayCards& play : player.plays) {
        EXPECT_EQ(play.meldedCards, 3);
        EXPECT_EQ(play.deadwoodCards, 7);
        EXPECT_EQ(play.deadwood, 54);
    }
}

TEST(MeldSearch, BothJokersMeldWithACardAndCountNothing) {
    CardBox box;
    Player player;
    Deal(player, box.Hand("2H 13S 52J 53J 5C"));
    const CardGroup& meld =
        player.groups.at(static_cast<std::size_t>(player.bestPlay->meldIndices.at(0)));
    EXPECT_EQ(Names(meld), "13S 52J 53J");
    EXPECT_EQ(player.GetDeadwood(), player.pointsHand - 30);
}

TEST(PlayCards, CalculateStatsCountsTheNamedMelds) {
    CardBox box;
    Player player;
    // The run 1C 2C 3C and the four sevens.
    Deal(player, box.Hand("1C 2C 3C 7C 7D 7H 7S 9D 11H 13S"));
    PlayCards play;
    play.meldIndices = {0, 4};
    ASSERT_EQ(Names(player.groups.at(0)), "1C 2C 3C");
    ASSERT_EQ(Names(player.groups.at(4)), "7C 7D 7H 7S");
    play.CalculateStats(player.groups, player.playerHandAux, player.pointsHand);
    EXPECT_EQ(play.meldedCards, 7);
    EXPECT_EQ(play.deadwoodCards, 3);
    EXPECT_EQ(play.deadwood, 29);
}

TEST(PlayCards, ResetCloneAndCanClose) {
    PlayCards play(17);
    EXPECT_TRUE(play.meldIndices.empty());
    EXPECT_EQ(play.deadwood, 17);
    EXPECT_FALSE(play.CanClose());
    play.meldIndices = {2, 5};
    play.meldedCards = 6;
    play.deadwoodCards = 4;
    play.deadwood = 10;
    EXPECT_TRUE(play.CanClose());

    PlayCards copy;
    copy.Clone(play);
    EXPECT_EQ(copy.meldIndices, play.meldIndices);
    EXPECT_EQ(copy.meldedCards, 6);
    EXPECT_EQ(copy.deadwoodCards, 4);
    EXPECT_EQ(copy.deadwood, 10);

    copy.Reset(3);
    EXPECT_TRUE(copy.meldIndices.empty());
    EXPECT_EQ(copy.meldedCards, 0);
    EXPECT_EQ(copy.deadwoodCards, 0);
    EXPECT_EQ(copy.deadwood, 3);
}

TEST(MeldSearch, DisjointnessComparesNames) {
    CardBox box;
    Player player;
    Deal(player, box.Hand("1C 2C 3C 3D 3H"));
    // groups: [1C 2C 3C] x2, [2C 3C], [3C 3D 3H] x2, [3C 3H], [3D 3H]
    ASSERT_EQ(Names(player.groups.at(3)), "3C 3D 3H");
    // Another card object with a name of the hand is the same card.
    engine::RefPtr<Card> twin = Card::createWithoutPicture();
    twin->InitCardValues(3, "C");
    const std::vector<Card*> withTwin = {twin.get()};
    const std::vector<Card*> apart = {box["9S"]};
    EXPECT_FALSE(player.CompleteDifferentLists(player.groups.at(0), withTwin));
    EXPECT_TRUE(player.CompleteDifferentLists(player.groups.at(0), apart));
    EXPECT_FALSE(player.MeldCanCombine(std::vector<int32_t>{0}, player.groups.at(3)));
    EXPECT_TRUE(player.MeldCanCombine(std::vector<int32_t>{}, player.groups.at(3)));
    EXPECT_TRUE(player.MeldCanCombine(std::vector<int32_t>{6}, apart));
}

TEST(MeldSearch, AnIndexOutsideGroupsEndsTheOperation) {
    CardBox box;
    Player player;
    Deal(player, box.Hand("4S 5S 6S 9D"));
    const std::size_t count = player.groups.size();
    EXPECT_NO_THROW(player.SetMove(Move{{0, static_cast<int32_t>(count - 1)}}));
    EXPECT_THROW(player.SetMove(Move{{0, static_cast<int32_t>(count)}}), std::out_of_range);
    EXPECT_THROW(player.SetMove(Move{{-1}}), std::out_of_range);
    EXPECT_THROW(player.MeldCanCombine(std::vector<int32_t>{99}, player.groups.at(0)),
                 std::out_of_range);

    PlayCards play(5);
    play.meldIndices = {0, 42};
    EXPECT_THROW(play.CalculateStats(player.groups, player.playerHandAux, player.pointsHand),
                 std::out_of_range);
    EXPECT_EQ(play.deadwood, 5);
    EXPECT_EQ(player.groups.size(), count);
}

}  // namespace
