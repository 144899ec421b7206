// Card knowledge: the 4 x 13 table, near-melds, group sizes and triangles.
#include <gtest/gtest.h>

#include "tests/ai/ai_test_support.h"

using ai_test::NearMelds;
using ai_test::Table;

namespace {

TEST(CardKnowledge, NewTableKnowsEveryCardAsUnplacedAndLoose) {
    CpuPlayer cpu;
    const char* letters[] = {"C", "D", "H", "S"};
    for (int s = 0; s < 4; ++s) {
        for (int rank = 1; rank <= 13; ++rank) {
            const CardInfo& r = cpu.cardInfo[s][rank - 1];
            EXPECT_EQ(r.name, std::to_string(rank) + letters[s]);
            EXPECT_EQ(r.suit, letters[s]);
            EXPECT_EQ(r.rank, rank);
            EXPECT_EQ(r.probability, 1.0f / 52.0f);
            EXPECT_EQ(r.groupSize, 0);
            EXPECT_TRUE(r.groupIndices.empty());
        }
    }
}

TEST(CardKnowledge, NearMeldsAreSameSuitTwoApartOutsideAnyGroupInHandOrder) {
    struct Case {
        const char* hand;
        const char* nearMelds;
    };
    const Case cases[] = {
        {"", ""},
        {"5H 7H 2C", "5H-7H"},
        {"5H 6H 7H 2C 9D", ""},          // 5H and 7H already share the run
        {"5H 7D 2C", ""},                // suits differ
        {"7C 5C 3C", "3C-5C 5C-7C"},     // i outer, j inner, over the rank order
        {"9C 7C 5C 7D", "5C-7C 7C-9C"},  // the pair 7C-7D does not hold 5C or 9C
        {"1H 3H 11S 13S", "1H-3H 11S-13S"},
        {"12H 1H 13D 2D", ""},       // no wrap from King to Ace
        {"5H 7H 52J 53J", "5H-7H"},  // jokers form no near-meld
    };
    for (const Case& c : cases) {
        Table t;
        t.Deal(c.hand);
        t.cpu.FindAlmostCombinations();
        EXPECT_EQ(NearMelds(t.cpu.almostCombinations), c.nearMelds) << c.hand;
    }
}

TEST(CardKnowledge, ProbabilitiesFollowPileTakenCardsAndHandByLevel) {
    struct Case {
        int level;
        const char* pile;
        const char* taken;
        const char* card;
        float probability;
    };
    const char* hand = "1C 5D 9H 13S";
    const Case cases[] = {
        {2, "2S 3S", "4S", "2S", 0.0f},
        {2, "2S 3S", "4S", "4S", 1.0f / 52.0f},  // level 2 does not remember taken cards
        {3, "2S 3S", "4S", "4S", -1.0f},
        {4, "2S 3S", "4S", "4S", -1.0f},
        {3, "2S 4S", "4S", "4S", -1.0f},  // taken wins over the pile
        {2, "2S 4S", "4S", "4S", 0.0f},
        {3, "2S", "", "5D", 1.0f},
        {3, "2S", "", "12D", 1.0f / 52.0f},
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(c.level);
        t.Know(hand, c.pile, c.taken);
        EXPECT_EQ(t.Record(c.card).probability, c.probability)
            << "level " << c.level << " card " << c.card;
    }
}

TEST(CardKnowledge, GroupSizeIsLargestGroupElseOnePossibleNearMeldElseZero) {
    struct Case {
        const char* hand;
        const char* pile;
        const char* card;
        int groupSize;
    };
    const Case cases[] = {
        {"2H 6C 9D 11S 13H", "", "2H", 0},     {"7C 7D 2H 10S 12D", "", "7C", 2},
        {"5C 5H 6H 7H 8H", "", "5H", 4},       {"5C 5H 6H 7H 8H", "", "5C", 2},
        {"10C 12C 2D 5S 8H", "", "10C", 1},     // JC unseen: the near-meld can be completed
        {"10C 12C 2D 5S 8H", "11C", "10C", 0},  // JC gone
        {"3C 5C 3D 3H 9S", "", "5C", 0},        // 3C sits in the set 3C 3D 3H
        {"3C 5C 3D 9S 11H", "", "5C", 1},       // 3C only in a pair
        {"1C 3C 3D 3H 9S", "", "1C", 0},        // the Three is the second card
        {"6C 8C 6D 6H 11S", "", "8C", 1},       // no Three, no set test
    };
    for (const Case& c : cases) {
        Table t;
        t.Know(c.hand, c.pile);
        EXPECT_EQ(t.Record(c.card).groupSize, c.groupSize) << c.hand << " / " << c.card;
    }
}

TEST(CardKnowledge, GroupIndicesNameEveryGroupHoldingTheCardInListOrder) {
    // Groups of 5C 5H 6H 7H 8H: 0 [5C 5H], 1 [5H 6H 7H], 2 and 3 [5H 6H 7H 8H],
    // 4 and 5 [6H 7H 8H], 6 [7H 8H].
    Table t;
    t.Know("5C 5H 6H 7H 8H");
    EXPECT_EQ(t.Record("5H").groupIndices, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t.Record("8H").groupIndices, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(t.Record("5C").groupIndices, (std::vector<int>{0}));
    EXPECT_TRUE(t.Record("9H").groupIndices.empty());
    // A second refresh starts from scratch rather than appending.
    t.cpu.SetCardInfo({});
    EXPECT_EQ(t.Record("5H").groupIndices, (std::vector<int>{0, 1, 2, 3}));
}

TEST(CardKnowledge, NearMeldIsImpossibleWhenItsMiddleCardIsWithTheHuman) {
    for (int level : {2, 3}) {
        Table t;
        t.cpu.SetAILevel(level);
        t.Know("5H 7H 2C 10S 12D", "", "6H");
        ASSERT_EQ(t.cpu.almostCombinations.size(), 1u);
        EXPECT_EQ(t.cpu.AlmostCombineIsPossible(t.cpu.almostCombinations[0]), level == 2);
    }
}

TEST(CardKnowledge, RankTrioIsAThreeCardSetOfTheBestArrangement) {
    struct Case {
        const char* hand;
        const char* card;
        bool trio;
    };
    const Case cases[] = {
        {"3C 3D 3H 9S", "3C", true},
        {"3C 4C 5C 9S", "3C", false},     // a run is not a set
        {"3C 3D 3H 3S 9S", "3C", false},  // the best arrangement lays all four
        {"3C 3D 9S 11H", "3C", false},    // a pair is not in the best arrangement
    };
    for (const Case& c : cases) {
        Table t;
        t.Deal(c.hand);
        EXPECT_EQ(t.cpu.CardIsInRankTrio(t.C(c.card)), c.trio) << c.hand;
    }
}

TEST(CardKnowledge, CardsInOneMeldCountsPairs) {
    Table t;
    t.Deal("7C 7D 8C 11S");
    EXPECT_TRUE(t.cpu.CardsInOneMeld(t.C("7C"), t.C("7D")));
    EXPECT_TRUE(t.cpu.CardsInOneMeld(t.C("7C"), t.C("8C")));
    EXPECT_FALSE(t.cpu.CardsInOneMeld(t.C("7D"), t.C("8C")));
    EXPECT_FALSE(t.cpu.CardsInOneMeld(t.C("7C"), t.C("11S")));
}

TEST(CardKnowledge, TriangleIsACardWithTwoLivePairsAndTheListOnlyGrows) {
    struct Case {
        const char* hand;
        const char* pile;
        size_t triangles;
    };
    const Case cases[] = {
        {"7C 7D 8D 2S 11H", "", 1},
        {"7C 7D 8D 2S 11H", "7H 7S", 0},  // 7C-7D can no longer be completed
        {"7C 7D 8D 2S 11H", "6D 9D", 0},  // nor 7D-8D
        {"7C 7D 7H 8D 2S", "", 0},        // 7D's largest group is a set
        {"7C 7D 8D 9D 2S", "", 0},        // 8D is in a run, not only a pair
        {"7C 52J 8C 2S 11H", "", 0},      // a joker is never a partner
    };
    for (const Case& c : cases) {
        Table t;
        t.Know(c.hand, c.pile);
        t.cpu.SetTriangleCards();
        ASSERT_EQ(t.cpu.triangleCards.size(), c.triangles) << c.hand << " / " << c.pile;
        if (c.triangles == 1) {
            EXPECT_EQ(t.cpu.triangleCards[0][0]->name, "7D");
            EXPECT_EQ(t.cpu.triangleCards[0][1]->name, "7C");
            EXPECT_EQ(t.cpu.triangleCards[0][2]->name, "8D");
        }
    }
    // Repeated searches and new deals keep every entry, repeats included.
    Table t;
    t.Know("7C 7D 8D 2S 11H");
    t.cpu.SetTriangleCards();
    t.cpu.SetTriangleCards();
    t.cpu.ResetAI();
    t.Know("1C 2D 9H 11S 13D");
    t.cpu.SetTriangleCards();
    EXPECT_EQ(t.cpu.triangleCards.size(), 2u);
}

TEST(CardKnowledge, ResetAIForgetsOnlyTheTakenCards) {
    Table t;
    t.cpu.SetAILevel(3);
    t.cpu.opponentTakenCards = t.L("4S 5S");
    t.cpu.triangleCards.push_back({t.C("7D"), t.C("7C"), t.C("8D")});
    t.cpu.veryHardAI.behavior = 4;
    t.cpu.ResetAI();
    EXPECT_TRUE(t.cpu.opponentTakenCards.empty());
    EXPECT_EQ(t.cpu.triangleCards.size(), 1u);
    EXPECT_EQ(t.cpu.veryHardAI.behavior, 4);
    EXPECT_EQ(t.cpu.aiLevel, 3);
}

}  // namespace

namespace {

TEST(CardKnowledge, TriangleListMatchesCardsByName) {
    ai_test::Cards cards;
    engine::RefPtr<Card> twin = Card::createWithoutPicture();
    twin->InitCardValues(7, "D");  // another object with the name 7D
    engine::RefPtr<Card> odd = Card::createWithoutPicture();
    odd->InitCardValues(3, "C");
    odd->name = "9H";  // a name that does not follow its rank and suit

    TriangleList list;
    EXPECT_FALSE(list.Holds(cards("7D")));
    list.push_back({cards("7D"), cards("7C"), cards("8D")});
    EXPECT_TRUE(list.Holds(twin.get()));
    EXPECT_TRUE(list.Holds(cards("8D")));
    EXPECT_FALSE(list.Holds(cards("8C")));
    EXPECT_FALSE(list.Holds(odd.get()));
    list.push_back({odd.get(), cards("2S"), cards("3S")});
    EXPECT_TRUE(list.Holds(cards("9H")));
    EXPECT_FALSE(list.Holds(cards("3C")));
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
