// Jokers at every level: never thrown, no knowledge record, no near-meld or
// triangle, and no lookup that reaches for one leaves the 4 x 13 table.
#include <gtest/gtest.h>

#include "tests/ai/ai_test_support.h"

using ai_test::NameOf;
using ai_test::Table;

namespace {

TEST(Jokers, AreNeverThrownAtAnyLevel) {
    struct Case {
        const char* hand;
        const char* discard[5];  // levels 0 to 4
    };
    const Case cases[] = {
        // The joker is worth 10 and counts towards the five ten-point cards of
        // style 't', but is never the card thrown.
        {"52J 2C 5D 9H 11S 13C 4S 6H 8C 10D 12H", {"13C", "13C", "13C", "10D", "13C"}},
        {"52J 53J 2C 3C 4C 7D 8D 9D 11H 12S 5H", {"12S", "12S", "12S", "12S", "12S"}},
        {"53J 13S 13D 13H 2C 3C 4C 6D 7D 8D 9S", {"9S", "9S", "9S", "9S", "9S"}},
        // 13S melds with both jokers; the Nines are what is left.
        {"52J 53J 13S 2C 3C 4C 6D 7D 8D 9S 9H", {"9S", "9S", "9S", "9S", "9S"}},
        // Everything but the joker melded: nothing to throw, and the hand closes.
        {"52J 1C 2C 3C 4D 5D 6D 7H 8H 9H 10H", {"-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        for (int level = 0; level < 5; ++level) {
            Table t;
            t.cpu.SetAILevel(level);
            t.Deal(c.hand);
            std::vector<Card*> pile = t.L("1S 53J");
            if (std::string(c.hand).find("53J") != std::string::npos) pile.pop_back();
            Card* discard = t.cpu.ThrowCard(pile, 0);
            EXPECT_EQ(NameOf(discard), c.discard[level]) << "level " << level << " / " << c.hand;
            if (!discard) {
                EXPECT_TRUE(t.cpu.CanClose()) << c.hand;
            }
        }
    }
}

TEST(Jokers, CountAsMeldedWhenPlayingForGin) {
    // Nine melded in three sets and two jokers the search leaves loose: playing
    // for gin the computer does not knock, but it has nothing it may throw, so
    // it closes with what the hand allows.
    const char* hand = "52J 53J 11C 11D 11H 12C 12D 12H 13C 13D 13H";
    for (int level : {3, 4}) {
        Table t;
        t.cpu.SetAILevel(level);
        t.Deal(hand);
        ASSERT_EQ(t.cpu.bestPlay->meldedCards, 9);
        EXPECT_EQ(t.cpu.ThrowCard({}, 0), nullptr) << "level " << level;
        ASSERT_EQ(level == 3 ? t.cpu.veryHardAI.GetBehavvior() : t.cpu.extremeAI.GetBehavvior(),
                  'g');
        EXPECT_FALSE(t.cpu.Gin());
        EXPECT_TRUE(t.cpu.CpuCanClose()) << "level " << level;
        // One real card loose: the ordinary rule of the style, no knock.
        t.Deal("52J 53J 11C 11D 11H 12C 12D 12H 13C 13D 2S");
        EXPECT_NE(t.cpu.ThrowCard({}, 0), nullptr);
        ASSERT_TRUE(t.cpu.CanClose());
        EXPECT_FALSE(t.cpu.CpuCanClose()) << "level " << level;
    }
}

TEST(Jokers, OnOfferAreJudgedByEachLevelsDrawRule) {
    struct Case {
        const char* hand;
        const char* top;
        bool take[5];
    };
    const Case cases[] = {
        // A lone joker fits no group and is worth 10: no level takes it.
        {"1C 1D 1H 4S 5S 6S 7D 8D 9D 3H", "52J", {false, false, false, false, false}},
        // Holding one joker, the other sits one rank from it in suit "J": the
        // two hardest levels' group test, which looks at every card of a group,
        // takes it.
        {"53J 1C 1D 1H 4S 5S 6S 7D 8D 3H", "52J", {false, false, false, true, true}},
        // A joker's pair with 5D makes 6D extend a group at every level.
        {"52J 5D 1C 9S 12H", "6D", {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        for (int level = 0; level < 5; ++level) {
            Table t;
            t.cpu.SetAILevel(level);
            t.Deal(c.hand);
            std::vector<Card*> pile = t.L(std::string("2S ") + c.top);
            EXPECT_EQ(t.cpu.IsValidCard(pile.back(), pile), c.take[level])
                << "level " << level << " / " << c.hand << " / " << c.top;
        }
    }
}

TEST(Jokers, LeaveTheKnowledgeTableAsIfTheyWereNotThere) {
    for (int level : {2, 3, 4}) {
        Table with;
        Table without;
        with.cpu.SetAILevel(level);
        without.cpu.SetAILevel(level);
        with.Know("5H 6H 52J 9C 11S", "53J 2D", "");
        without.Know("5H 6H 9C 11S", "2D", "");
        for (int s = 0; s < 4; ++s) {
            for (int r = 0; r < 13; ++r) {
                const CardInfo& a = with.cpu.cardInfo[s][r];
                const CardInfo& b = without.cpu.cardInfo[s][r];
                EXPECT_EQ(a.probability, b.probability) << a.name << " level " << level;
                EXPECT_EQ(a.groupSize, b.groupSize) << a.name << " level " << level;
                EXPECT_EQ(a.groupIndices.size(), b.groupIndices.size()) << a.name;
            }
        }
        // 9C pairs with the joker in the candidate list, yet its record is loose.
        EXPECT_EQ(with.Record("9C").groupSize, 0);
        EXPECT_TRUE(with.Record("9C").groupIndices.empty());
    }
    Table t;
    t.cpu.SetAILevel(3);
    t.Know("5H 6H 9C 11S", "2D", "52J 53J");  // taken jokers are skipped as well
    EXPECT_EQ(t.Record("2D").probability, 0.0f);
    EXPECT_EQ(t.Record("13S").probability, 1.0f / 52.0f);
}

TEST(Jokers, HaveNoRecordAndNoNeighbours) {
    Table t;
    EXPECT_EQ(ai::RecordOf(t.cpu.cardInfo, t.C("52J")), nullptr);
    EXPECT_EQ(ai::RecordOf(t.cpu.cardInfo, t.C("53J")), nullptr);
    EXPECT_EQ(ai::NeighbourOf(t.cpu.cardInfo, t.C("52J"), -1), nullptr);
    EXPECT_EQ(ai::NeighbourOf(t.cpu.cardInfo, t.C("1S"), -1), nullptr);
    EXPECT_EQ(ai::NeighbourOf(t.cpu.cardInfo, t.C("13S"), +1), nullptr);
    EXPECT_FALSE(t.cpu.extremeAI.ParCanCombine(t.C("52J"), t.C("53J"), t.cpu.cardInfo));
    EXPECT_FALSE(t.cpu.extremeAI.UsefulCardForPlayer(t.C("52J"), t.cpu.cardInfo, {}));
}

}  // namespace
