// Seeded random hands on ids held against answers worked out from the cards
// alone: the deadwood is the least over every way of laying down disjoint
// melds, and with eleven cards the closing card and what closing leaves agree
// with trying each of the eleven lay-downs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "rules/cards.h"
#include "rules/melds.h"
#include "tests/rules/hand_ids.h"

namespace {

using rules::CardId;
using rules::CardSet;

// Every meld of the game within `hand`: three or four of a rank, three or more
// consecutive ranks of a suit (ace low, no wrap-around), a card with both jokers.
std::vector<CardSet> EveryMeld(CardSet hand) {
    std::vector<CardSet> melds;
    for (int rank = 1; rank <= 13; ++rank) {
        CardSet same = 0;
        for (int suit = 0; suit < 4; ++suit)
            if (rules::Has(hand, rules::IdOf(rank, suit)))
                same |= rules::Bit(rules::IdOf(rank, suit));
        if (rules::Count(same) >= 3) melds.push_back(same);
        if (rules::Count(same) == 4)
            for (CardSet left = same; left; left &= left - 1)
                melds.push_back(same & ~(left & -left));  // each set of three
    }
    for (int suit = 0; suit < 4; ++suit)
        for (int low = 1; low <= 11; ++low) {
            CardSet run = 0;
            for (int rank = low; rank <= 13 && rules::Has(hand, rules::IdOf(rank, suit)); ++rank) {
                run |= rules::Bit(rules::IdOf(rank, suit));
                if (rank - low >= 2) melds.push_back(run);
            }
        }
    const CardSet jokers = rules::Bit(52) | rules::Bit(53);
    if ((hand & jokers) == jokers)
        for (CardId card = 0; card < rules::kRealCards; ++card)
            if (rules::Has(hand, card)) melds.push_back(jokers | rules::Bit(card));
    return melds;
}

int ValueOfSet(CardSet cards) {
    int sum = 0;
    for (; cards; cards &= cards - 1)
        sum += rules::ValueOf(__builtin_ctzll(cards));
    return sum;
}

// The lowest card left is deadwood or lies in a meld within what is left.
int Least(CardSet left, const std::vector<CardSet>& melds) {
    if (!left) return 0;
    const CardSet lowest = left & -left;
    int best = ValueOfSet(lowest) + Least(left & ~lowest, melds);
    for (CardSet m : melds)
        if ((m & lowest) && (m & left) == m) best = std::min(best, Least(left & ~m, melds));
    return best;
}

int LeastDeadwood(CardSet hand) {
    return Least(hand, EveryMeld(hand));
}

// The search read plainly from the generated groups: for each meld i (three
// cards or more, not the last group), every meld j sharing no card with it
// starts [i, j], which takes every later meld k sharing no card with those
// taken; then [i] alone.
std::vector<std::vector<int32_t>> WrittenSearch(const rules::HandAnalysis& analysis) {
    std::vector<std::vector<int32_t>> out;
    const auto& groups = analysis.groups();
    const auto last = static_cast<int32_t>(analysis.generatedGroupCount()) - 1;
    auto meld = [&](int32_t x) { return groups[static_cast<std::size_t>(x)].size() >= 3; };
    auto shares = [&](int32_t x, int32_t y) {
        return (groups[static_cast<std::size_t>(x)].positions() &
                groups[static_cast<std::size_t>(y)].positions()) != 0;
    };
    for (int32_t i = 0; i < last; ++i) {
        if (!meld(i)) continue;
        for (int32_t j = 0; j < last; ++j) {
            if (j == i || !meld(j) || shares(i, j)) continue;
            std::vector<int32_t> taken = {i, j};
            for (int32_t k = j + 1; k < last; ++k)
                if (meld(k) && std::none_of(taken.begin(), taken.end(),
                                            [&](int32_t t) { return shares(t, k); }))
                    taken.push_back(k);
            out.push_back(taken);
        }
        out.push_back({i});
    }
    return out;
}

void ExpectTheWrittenSearch(const rules::HandAnalysis& analysis) {
    const std::vector<std::vector<int32_t>> written = WrittenSearch(analysis);
    ASSERT_EQ(analysis.searchedCount(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const rules::Arrangement& a = analysis.arrangement(i);
        ASSERT_EQ(a.meldIndices, written[i]) << "arrangement " << i;
        int melded = 0, value = 0;
        for (int32_t m : a.meldIndices)
            for (CardId card : analysis.groups()[static_cast<std::size_t>(m)]) {
                ++melded;
                value += rules::ValueOf(card);
            }
        ASSERT_EQ(a.meldedCards, melded);
        ASSERT_EQ(a.deadwoodCards, static_cast<int>(analysis.workingCopy().size()) - melded);
        ASSERT_EQ(a.deadwood, analysis.handPoints() - value);
    }
}

class RandomIdHands : public ::testing::Test {
  protected:
    // `count` cards from the whole deck or, where melds, four of a kind and ties
    // abound, from a window of five ranks; jokers only when asked.
    std::vector<CardId> Draw(std::size_t count, bool dense, bool jokers) {
        std::vector<CardId> pool;
        const int low = std::uniform_int_distribution<int>(1, 9)(rng);
        for (CardId id = 0; id < rules::kCardsWithJokers; ++id) {
            if (rules::IsJoker(id)) {
                if (jokers) pool.push_back(id);
            } else if (!dense || (rules::RankOf(id) >= low && rules::RankOf(id) < low + 5)) {
                pool.push_back(id);
            }
        }
        std::shuffle(pool.begin(), pool.end(), rng);
        pool.resize(std::min(count, pool.size()));
        return pool;
    }

    void Check(const std::vector<CardId>& hand) {
        SCOPED_TRACE(hand_ids::Names(hand));
        CardSet cards = 0;
        for (CardId card : hand)
            cards |= rules::Bit(card);
        analysis.Analyse(hand);

        // The working copy is the hand stably by rank, and every group's cards
        // stand in its order (the table's Player reads a group by positions).
        const auto copy = analysis.workingCopy();
        const auto held = analysis.heldPositions();
        ASSERT_EQ(copy.size(), hand.size());
        for (std::size_t p = 0; p < copy.size(); ++p) {
            ASSERT_EQ(copy[p], hand[static_cast<std::size_t>(held[p])]);
            if (p == 0) continue;
            const int before = rules::RankOf(copy[p - 1]), rank = rules::RankOf(copy[p]);
            ASSERT_TRUE(before < rank || (before == rank && held[p - 1] < held[p]));
        }
        for (const rules::MeldGroup& group : analysis.groups()) {
            ASSERT_EQ(group.positions() >> copy.size(), 0u) << "a position past the hand";
            std::size_t k = 0;
            for (std::uint64_t left = group.positions(); left; left &= left - 1, ++k)
                ASSERT_EQ(copy[static_cast<std::size_t>(__builtin_ctzll(left))], group[k]);
            ASSERT_EQ(k, group.size());
        }

        ExpectTheWrittenSearch(analysis);
        if (HasFatalFailure()) return;

        const int least = LeastDeadwood(cards);
        ASSERT_EQ(analysis.Deadwood(), least);
        EXPECT_EQ(analysis.MeldedCards() | analysis.DeadwoodCards(), cards);
        EXPECT_EQ(ValueOfSet(analysis.DeadwoodCards()), least);
        // Big gin counts eleven melded cards, so only hands of ten and eleven say it plainly.
        if (hand.size() <= 11) {
            EXPECT_EQ(analysis.BigGin(), hand.size() == 11 && least == 0);
        }
        if (hand.size() != 11) {
            EXPECT_EQ(analysis.DeadwoodAfterLayDown(), least);
            EXPECT_EQ(analysis.Knock(), least <= 10);
            return;
        }
        int layDown = 1000;
        for (CardId down : hand)
            layDown = std::min(layDown, LeastDeadwood(cards & ~rules::Bit(down)));
        EXPECT_EQ(analysis.DeadwoodAfterLayDown(), layDown);
        EXPECT_EQ(analysis.Knock(), layDown <= 10);
        EXPECT_EQ(analysis.Gin(), layDown == 0 && least != 0);
        EXPECT_EQ(analysis.CanClose(), layDown <= 10);
        const CardId closing = analysis.CloseCard();
        if (closing == rules::kNoCard) {
            EXPECT_EQ(least, 0);
        } else {
            ASSERT_TRUE(rules::Has(cards, closing));
            EXPECT_EQ(LeastDeadwood(cards & ~rules::Bit(closing)), layDown);
        }
    }

    rules::HandAnalysis analysis;  // one for every hand, as the table keeps it
    std::mt19937 rng{20270101};
};

TEST_F(RandomIdHands, DeadwoodAndClosingAgreeWithTheCards) {
    for (int round = 0; round < 1000; ++round) {
        for (std::size_t size : {10u, 11u}) {
            Check(Draw(size, round % 2 == 0, round % 4 == 1));
            if (HasFatalFailure()) return;
        }
    }
}

// A closer's hand grows past eleven cards while the defender lays off.
TEST_F(RandomIdHands, HandsGrownByLayOffs) {
    for (int round = 0; round < 100; ++round) {
        Check(Draw(static_cast<std::size_t>(12 + round % 5), true, round % 3 == 0));
        if (HasFatalFailure()) return;
    }
}

// Hands of more melds than one machine word counts, which the search goes
// through one by one.
TEST(ManyMelds, TheSearchIsTheSameBeyondSixtyFourMelds) {
    rules::HandAnalysis analysis;
    for (int low : {1, 5, 8}) {
        std::vector<CardId> hand;
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = low; rank < low + 6; ++rank)
                hand.push_back(rules::IdOf(rank, (suit * 3 + rank) % 4));
        analysis.Analyse(hand);
        std::size_t melds = 0;
        for (std::size_t x = 0; x + 1 < analysis.generatedGroupCount(); ++x)
            melds += analysis.groups()[x].size() >= 3 ? 1 : 0;
        EXPECT_GT(melds, 64u);
        ExpectTheWrittenSearch(analysis);
        EXPECT_EQ(analysis.Deadwood(), 0);
    }
}

}  // namespace
