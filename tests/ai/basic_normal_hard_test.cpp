// The three easier strategies: the basic draw test and discards, the near-meld
// position rule of the easy level, and the pair and near-meld liveness of the
// normal level.
#include <gtest/gtest.h>

#include "tests/ai/ai_test_support.h"

using ai_test::NameOf;
using ai_test::Table;

namespace {

struct TakeCase {
    const char* hand;
    const char* top;
    bool take;
};

TEST(BasicStrategy, TakesACardThatExtendsAGroup) {
    const TakeCase cases[] = {
        {"7C 7S 2D 10H 12S", "7H", true},  // the pair 7C-7S by rank
        {"4H 5H 6H 1C 10S", "7H", true},   // one above the run
        {"4H 5H 6H 1C 10S", "3H", true},   // one below it
        {"4H 5H 6H 1C 10S", "8H", false},
        {"5H 6H 1C 10S 12D", "7H", true},   // a run-like pair is enough
        {"5D 6D 7D 1C 10S", "7H", false},   // suit differs
        {"5H 7H 1C 10S 12D", "6H", false},  // a near-meld is not a group
    };
    for (const TakeCase& c : cases) {
        Table t;
        t.Deal(c.hand);
        EXPECT_EQ(t.cpu.basicAI.IsValidCard(t.C(c.top), t.cpu.groups), c.take)
            << c.hand << " / " << c.top;
    }
}

TEST(NormalAndHardStrategies, AlsoTakeTheMiddleCardOfANearMeld) {
    const TakeCase cases[] = {
        {"5H 7H 1C 10S 12D", "6H", true},
        {"5H 7H 1C 10S 12D", "6D", false},
        {"1H 3H 10S 12D", "2H", true},
        {"7C 7S 2D 10H 12S", "7H", true},  // the group test still comes first
        {"5H 7H 1C 10S 12D", "8H", false},
    };
    for (const TakeCase& c : cases) {
        Table t;
        t.Deal(c.hand);
        t.cpu.FindAlmostCombinations();
        const auto& g = t.cpu.groups;
        const auto& m = t.cpu.almostCombinations;
        EXPECT_EQ(t.cpu.normalAI.IsValidCard(t.C(c.top), g, m), c.take) << c.hand << " / " << c.top;
        EXPECT_EQ(t.cpu.hardAI.IsValidCard(t.C(c.top), g, m), c.take) << c.hand << " / " << c.top;
    }
}

TEST(BasicStrategy, DiscardsTheHighestCardInNoGroupThenTheHighestOutsideTheMelds) {
    struct Case {
        const char* hand;
        const char* unuseful;  // GetUnusefulCard, "-" for none
        const char* fallback;  // ThrowCard
    };
    const Case cases[] = {
        {"2C 9D 9S 13H 5S", "13H", "13H"},
        // All in pairs or melds: none first; the fallback breaks the pair J-Q.
        {"2C 3C 4C 8H 8D 11S 12S", "-", "12S"},
        // A pair of kings outside the melds: the one earlier in display order.
        {"2C 3C 4C 13S 13D 9H 9D 9S", "-", "13S"},
        {"2C 3C 4C 13D 13S 9H 9D 9S", "-", "13D"},
        // No melds at all: the highest card of the whole hand.
        {"7C 7D 13S 13H 2C", "2C", "13S"},
        // Every card melded.
        {"2C 3C 4C 9H 9D 9S", "-", "-"},
    };
    for (const Case& c : cases) {
        Table t;
        t.Deal(c.hand);
        const auto& hand = t.cpu.playerHandAux;
        EXPECT_EQ(NameOf(t.cpu.basicAI.GetUnusefulCard(t.cpu.groups, hand)), c.unuseful) << c.hand;
        EXPECT_EQ(NameOf(t.cpu.basicAI.ThrowCard(t.cpu.bestPlay->meldIndices, hand, t.cpu.groups)),
                  c.fallback)
            << c.hand;
    }
}

TEST(BasicStrategy, AnEmptyCandidateListLeavesEveryCardUnuseful) {
    Table t;
    t.Deal("2C 6D 9H");
    EXPECT_TRUE(t.cpu.groups.empty());
    EXPECT_TRUE(t.cpu.basicAI.UnusefulCard(t.C("9H"), t.cpu.groups));
}

TEST(NormalStrategy, CardAlmostCombineReportsTheFirstNearMeldAndLeavesThePositionOtherwise) {
    Table t;
    t.Deal("9H 11H 13H 2C");
    t.cpu.FindAlmostCombinations();  // 9H-11H at 0, 11H-13H at 1
    int position = -7;
    EXPECT_TRUE(t.cpu.normalAI.CardAlmostCombine(t.C("11H"), t.cpu.almostCombinations, position));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(t.cpu.normalAI.CardAlmostCombine(t.C("13H"), t.cpu.almostCombinations, position));
    EXPECT_EQ(position, 1);
    position = -7;
    EXPECT_FALSE(t.cpu.normalAI.CardAlmostCombine(t.C("2C"), t.cpu.almostCombinations, position));
    EXPECT_EQ(position, -7);
}

TEST(NormalStrategy, PicksByThePositionOfNearMeldsThenByRank) {
    struct Case {
        const char* hand;
        const char* pick;
    };
    const Case cases[] = {
        // 2C has no near-meld, 9S's near-meld 9S-11S is at position 0: rank decides.
        {"2C 9S 11S 11D", "9S"},
        // 3H-5H and 3D-5D come first, so 9S-11S sits at position 2: 2C stays.
        {"2C 3H 3D 5H 5D 9S 11S 11D", "2C"},
        // 2S's near-meld 2S-4S at position 3 gives way to 9D, which has none.
        {"1C 1D 1H 2S 3C 3D 3H 4S 4H 9D", "9D"},
        // At position 1 it does not, although 9D is higher.
        {"1C 1D 2S 3C 3H 4S 4H 9D", "2S"},
        // Without near-melds the highest candidate wins.
        {"2C 6D 9H 11S", "11S"},
        // Every card grouped: none.
        {"2C 3C 4C 9H 9D", "-"},
    };
    for (const Case& c : cases) {
        Table t;
        t.Deal(c.hand);
        t.cpu.FindAlmostCombinations();
        Card* pick = t.cpu.normalAI.GetUnusefulCard(t.cpu.groups, t.cpu.playerHandAux,
                                                    t.cpu.almostCombinations, {});
        EXPECT_EQ(NameOf(pick), c.pick) << c.hand;
    }
}

TEST(HardStrategy, APairIsKeptOnlyWhileACompletingCardIsAvailable) {
    struct Case {
        const char* hand;
        const char* pile;
        const char* card;
        bool unuseful;
    };
    const Case cases[] = {
        {"8C 8D 2S 5H 11C", "8H", "8C", false},  // 8S still unseen
        {"8C 8D 2S 5H 11C", "8H 8S", "8C", true},
        {"8C 8D 2S 5H 11C", "8H 8S", "8D", true},
        {"1H 2H 9C 11S", "", "1H", false},
        {"1H 2H 9C 11S", "3H", "1H", true},  // nothing below an Ace
        {"12S 13S 2C 5D", "", "13S", false},
        {"12S 13S 2C 5D", "11S", "13S", true},  // nothing above a King
        {"5H 6H 2C 11D", "4H", "5H", false},    // 7H still unseen
        {"5H 6H 2C 11D", "4H 7H", "5H", true},
        {"4C 5C 6C 2D", "3C 7C", "5C", false},  // a meld always keeps its cards
        {"2D 6S 9H", "", "9H", true},
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(2);
        t.Know(c.hand, c.pile);
        EXPECT_EQ(t.cpu.hardAI.UnusefulCard(t.C(c.card), t.cpu.groups, t.cpu.cardInfo), c.unuseful)
            << c.hand << " / pile " << c.pile << " / " << c.card;
    }
}

TEST(HardStrategy, KeepsALooseCardWhoseNearMeldIsDeadUnlessItSitsAtPositionTwo) {
    struct Case {
        const char* hand;
        const char* pile;
        const char* pick;
    };
    const Case cases[] = {
        {"10C 12C 12D 2S 5H", "", "10C"},    // JC unseen: thrown like any loose card
        {"10C 12C 12D 2S 5H", "11C", "5H"},  // JC gone: 10C stays
        // 1D-3D and 1S-3S come first, so 10C-12C is at position 2 and 10C goes.
        {"1D 1S 3D 3S 10C 12C 12D", "11C", "10C"},
        // A dead pair makes its cards candidates: 8C first on equal rank.
        {"8C 8D 2S 5H", "8H 8S", "8C"},
        {"8C 8D 2S 5H", "8H", "5H"},
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(2);
        t.Know(c.hand, c.pile);
        Card* pick = t.cpu.hardAI.GetUnusefulCard(t.cpu.cardInfo, t.cpu.groups, t.cpu.playerHandAux,
                                                  t.cpu.almostCombinations, t.L(c.pile));
        EXPECT_EQ(NameOf(pick), c.pick) << c.hand << " / pile " << c.pile;
    }
}

}  // namespace
