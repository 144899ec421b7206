// The extreme strategy: keep-scores, the selection by score, triangles, the
// human's collected ranks, and the pair tests at both ends of a suit.
#include <gtest/gtest.h>

#include "tests/ai/ai_test_support.h"

using ai_test::NameOf;
using ai_test::Table;

namespace {

Card* Discard(Table& t, const char* pile = "") {
    return t.cpu.extremeAI.GetUnusefulCard(t.cpu.cardInfo, t.cpu.groups, t.cpu.playerHandAux,
                                           t.cpu.almostCombinations, t.L(pile), *t.cpu.bestPlay,
                                           t.cpu.opponentTakenCards, t.cpu.triangleCards);
}

int Score(Table& t, const char* card) {
    return t.cpu.extremeAI.GetScoreCard(t.C(card), t.cpu.groups, t.cpu.cardInfo, *t.cpu.bestPlay,
                                        t.cpu.opponentTakenCards, t.cpu.almostCombinations,
                                        t.cpu.triangleCards);
}

TEST(ExtremeStrategy, KeepScoresByGroupingTriangleAndTheHumansRanks) {
    struct Case {
        const char* hand;
        const char* pile;
        const char* taken;
        const char* card;
        int score;
    };
    const Case cases[] = {
        {"2C 6S 11H", "", "", "6S", 0},                 // loose
        {"10C 12C 2S 5H", "", "", "10C", 1},            // only in a live near-meld
        {"10C 12C 2S 5H", "10S", "10D 10H", "10C", 3},  // the human collects Tens
        {"8C 8D 2S 11H", "8H", "", "8C", 2},            // 8S can still come
        {"5H 6H 2C 11S", "", "", "5H", 4},              // 4H and 7H can come
        {"5H 6H 2C 11S", "4H", "", "5H", 2},
        {"5H 6H 2C 11S", "4H 7H", "", "5H", 0},  // the pair cannot grow
        {"1H 2H 9C 12S", "", "", "1H", 2},       // only 3H counts
        {"12S 13S 2C 5D", "", "", "13S", 2},     // only 11S counts
        {"4C 5C 6C 7C 7H 2S", "", "", "7H", 0},  // its partner is in a best meld
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(4);
        t.Know(c.hand, c.pile, c.taken);
        EXPECT_EQ(Score(t, c.card), c.score) << c.hand << " / " << c.card;
    }
}

TEST(ExtremeStrategy, ThrowsTheLowestScoreThenTheHigherRankThenTheEarlierCard) {
    struct Case {
        int behavior;
        const char* hand;
        const char* pile;
        const char* discard;
    };
    const Case cases[] = {
        {0, "2C 2D 6S 10H 12H", "2H", "6S"},    // scores 2 2 0 1 1
        {0, "2C 3C 4C 9H 12S", "", "12S"},      // 9H and 12S both 0
        {0, "2C 3C 4C 5S 6S 9H 9D", "", "9H"},  // all score 4: a Nine, the earlier one
        {3, "2C 3C 4C 10D 9S 5H", "", "-"},     // 't' weighs no Ten
        {3, "2C 3C 4C 10D 9S 5H 11D", "", "11D"},
        {4, "2C 3C 4C 10D 13S 5H", "", "10D"},  // 'l': highest value, lowest rank
        {0, "2C 3C 4C 9H 9D 9S", "", "-"},
        {0, "", "", "-"},
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(4);
        t.Know(c.hand, c.pile);
        t.cpu.extremeAI.behavior = c.behavior;
        EXPECT_EQ(NameOf(Discard(t, c.pile)), c.discard)
            << "style " << c.behavior << " / " << c.hand;
    }
}

TEST(ExtremeStrategy, ATriangleFromAnEarlierDealStillProtectsItsCards) {
    Table t;
    t.cpu.SetAILevel(4);
    t.Know("7D 8D 2C 3C 4S 5S 6S 11H 12H 13H");
    EXPECT_EQ(Score(t, "8D"), 4);
    EXPECT_EQ(NameOf(Discard(t)), "8D");  // all pairs score 4: the highest rank

    t.Know("7C 7D 8D 2S 11H");
    t.cpu.SetTriangleCards();
    ASSERT_EQ(t.cpu.triangleCards.size(), 1u);
    t.cpu.ResetAI();

    t.Know("7D 8D 2C 3C 4S 5S 6S 11H 12H 13H");
    EXPECT_EQ(Score(t, "8D"), 5);
    EXPECT_EQ(Score(t, "7D"), 5);
    EXPECT_EQ(NameOf(Discard(t)), "3C");
}

TEST(ExtremeStrategy, TheHumanCollectsARankWhenHeHoldsMoreOfItThanLieInThePile) {
    struct Case {
        const char* pile;
        const char* taken;
        bool collects;
    };
    const Case cases[] = {
        {"7D", "7C", false},  // one held, one gone
        {"7D", "7C 7S", true}, {"", "7C", true}, {"", "", false}, {"7C 7D", "7S", false},
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(4);
        t.Know("7H 2C 11S", c.pile, c.taken);
        EXPECT_EQ(t.cpu.extremeAI.UsefulCardForPlayer(t.C("7H"), t.cpu.cardInfo,
                                                      t.cpu.opponentTakenCards),
                  c.collects)
            << "pile " << c.pile << " / taken " << c.taken;
    }
}

TEST(ExtremeStrategy, APairOfOneRankCanCombineWhileAnotherCardOfItIsAvailable) {
    struct Case {
        const char* hand;
        const char* pile;
        const char* taken;
        bool canCombine;
    };
    const Case cases[] = {
        {"9C 9D 2S", "9H", "", true},     // 9S unplaced
        {"9C 9D 9H 2S", "9S", "", true},  // 9H held by the computer counts
        {"9C 9D 2S", "9H 9S", "", false},
        {"9C 9D 2S", "9H", "9S", false},  // known in the human's hand
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(4);
        t.Know(c.hand, c.pile, c.taken);
        EXPECT_EQ(t.cpu.extremeAI.ParCanCombine(t.C("9C"), t.C("9D"), t.cpu.cardInfo), c.canCombine)
            << c.hand << " / pile " << c.pile;
    }
}

// The hand analysis lists runs upwards, but the rules for pairs and runs also
// read a group listed downwards, and both ends of a suit. These cases build the
// candidate list by hand to show each direction.
TEST(ExtremeStrategy, PairEndsAreReadInTheirOwnSuitInBothDirections) {
    struct Case {
        const char* first;
        const char* second;
        const char* gone;  // cards given probability 0
        int completing;    // GetNumberOfCardsCanCombineInBestMeldOfCard
    };
    const Case cases[] = {
        {"7H", "8H", "", 2},   {"8H", "7H", "", 2},      {"7H", "8H", "6H", 1},
        {"8H", "7H", "9H", 1}, {"8H", "7H", "6H 9H", 0}, {"1H", "2H", "", 1},
        {"2H", "1H", "", 1},   {"1H", "2H", "3H", 0},    {"2H", "1H", "3H", 0},
        {"12S", "13S", "", 1}, {"13S", "12S", "", 1},    {"13S", "12S", "11S", 0},
        {"9C", "9D", "9H", 1}, {"9C", "9D", "9H 9S", 0},
    };
    ai_test::Cards cards;
    for (const Case& c : cases) {
        CpuPlayer cpu;
        CardInfoTable info = cpu.cardInfo;
        for (Card* card : cards.list(c.gone))
            ai::RecordOf(info, card)->probability = 0.0f;
        GroupList groups(1);
        groups[0].Add(cards(c.first), 0);
        groups[0].Add(cards(c.second), 1);
        ai::RecordOf(info, cards(c.first))->groupIndices = {0};
        ai::RecordOf(info, cards(c.first))->groupSize = 2;
        const ExtremeAI& s = cpu.extremeAI;
        Card* a = cards(c.first);
        Card* b = cards(c.second);
        SCOPED_TRACE(std::string(c.first) + " " + c.second + " gone " + c.gone);
        EXPECT_EQ(s.GetNumberOfCardsCanCombineInBestMeldOfCard(a, info, groups), c.completing);
        EXPECT_EQ(s.ParCanCombine(a, b, info), c.completing > 0);
        EXPECT_EQ(s.CardCannotMeld(a, info, groups), c.completing == 0);
    }
}

}  // namespace
