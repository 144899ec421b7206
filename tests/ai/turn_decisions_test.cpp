// The three questions of the computer's turn at each level: which strategy
// answers, the probe discard of the two hardest levels, the play style across
// levels and deals, the knowledge refresh and the two discard lines.
#include <gtest/gtest.h>

#include "tests/ai/ai_test_support.h"

using ai_test::NameOf;
using ai_test::Table;

namespace {

TEST(TurnDecisions, LevelStartsAtThreeAndOnlyZeroToFourAreAccepted) {
    Table t;
    EXPECT_EQ(t.cpu.aiLevel, 3);
    const std::pair<int, int> steps[] = {{0, 0}, {5, 0}, {-1, 0}, {4, 4}, {100, 4}, {2, 2}};
    for (auto [level, expected] : steps) {
        t.cpu.SetAILevel(level);
        EXPECT_EQ(t.cpu.aiLevel, expected) << "after SetAILevel(" << level << ")";
    }
}

TEST(TurnDecisions, EachLevelDiscardsByItsOwnStrategy) {
    struct Case {
        const char* hand;
        const char* pile;
        const char* discard[5];  // levels 0 to 4
    };
    const Case cases[] = {
        // Loose 2C 3H 9H 10C 11H 12D, near-melds 9H-11H and 11H-13H, dead kings,
        // five ten-point cards (so levels 3 and 4 play style 't').
        {"2C 3H 4S 5S 6S 9H 10C 11H 12D 13S 13H",
         "1D 7C 13C 13D",
         {"12D", "11H", "13S", "10C", "13S"}},
        // Only the scoring discard prefers the loose Ten to a near-meld card.
        {"1C 1D 1H 4S 5S 6S 7D 8D 9H 10C 11H", "2D 12S", {"11H", "11H", "11H", "11H", "10C"}},
    };
    for (const Case& c : cases) {
        for (int level = 0; level < 5; ++level) {
            Table t;
            t.cpu.SetAILevel(level);
            t.Deal(c.hand);
            EXPECT_EQ(NameOf(t.cpu.ThrowCard(t.L(c.pile), 0)), c.discard[level])
                << "level " << level << " / " << c.hand;
        }
    }
}

TEST(TurnDecisions, TheTwoHardestLevelsMarkTakenCardsBeforeTheStrategyRuns) {
    const char* hand = "2C 3C 4C 12C 12D 7H";
    // 12H is gone and 12S is with the human: only the two levels that remember
    // taken cards see that the pair of Queens can no longer grow.
    const char* expected[5] = {"7H", "7H", "7H", "12C", "12C"};
    for (int level = 0; level < 5; ++level) {
        Table t;
        t.cpu.SetAILevel(level);
        t.Deal(hand);
        t.cpu.opponentTakenCards = t.L("12S");
        EXPECT_EQ(NameOf(t.cpu.ThrowCard(t.L("12H"), 0)), expected[level]) << "level " << level;
    }
}

TEST(TurnDecisions, EachLevelDrawsByItsOwnStrategyAndTheProbeDiscard) {
    struct Case {
        const char* hand;
        const char* top;
        bool take[5];  // levels 0 to 4
    };
    const Case cases[] = {
        // Deadwood 3, the probe would throw 3H (3): a loose Two is cheap enough.
        {"1C 1D 1H 4S 5S 6S 7D 8D 9D 3H", "2C", {false, false, false, true, true}},
        {"1C 1D 1H 4S 5S 6S 7D 8D 9D 3H", "2H", {false, true, true, true, true}},
        {"1C 1D 1H 4S 5S 6S 7D 8D 9D 3H", "10D", {true, true, true, true, true}},
        {"1C 1D 1H 4S 5S 6S 7D 8D 9D 3H", "13S", {false, false, false, false, false}},
        // Gin in hand: the probe finds nothing to throw, so the two hardest
        // levels decline even a card that extends a run.
        {"1C 1D 1H 4S 5S 6S 7D 8D 9D 10D", "11D", {true, true, true, false, false}},
        // Deadwood 12, probe 8C (8): 5 + 12 - 8 = 9 is taken, 6 is not.
        {"1C 1D 1H 1S 7D 8D 9D 10D 4H 8C", "5C", {false, false, false, true, true}},
        {"1C 1D 1H 1S 7D 8D 9D 10D 4H 8C", "6C", {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (int level = 0; level < 5; ++level) {
            Table t;
            t.cpu.SetAILevel(level);
            t.Deal(c.hand);
            std::vector<Card*> pile = t.L(std::string("12S 2D ") + c.top);
            EXPECT_EQ(t.cpu.IsValidCard(pile.back(), pile), c.take[level])
                << "level " << level << " / " << c.hand << " / " << c.top;
        }
    }
}

TEST(TurnDecisions, PlayStylesPersistPerLevelAcrossDealsAndLevelChanges) {
    // Nine melded with 1S unplaced: a discard decision at levels 3 and 4 sets 'g'.
    const char* knockNotGin = "1C 1D 1H 4S 5S 6S 7D 8D 9D 2S 13C";
    const char* gin = "1C 1D 1H 4S 5S 6S 7D 8D 9D 10D 13C";
    Table t;
    t.Deal(knockNotGin);
    ASSERT_TRUE(t.cpu.CanClose());
    ASSERT_FALSE(t.cpu.Gin());

    t.cpu.SetAILevel(3);
    t.cpu.ThrowCard(t.L("12H"), 0);
    EXPECT_EQ(t.cpu.veryHardAI.GetBehavvior(), 'g');
    EXPECT_FALSE(t.cpu.CpuCanClose());  // playing for gin: no knock

    t.cpu.SetAILevel(2);
    EXPECT_TRUE(t.cpu.CpuCanClose());
    t.cpu.SetAILevel(4);
    EXPECT_TRUE(t.cpu.CpuCanClose());  // the level-3 style has no effect here
    t.cpu.ThrowCard(t.L("12H"), 0);
    EXPECT_EQ(t.cpu.extremeAI.GetBehavvior(), 'g');
    EXPECT_FALSE(t.cpu.CpuCanClose());

    t.cpu.ResetAI();  // a new deal
    t.cpu.SetAILevel(0);
    t.cpu.ThrowCard(t.L("12H"), 0);
    t.cpu.SetAILevel(3);
    t.Deal(knockNotGin);
    EXPECT_FALSE(t.cpu.CpuCanClose());
    t.Deal(gin);
    EXPECT_TRUE(t.cpu.CpuCanClose());  // gin still closes
}

TEST(TurnDecisions, TheDrawAtTheTopLevelFollowsTheTopLevelsStyle) {
    Table t;
    t.cpu.SetAILevel(4);
    t.Deal("1C 1D 1H 1S 4S 5S 6S 7S 9D 11H 13C");  // eight melded: 'l'
    t.cpu.ThrowCard({}, 0);
    ASSERT_EQ(t.cpu.extremeAI.GetBehavvior(), 'l');
    ASSERT_EQ(t.cpu.veryHardAI.GetBehavvior(), 'k');

    t.Deal("2C 5D 9H 11S 13C 3S 7H 8C 10D 12H");  // deadwood 74
    std::vector<Card*> pile = t.L("1D 4C");
    EXPECT_TRUE(t.cpu.IsValidCard(pile.back(), pile));  // 'l' takes any card below 5
    t.cpu.SetAILevel(3);
    EXPECT_FALSE(t.cpu.IsValidCard(pile.back(), pile));
}

TEST(TurnDecisions, EveryTopLevelDiscardAppendsTheHandsTriangles) {
    Table t;
    t.cpu.SetAILevel(4);
    t.Deal("7C 7D 8D 2S 11H 1C 4H 9S 12D 13H 3D");
    t.cpu.ThrowCard({}, 0);
    t.cpu.ThrowCard({}, 0);
    EXPECT_EQ(t.cpu.triangleCards.size(), 2u);
    t.cpu.SetAILevel(3);
    t.cpu.ThrowCard({}, 0);
    EXPECT_EQ(t.cpu.triangleCards.size(), 2u);  // only the top level searches
}

TEST(TurnDecisions, KnowledgeIsRebuiltOnlyByTheDiscardDecisionOfLevelsTwoToFour) {
    for (int level = 0; level < 5; ++level) {
        Table t;
        t.cpu.SetAILevel(level);
        t.Deal("2C 9D 9S 13H 5S 6C 7C 8C 11D 12S 3H");
        CardInfo& marker = t.cpu.cardInfo[0][0];
        marker.probability = 0.5f;
        std::vector<Card*> pile = t.L("1C 4D");
        t.cpu.IsValidCard(pile.back(), pile);
        EXPECT_EQ(marker.probability, 0.5f) << "draw, level " << level;
        t.cpu.ThrowCard(pile, 0);
        EXPECT_EQ(marker.probability, level >= 2 ? 0.0f : 0.5f) << "discard, level " << level;
    }
}

TEST(TurnDecisions, TheFirstStageLogsHandAndDiscardTheFallbackNothing) {
    struct Case {
        int level;
        const char* hand;
        const char* discard;
        bool logged;
    };
    const Case cases[] = {
        {0, "2C 9D 9S 13H 5S", "13H", true},
        {0, "2C 3C 4C 8H 8D 11S 12S", "12S", false},  // the fallback breaks a pair
        {3, "2C 9D 9S 13H 5S", "13H", true},
        {4, "2C 9D 9S 13H 5S", "13H", true},
        {4, "2C 3C 4C 9H 9D 9S", "-", false},  // nothing to throw
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(c.level);
        t.Deal(c.hand);
        EXPECT_EQ(NameOf(t.cpu.ThrowCard({}, 0)), c.discard) << c.hand;
        EXPECT_EQ(t.cpu.LastThrowByFirstStage(), c.logged) << c.hand;
        if (!c.logged) {
            EXPECT_TRUE(t.log.empty()) << c.hand;
            continue;
        }
        ASSERT_EQ(t.log.size(), 2u) << c.hand;
        std::string handLine = "Mano de la cpu : ";
        for (const Card* card : t.cpu.playerHandAux)
            handLine += card->name + " , ";
        EXPECT_EQ(t.log[0], handLine);
        EXPECT_EQ(t.log[1], std::string("Carta desechada : ") + c.discard + " ");
    }
}

TEST(TurnDecisions, TheLogLineListsTheHandInRankOrder) {
    Table t;
    t.cpu.SetAILevel(0);
    t.Deal("13H 9S 2C 5S 9D");
    t.cpu.ThrowCard({}, 0);
    ASSERT_EQ(t.log.size(), 2u);
    EXPECT_EQ(t.log[0], "Mano de la cpu : 2C , 5S , 9S , 9D , 13H , ");
}

}  // namespace
