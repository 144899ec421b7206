// The three orders of the hand on the table; every card is brought into place by
// exchanging two positions.
#include <gtest/gtest.h>

#include "hand/player.h"
#include "tests/hand/hand_fixture.h"

using hand_test::CardBox;
using hand_test::Deal;
using hand_test::Names;

namespace {

enum class Sort { Rank, Suit, Melds, MeldsThenRank, MeldsThenSuit, MeldsBothFlags };

std::string Sorted(CardBox& box, const char* hand, Sort sort) {
    Player player;
    Deal(player, box.Hand(hand));
    switch (sort) {
        case Sort::Rank:
            player.SortByRank();
            break;
        case Sort::Suit:
            player.SortBySuit();
            break;
        case Sort::Melds:
            player.SortByMelds(false, false);
            break;
        case Sort::MeldsThenRank:
            player.SortByMelds(true, false);
            break;
        case Sort::MeldsThenSuit:
            player.SortByMelds(false, true);
            break;
        case Sort::MeldsBothFlags:
            player.SortByMelds(true, true);
            break;
    }
    return Names(player.playerHand);
}

TEST(Sorting, ResultingDisplayOrders) {
    struct Case {
        const char* hand;
        Sort sort;
        const char* expected;
    };
    const Case cases[] = {
        // Equal ranks keep their display order: 2H stood before 2C.
        {"7S 2H 13C 2C 9H 1D 5S 12D 3H 10C", Sort::Rank, "1D 2H 2C 3H 5S 7S 9H 10C 12D 13C"},
        {"7S 2H 13C 2C 9H 1D 5S 12D 3H 10C", Sort::Suit, "2C 10C 13C 1D 12D 2H 3H 9H 5S 7S"},
        // A joker sorts between hearts and spades.
        {"5S 52J 3H 1C", Sort::Suit, "1C 3H 52J 5S"},
        // No melds, no flags: nothing moves.
        {"7S 2H 13C 9H 5D", Sort::Melds, "7S 2H 13C 9H 5D"},
        // All ten cards melded: the melds in the order of the arrangement (the
        // first to meld all ten starts from the run of hearts), each in group order.
        {"12H 5S 1C 9H 5D 3C 11H 5H 2C 10H", Sort::MeldsThenRank,
         "9H 10H 11H 12H 1C 2C 3C 5S 5D 5H"},
        // The exchanges leave the deadwood as 9H 5S 12D, not in display order.
        {"5S 9H 1C 2C 3C 12D", Sort::Melds, "1C 2C 3C 9H 5S 12D"},
        {"5S 9H 1C 2C 3C 12D", Sort::MeldsThenRank, "1C 2C 3C 5S 9H 12D"},
        // By suit, the loose cards go by suit and by rank within a suit, whatever
        // order the exchanges left them in (9H stood before 5H).
        {"5H 9H 1C 2C 3C 12D", Sort::MeldsThenSuit, "1C 2C 3C 12D 5H 9H"},
        {"13C 7C 5D 5H 5S 8C 3C 1C 9D 2D", Sort::MeldsThenSuit, "5D 5H 5S 1C 3C 7C 8C 13C 2D 9D"},
        {"5H 9H 1C 2C 3C 12D", Sort::MeldsThenRank, "1C 2C 3C 5H 9H 12D"},
        // The rank flag wins over the suit flag.
        {"5H 9H 1C 2C 3C 12D", Sort::MeldsBothFlags, "1C 2C 3C 5H 9H 12D"},
    };
    CardBox box;
    for (const Case& c : cases)
        EXPECT_EQ(Sorted(box, c.hand, c.sort), c.expected) << c.hand;
}

TEST(Sorting, SortOneListIsStableByRank) {
    CardBox box;
    Player player;
    std::vector<Card*> list = box.Hand("9S 4H 9C 1D 4S 9H");
    player.SortOneList(list);
    EXPECT_EQ(Names(list), "1D 4H 4S 9S 9C 9H");
}

TEST(Sorting, CardComparisons) {
    CardBox box;
    EXPECT_TRUE(CompareCards(box["1S"], box["2C"]));
    EXPECT_FALSE(CompareCards(box["2C"], box["2S"]));
    EXPECT_FALSE(CompareCards(box["13C"], box["1S"]));
    EXPECT_TRUE(CompareCardsBySuit(box["13C"], box["1D"]));
    EXPECT_TRUE(CompareCardsBySuit(box["13H"], box["52J"]));
    EXPECT_TRUE(CompareCardsBySuit(box["53J"], box["1S"]));
    EXPECT_FALSE(CompareCardsBySuit(box["1S"], box["13S"]));
}

TEST(Sorting, AHandChangedSinceTheAnalysisIsLeftAlone) {
    CardBox box;
    Player player;
    Deal(player, box.Hand("5S 9H 1C 2C 3C 12D"));
    // The table removed two melded cards without a new analysis: the melds name
    // cards that are gone, and nothing is read or written outside the hand.
    player.playerHand.eraseObject(box["2C"]);
    player.playerHand.eraseObject(box["3C"]);
    player.SortByMelds(true, false);
    EXPECT_EQ(Names(player.playerHand), "1C 9H 5S 12D");
}

}  // namespace
