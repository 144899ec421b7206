// The very hard strategy: play styles, the gin test, the draw test with its
// discount, and the discard by worthless cards.
#include <gtest/gtest.h>

#include "tests/ai/ai_test_support.h"

using ai_test::NameOf;
using ai_test::Table;

namespace {

TEST(VeryHardStrategy, StylesFollowTenPointCardsMeldedCardsAndThePile) {
    // One strategy object through a sequence of hands: the style carries over.
    struct Step {
        const char* hand;
        int pileCount;
        char style;
    };
    const Step steps[] = {
        {"10C 11D 12H 13S 10D 2C 3C 4C 5S 7H", 10, 't'},  // five ten-point cards
        {"10C 11D 12H 13S 2D 2C 3C 4C 5S 7H", 10, 'k'},   // four: 't' lapses
        // Eight melded wins over five ten-point cards.
        {"10C 11C 12C 13C 10D 11D 12D 13D 2S 5H", 10, 'l'},
        {"2C 3C 4C 7D 8H 9S 1H 5D 6S 12C", 10, 'l'},  // 'l' stays
        {"1C 1D 1H 4S 5S 6S 7D 8D 9D 13C", 26, 'g'},  // nine melded, 1S unplaced
        {"2C 3C 4C 7D 8H 9S 1H 5D 6S 12C", 26, 'g'},  // 'g' stays while nothing fires
        {"1C 1D 1H 4S 5S 6S 7D 8D 9D 13C", 28, 'k'},  // 24 cards outside the pile
        {"1C 1D 1H 4S 5S 6S 7D 8D 9D 13C", 26, 'g'},
        {"10C 11D 12H 13S 10D 2C 3C 4C 5S 7H", 26, 't'},  // 't' replaces 'g'
    };
    Table t;
    VeryHardAI strategy;
    EXPECT_EQ(strategy.GetBehavvior(), 'k');
    for (const Step& s : steps) {
        t.Know(s.hand);
        strategy.UpdateBehavior(*t.cpu.bestPlay, t.cpu.playerHandAux, t.cpu.cardInfo, t.cpu.groups,
                                s.pileCount, 0, 0);
        EXPECT_EQ(strategy.GetBehavvior(), s.style) << s.hand << " / pile " << s.pileCount;
    }
}

TEST(VeryHardStrategy, BehaviorLetters) {
    VeryHardAI strategy;
    const std::pair<int, char> letters[] = {{0, 'k'}, {1, 'g'}, {2, 'G'}, {3, 't'},
                                            {4, 'l'}, {5, 'k'}, {-1, 'k'}};
    for (auto [behavior, letter] : letters) {
        strategy.behavior = behavior;
        EXPECT_EQ(strategy.GetBehavvior(), letter) << behavior;
    }
}

TEST(VeryHardStrategy, GinIsPossibleWhileABestMeldCanGrowByAnUnplacedCard) {
    struct Case {
        const char* hand;
        const char* pile;
        const char* taken;
        bool possible;
    };
    const Case cases[] = {
        {"7C 7D 7H 2S 5D", "", "", true},
        {"7C 7D 7H 2S 5D", "7S", "", false},
        {"7C 7D 7H 2S 5D", "", "7S", false},   // known in the human's hand
        {"1C 1D 1H 1S 5D 9H", "", "", false},  // all four held by the computer
        {"1H 2H 3H 9S 12D", "", "", true},
        {"1H 2H 3H 9S 12D", "4H", "", false},  // nothing below an Ace
        {"11S 12S 13S 2D 5C", "10S", "", false},
        {"4C 5C 6C 9D", "3C", "", true},
        {"4C 5C 6C 9D", "3C 7C", "", false},
        {"2C 5D 9H", "", "", false},  // no best meld at all
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(3);
        t.Know(c.hand, c.pile, c.taken);
        EXPECT_EQ(t.cpu.veryHardAI.GinIsPossible(*t.cpu.bestPlay, t.cpu.cardInfo, t.cpu.groups),
                  c.possible)
            << c.hand << " / pile " << c.pile << " / taken " << c.taken;
    }
}

TEST(VeryHardStrategy, DrawTestTakesFittingCardsInEveryStyleElseJudgesByStyle) {
    struct Case {
        int behavior;
        const char* hand;
        const char* top;
        int deadwood;
        int discardValue;
        bool take;
    };
    const Case cases[] = {
        {0, "9C 9D 2S 5H 11C", "9H", 40, 0, true},
        {1, "9C 9D 2S 5H 11C", "9H", 40, 0, true},
        {3, "9C 9D 2S 5H 11C", "9H", 40, 0, true},
        {4, "9C 9D 2S 5H 11C", "9H", 40, 0, true},
        {1, "5H 7H 2S 11C", "6H", 40, 0, true},  // the near-meld's middle card
        {4, "2S 11C 13D", "4S", 40, 0, true},
        {4, "2S 11C 13D", "5S", 0, 0, false},
        {0, "2S 11C 13D", "5D", 12, 8, true},   // 5 + 12 - 8 = 9
        {0, "2S 11C 13D", "6D", 12, 8, false},  // 10
        {1, "2S 11C 13D", "3D", 9, 3, true},    // 3 < 6 and 3 < 4
        {1, "2S 11C 13D", "4D", 9, 3, false},
        {1, "2S 11C 13D", "3D", 5, 3, false},  // 3 is not below 2
        {3, "2S 11C 13D", "5D", 12, 8, true},  // 't' draws like the default
    };
    for (const Case& c : cases) {
        Table t;
        t.Deal(c.hand);
        t.cpu.FindAlmostCombinations();
        t.cpu.veryHardAI.behavior = c.behavior;
        EXPECT_EQ(
            t.cpu.veryHardAI.IsValidCard(t.C(c.top), t.cpu.bestPlay->meldIndices, t.cpu.groups,
                                         t.cpu.almostCombinations, c.deadwood, c.discardValue),
            c.take)
            << "style " << c.behavior << " / " << c.hand << " / " << c.top;
    }
}

TEST(VeryHardStrategy, DiscardsByStyleAmongCardsOutsideTheBestMelds) {
    struct Case {
        int behavior;
        const char* hand;
        const char* pile;
        const char* unuseful;  // GetUnusefulCard
        const char* fallback;  // ThrowCard
    };
    const Case cases[] = {
        // Two dead kings, both worthless: the earlier one in display order.
        {0, "2C 3C 4C 13D 13C 7H", "13H 13S", "13D", "13D"},
        {0, "2C 3C 4C 13C 13D 7H", "13H 13S", "13C", "13C"},
        // A live pair is kept; the fallback breaks it.
        {0, "5H 6H 9C 9D", "", "-", "9C"},
        // A near-meld card (groupSize 1) is worthless.
        {0, "10C 12C 2D 5S", "", "12C", "12C"},
        {0, "12C 12D 2H 5S", "", "5S", "12C"},
        // A card whose only partner sits in a best meld is worthless.
        {0, "4C 5C 6C 7C 7H 2S", "", "7H", "7H"},
        {0, "7C 7H 2S 9D", "", "9D", "9D"},
        // 'l': the highest value, the lowest rank among ten-point cards.
        {4, "2C 3C 4C 10D 13S 5H", "", "10D", "13S"},
        {4, "2C 3C 4C 9D 7S", "", "9D", "9D"},
        // 't': the lowest-ranked ten-point card, else as the default.
        {3, "2C 3C 4C 12H 10D 13S 5H", "", "10D", "13S"},
        {3, "2C 3C 4C 5H 9S", "", "9S", "9S"},
        // Every card melded.
        {0, "2C 3C 4C 9H 9D 9S", "", "-", "-"},
        {4, "2C 3C 4C 9H 9D 9S", "", "-", "-"},
        {0, "", "", "-", "-"},
    };
    for (const Case& c : cases) {
        Table t;
        t.cpu.SetAILevel(3);
        t.Know(c.hand, c.pile);
        VeryHardAI& s = t.cpu.veryHardAI;
        s.behavior = c.behavior;
        const auto& hand = t.cpu.playerHandAux;
        EXPECT_EQ(
            NameOf(s.GetUnusefulCard(t.cpu.cardInfo, t.cpu.groups, hand, t.cpu.almostCombinations,
                                     t.L(c.pile), *t.cpu.bestPlay, t.cpu.opponentTakenCards)),
            c.unuseful)
            << "style " << c.behavior << " / " << c.hand;
        EXPECT_EQ(NameOf(s.ThrowCard(t.cpu.bestPlay->meldIndices, hand, t.cpu.groups,
                                     t.cpu.almostCombinations, t.L(c.pile))),
                  c.fallback)
            << "style " << c.behavior << " / " << c.hand;
    }
}

}  // namespace
