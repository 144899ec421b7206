// A hand's analysis on card ids: the groups in generation order, the
// arrangements in search order, the settled least deadwood, what closing
// leaves, the lay-offs and the three orders of a hand.
#include "rules/melds.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/rules/hand_ids.h"

using hand_ids::Arrangements;
using hand_ids::GroupNames;
using hand_ids::Ids;
using hand_ids::NameOrDash;
using hand_ids::Names;

namespace {

rules::HandAnalysis Analysed(const char* hand) {
    rules::HandAnalysis analysis;
    analysis.Analyse(Ids(hand));
    return analysis;
}

TEST(MeldRules, PairsAndNeighbours) {
    struct Case {
        const char* a;
        const char* b;
        bool pairs, neighbours;
    };
    const Case cases[] = {
        {"7C", "7C", false, false},    // the same card
        {"52J", "52J", false, false},  // a joker is still the same card
        {"52J", "9D", true, false},    // a joker pairs with anything
        {"52J", "53J", true, true},    // the jokers are neighbours of their own suit
        {"7C", "7H", true, false},    {"7C", "8C", true, true},
        {"8C", "7C", true, true},     {"7C", "8D", false, false},
        {"7C", "9C", false, false},   {"13C", "1C", false, false},  // no wrap-around
    };
    for (const Case& c : cases) {
        const rules::CardId a = rules::IdOfName(c.a), b = rules::IdOfName(c.b);
        EXPECT_EQ(rules::Pairs(a, b), c.pairs) << c.a << " " << c.b;
        EXPECT_EQ(rules::Neighbours(a, b), c.neighbours) << c.a << " " << c.b;
    }
}

// Hands in the order held with the groups, the arrangements and the index of the
// best arrangement (-1: none beats the hand without melds).
TEST(HandAnalysis, GroupsAndArrangementsInGenerationAndSearchOrder) {
    struct Case {
        const char* hand;
        std::vector<std::string> groups;
        std::vector<std::vector<int32_t>> arrangements;
        int best;
        int deadwood;
    };
    const Case cases[] = {
        // The grown group appears twice; the two copies share cards.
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
        // For each first meld the second runs over all indices, before and after it.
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
        // Jokers pair with every card and come last.
        {"53J 13S 2H 52J",
         {"2H 52J 53J", "2H 52J 53J", "2H 53J", "13S 52J 53J", "13S 52J 53J", "13S 53J", "52J 53J"},
         {{0}, {1}, {3}, {4}},
         2,
         2},
        {"1C 3D 5H 7S 9C 11D 13H", {}, {}, -1, 45},
        {"9H", {}, {}, -1, 9},
        {"", {}, {}, -1, 0},
    };
    for (const Case& c : cases) {
        const rules::HandAnalysis analysis = Analysed(c.hand);
        EXPECT_EQ(GroupNames(analysis), c.groups) << c.hand;
        EXPECT_EQ(Arrangements(analysis), c.arrangements) << c.hand;
        EXPECT_EQ(analysis.bestIndex(), c.best) << c.hand;
        EXPECT_EQ(analysis.Deadwood(), c.deadwood) << c.hand;
        EXPECT_EQ(analysis.generatedGroupCount(), c.groups.size()) << c.hand;
        EXPECT_EQ(analysis.searchedCount(), c.arrangements.size()) << c.hand;
    }
}

TEST(HandAnalysis, TheWorkingCopyIsTheHandStablyByRank) {
    const auto hand = Ids("9H 2S 13C 2D 52J 1H 2C");
    rules::HandAnalysis analysis;
    analysis.Analyse(hand);
    EXPECT_EQ(Names(analysis.workingCopy()), "1H 2S 2D 2C 9H 13C 52J");
    const std::vector<int32_t> held(analysis.heldPositions().begin(),
                                    analysis.heldPositions().end());
    EXPECT_EQ(held, (std::vector<int32_t>{5, 1, 3, 6, 0, 2, 4}));
    EXPECT_EQ(analysis.handPoints(), 1 + 2 + 2 + 2 + 9 + 10 + 10);
}

TEST(HandAnalysis, StatusAndClosingCard) {
    struct Case {
        const char* hand;
        int deadwood, afterLayDown;
        bool knock, gin, bigGin, canClose;
        const char* closing;  // "-" for none
    };
    const Case cases[] = {
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 12H", 0, 0, true, true, false, true, "-"},
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 12H 13H", 0, 0, true, false, true, true, "-"},
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 12H 7S", 7, 0, true, true, false, true, "7S"},
        // K and 9 loose: 19 - 10 = 9 once the king is laid down.
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 13S 9C", 19, 9, true, false, false, true, "13S"},
        // Ten cards: all of it counts.
        {"5C 5D 5H 5S 9H 10H 11H 12H 13S 9C", 19, 19, false, false, false, false, "13S"},
        // The king by rank, not the first card worth 10.
        {"10D 12S 13C 1C 2C 3C 4C 6D 6H 6S 6C", 30, 20, false, false, false, false, "13C"},
        // Equal ranks: the first in working-copy order is laid down.
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 13D 13S", 20, 10, true, false, false, true, "13D"},
        {"", 0, 0, true, false, false, true, "-"},
    };
    for (const Case& c : cases) {
        const rules::HandAnalysis analysis = Analysed(c.hand);
        EXPECT_EQ(analysis.Deadwood(), c.deadwood) << c.hand;
        EXPECT_EQ(analysis.DeadwoodAfterLayDown(), c.afterLayDown) << c.hand;
        EXPECT_EQ(analysis.Knock(), c.knock) << c.hand;
        EXPECT_EQ(analysis.Gin(), c.gin) << c.hand;
        EXPECT_EQ(analysis.BigGin(), c.bigGin) << c.hand;
        EXPECT_EQ(analysis.CanClose(), c.canClose) << c.hand;
        EXPECT_EQ(NameOrDash(analysis.CloseCard()), c.closing) << c.hand;
    }
}

std::vector<std::string> BestMelds(const rules::HandAnalysis& analysis) {
    std::vector<std::string> melds;
    for (int32_t m : analysis.best().meldIndices)
        melds.push_back(Names(analysis.groups().at(static_cast<std::size_t>(m))));
    return melds;
}

TEST(HandAnalysis, TheSetOfFirstSecondAndFourthCardIsSettled) {
    const rules::HandAnalysis analysis = Analysed("2S 3S 4D 4H 4S 4C 7C 7D 7H 7S");
    EXPECT_EQ(analysis.Deadwood(), 0);
    EXPECT_TRUE(analysis.Gin());
    // The search alone reaches 5 at best; the settled arrangement comes last and
    // names the appended set.
    ASSERT_EQ(analysis.arrangementCount(), analysis.searchedCount() + 1);
    int searched = 1000;
    for (std::size_t i = 0; i < analysis.searchedCount(); ++i)
        searched = std::min(searched, analysis.arrangement(i).deadwood);
    EXPECT_EQ(searched, 5);
    EXPECT_EQ(analysis.bestIndex(), static_cast<int>(analysis.searchedCount()));
    EXPECT_EQ(analysis.groups().size(), analysis.generatedGroupCount() + 1);
    EXPECT_EQ(Names(analysis.groups().back()), "4D 4H 4C");
    EXPECT_EQ(BestMelds(analysis),
              (std::vector<std::string>{"2S 3S 4S", "7C 7D 7H 7S", "4D 4H 4C"}));
    EXPECT_EQ(analysis.best().meldedCards, 10);
    EXPECT_EQ(analysis.best().deadwoodCards, 0);
}

TEST(HandAnalysis, AGreedyMissIsSettledFromGeneratedGroups) {
    const rules::HandAnalysis analysis = Analysed("1C 1H 1S 8C 8D 8H 8S 11C 11D 11H 11S");
    EXPECT_EQ(analysis.Deadwood(), 0);
    EXPECT_TRUE(analysis.BigGin());
    EXPECT_FALSE(analysis.Gin());
    EXPECT_EQ(analysis.CloseCard(), rules::kNoCard);
    EXPECT_EQ(analysis.groups().size(), analysis.generatedGroupCount());
    EXPECT_EQ(analysis.best().meldIndices, (std::vector<int32_t>{0, 5, 15}));
}

TEST(HandAnalysis, WithElevenCardsTheLayDownDecidesTheClosingMelds) {
    // Least deadwood 2 (1S 1H left), yet laying down 3C leaves gin.
    rules::HandAnalysis analysis = Analysed("2D 3C 2H 11D 1C 2C 10D 1S 2S 1H 12D");
    EXPECT_EQ(analysis.Deadwood(), 2);
    EXPECT_EQ(analysis.best().meldedCards, 9);
    EXPECT_TRUE(analysis.Gin());
    EXPECT_EQ(NameOrDash(analysis.CloseCard()), "3C");
    EXPECT_EQ(analysis.DeadwoodAfterLayDown(), 0);
    // The deadwood still follows the best arrangement: 1S and 1H.
    std::vector<int32_t> positions;
    analysis.DeadwoodPositions(positions);
    EXPECT_EQ(positions, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(analysis.DeadwoodCards(),
              rules::Bit(rules::IdOfName("1S")) | rules::Bit(rules::IdOfName("1H")));

    // 15 leaves 4D as the highest card (11); melding the fours frees 5C: 10 knocks.
    analysis.Analyse(Ids("1S 4D 1H 4S 3H 2S 1C 3C 5C 2D 4C"));
    EXPECT_EQ(analysis.Deadwood(), 15);
    EXPECT_TRUE(analysis.Knock());
    EXPECT_FALSE(analysis.Gin());
    EXPECT_EQ(NameOrDash(analysis.CloseCard()), "5C");
    EXPECT_EQ(analysis.DeadwoodAfterLayDown(), 10);
}

TEST(HandAnalysis, MeldedCardsAndTheCardsThatFit) {
    struct Case {
        const char* closer;
        const char* card;
        bool fits;
    };
    const Case cases[] = {
        {"7C 7D 7H 4S 5S 6S 1D 9H 12C 2H", "7S", true},
        {"7C 7D 7H 4S 5S 6S 1D 9H 12C 2H", "3S", true},
        {"7C 7D 7H 4S 5S 6S 1D 9H 12C 2H", "8S", false},
        {"7C 7D 7H 4S 5S 6S 1D 9H 12C 2H", "4H", false},
        {"11H 12H 13H 2C 5D 8S", "10H", true},
        {"11H 12H 13H 2C 5D 8S", "1H", false},   // no wrap-around
        {"11H 12H 13H 2C 5D 8S", "12C", false},  // a rank of the run never fits it
        {"8C 8D 8H 8S 1C 3D", "7C", false},      // a set of four takes nothing
        {"5H 52J 53J 1C 2D", "4H", true},        // the joker meld is a run of its card
        {"5H 52J 53J 1C 2D", "6H", true},
        {"5H 52J 53J 1C 2D", "5C", false},
        {"1C 5D 9H", "2C", false},
    };
    for (const Case& c : cases) {
        const rules::HandAnalysis analysis = Analysed(c.closer);
        EXPECT_EQ(analysis.Fits(rules::IdOfName(c.card)), c.fits) << c.closer << " + " << c.card;
        EXPECT_FALSE(analysis.Fits(rules::kNoCard));
        rules::CardSet hand = 0;
        for (rules::CardId card : analysis.workingCopy())
            hand |= rules::Bit(card);
        EXPECT_EQ(analysis.MeldedCards() | analysis.DeadwoodCards(), hand) << c.closer;
        EXPECT_EQ(analysis.MeldedCards() & analysis.DeadwoodCards(), 0u) << c.closer;
    }
}

TEST(HandAnalysis, BadHandsAreRefusedAndTheLastAnalysisKept) {
    rules::HandAnalysis analysis = Analysed("1C 2C 3C 9D");
    std::vector<rules::CardId> tooMany(65, 0);
    EXPECT_THROW(analysis.Analyse(tooMany), std::length_error);
    EXPECT_THROW(analysis.Analyse(Ids("1C 2C 77X")), std::invalid_argument);
    EXPECT_THROW(analysis.Analyse(std::vector<rules::CardId>{54}), std::invalid_argument);
    EXPECT_EQ(Names(analysis.workingCopy()), "1C 2C 3C 9D");
    EXPECT_EQ(analysis.Deadwood(), 9);
}

TEST(HandAnalysis, ClearAndForgetBest) {
    rules::HandAnalysis analysis = Analysed("1C 2C 3C 9D 12H");
    ASSERT_EQ(analysis.Deadwood(), 19);
    analysis.ForgetBest();
    EXPECT_EQ(analysis.bestIndex(), -1);
    EXPECT_EQ(analysis.Deadwood(), 25);
    EXPECT_EQ(analysis.MeldedCards(), 0u);
    EXPECT_EQ(NameOrDash(analysis.CloseCard()), "12H");
    EXPECT_EQ(analysis.workingCopy().size(), 5u);
    analysis.Clear();
    EXPECT_TRUE(analysis.workingCopy().empty());
    EXPECT_TRUE(analysis.groups().empty());
    EXPECT_EQ(analysis.arrangementCount(), 0u);
    EXPECT_EQ(analysis.Deadwood(), 0);
    EXPECT_EQ(analysis.CloseCard(), rules::kNoCard);
}

enum class Order { Rank, Suit, Melds, MeldsThenRank, MeldsThenSuit, MeldsBothFlags };

std::string Sorted(const char* hand, Order order) {
    std::vector<rules::CardId> ids = Ids(hand);
    rules::HandAnalysis analysis;
    analysis.Analyse(ids);
    switch (order) {
        case Order::Rank:
            rules::SortByRank(ids);
            break;
        case Order::Suit:
            rules::SortBySuit(ids);
            break;
        case Order::Melds:
            rules::SortByMelds(ids, analysis, false, false);
            break;
        case Order::MeldsThenRank:
            rules::SortByMelds(ids, analysis, true, false);
            break;
        case Order::MeldsThenSuit:
            rules::SortByMelds(ids, analysis, false, true);
            break;
        case Order::MeldsBothFlags:
            rules::SortByMelds(ids, analysis, true, true);
            break;
    }
    return Names(ids);
}

TEST(HandOrders, ByRankBySuitAndByMelds) {
    struct Case {
        const char* hand;
        Order order;
        const char* expected;
    };
    const Case cases[] = {
        {"7S 2H 13C 2C 9H 1D 5S 12D 3H 10C", Order::Rank, "1D 2H 2C 3H 5S 7S 9H 10C 12D 13C"},
        {"7S 2H 13C 2C 9H 1D 5S 12D 3H 10C", Order::Suit, "2C 10C 13C 1D 12D 2H 3H 9H 5S 7S"},
        {"5S 52J 3H 1C", Order::Suit, "1C 3H 52J 5S"},
        {"7S 2H 13C 9H 5D", Order::Melds, "7S 2H 13C 9H 5D"},
        {"12H 5S 1C 9H 5D 3C 11H 5H 2C 10H", Order::MeldsThenRank,
         "9H 10H 11H 12H 1C 2C 3C 5S 5D 5H"},
        // The exchanges leave the loose cards as 9H 5S 12D, not in the order held.
        {"5S 9H 1C 2C 3C 12D", Order::Melds, "1C 2C 3C 9H 5S 12D"},
        {"5S 9H 1C 2C 3C 12D", Order::MeldsThenRank, "1C 2C 3C 5S 9H 12D"},
        {"5H 9H 1C 2C 3C 12D", Order::MeldsThenSuit, "1C 2C 3C 12D 5H 9H"},
        {"13C 7C 5D 5H 5S 8C 3C 1C 9D 2D", Order::MeldsThenSuit, "5D 5H 5S 1C 3C 7C 8C 13C 2D 9D"},
        {"5H 9H 1C 2C 3C 12D", Order::MeldsBothFlags, "1C 2C 3C 5H 9H 12D"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sorted(c.hand, c.order), c.expected) << c.hand;
}

TEST(HandOrders, MeldCardsNoLongerHeldAreSkipped) {
    rules::HandAnalysis analysis;
    analysis.Analyse(Ids("5S 9H 1C 2C 3C 12D"));
    std::vector<rules::CardId> hand = Ids("5S 9H 1C 12D");
    rules::SortByMelds(hand, analysis, true, false);
    EXPECT_EQ(Names(hand), "1C 9H 5S 12D");
}

}  // namespace
