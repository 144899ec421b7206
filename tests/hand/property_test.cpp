// Many seeded random hands in many display orders, held against answers worked
// out independently:
// - the deadwood is the exact least deadwood of the cards, whatever the order;
// - with eleven cards, Gin and Knock agree with the best of the eleven possible
//   lay-downs, and the closing card is one such lay-down;
// - groups and plays are exactly what the written search gives (a plain
//   reading of it, kept here with lists of cards and names), and only a missed
//   least deadwood adds to them;
// - where arrangements tie, the choice is the lexicographically smallest list
//   of candidate melds, found here by visiting every set of disjoint
//   candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <set>

#include "hand/player.h"
#include "tests/hand/exact_deadwood.h"
#include "tests/hand/hand_fixture.h"

using hand_test::CardBox;
using hand_test::Deal;
using hand_test::Facts;
using hand_test::Names;

namespace {

using Group = std::vector<const Card*>;

bool SameName(const Card* a, const Card* b) {
    return a->name == b->name;
}

bool Shares(const Group& a, const Group& b) {
    for (const Card* x : a)
        for (const Card* y : b)
            if (SameName(x, y)) return true;
    return false;
}

int ValueOf(const Group& g) {
    int sum = 0;
    for (const Card* c : g)
        sum += c->value;
    return sum;
}

// The written search, read plainly.
struct Written {
    std::vector<Group> groups;
    std::vector<std::vector<int32_t>> plays;
    std::vector<int32_t> deadwood;
    int best = -1;  // index in plays, -1 for the hand without melds
    int bestDeadwood = 0;
};

// Each pair of cards that fits seeds a group, which then grows over the later cards. A copy is
// stored at each growth and once more at the end, so a pair that never grows stays a two-card
// group and a grown one is listed twice running. The hand 5S 5D 5H gives {5S 5D 5H} twice, then
// {5S 5H} and {5D 5H}. The order of the input decides the order of the groups, and so all the
// indices used later.
Written WrittenSearch(const std::vector<Card*>& c) {
    Written w;
    const std::size_t n = c.size();
    auto pairs = [](const Card* a, const Card* b) {
        if (a->name == b->name) return false;
        // A joker pairs with any card of another name, but growth below looks only at rank and
        // suit, so this exception does not carry over to the third card.
        if (a->suit == "J" || b->suit == "J") return true;
        if (a->rank == b->rank) return true;
        return std::abs(a->rank - b->rank) == 1 && a->suit == b->suit;
    };
    for (std::size_t i = 0; n > 1 && i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!pairs(c[i], c[j])) continue;
            Group t = {c[i], c[j]};
            // The kind of group is settled by its first two cards and never reconsidered as it
            // grows.
            const bool set = c[i]->rank == c[j]->rank;
            for (std::size_t k = j + 1; k < n; ++k) {
                bool grows = false;
                if (set) {
                    grows = c[k]->rank == c[i]->rank;
                } else {
                    // A run may grow at either end, since the new card needs to touch just one
                    // member, but only cards later in the list are tried. From 6H 7H a later 5H
                    // still joins.
                    for (const Card* m : t)
                        if (std::abs(c[k]->rank - m->rank) == 1 && c[k]->suit == m->suit)
                            grows = true;
                }
                if (!grows) continue;
                t.push_back(c[k]);
                w.groups.push_back(t);
            }
            w.groups.push_back(t);
        }
    }
    int total = 0;
    for (const Card* card : c)
        total += card->value;
    // The hand without melds is the starting point, so best stays -1 unless some play lowers the
    // deadwood.
    w.bestDeadwood = total;
    // The loops below stop before this index. No meld is lost: when a card joins a group, it also
    // pairs with a member, and that pair is visited later, so the last group stored has two cards.
    // Without groups the value is -1 and the loops do not run.
    const int last = static_cast<int>(w.groups.size()) - 1;
    auto record = [&](const std::vector<int32_t>& melds) {
        int deadwood = total;
        for (int32_t m : melds)
            deadwood -= ValueOf(w.groups[static_cast<std::size_t>(m)]);
        w.plays.push_back(melds);
        w.deadwood.push_back(deadwood);
        // Strictly less, so among plays of equal deadwood the earliest recorded one stays the
        // best.
        if (deadwood < w.bestDeadwood) {
            w.bestDeadwood = deadwood;
            w.best = static_cast<int>(w.plays.size()) - 1;
        }
    };
    auto g = [&](int x) -> const Group& { return w.groups[static_cast<std::size_t>(x)]; };
    // Each ordered pair of disjoint melds starts a play, so the same two melds turn up as {i, j}
    // and as {j, i}. Their order is kept because the player's plays are compared index by index.
    for (int i = 0; i < last; ++i) {
        if (g(i).size() < 3) continue;
        for (int j = 0; j < last; ++j) {
            if (j == i || g(j).size() < 3 || Shares(g(i), g(j))) continue;
            std::vector<int32_t> q = {i, j};
            // Later melds are taken greedily: the first that fits is kept, even if it shuts out a
            // better one further on. This is one way the search can miss the least deadwood.
            for (int k = j + 1; k < last; ++k) {
                if (g(k).size() < 3) continue;
                bool fits = true;
                for (int32_t m : q)
                    fits = fits && !Shares(g(m), g(k));
                if (fits) q.push_back(k);
            }
            record(q);
        }
        // The meld on its own is recorded after all plays that start with it and a second meld.
        record({i});
    }
    return w;
}

// One candidate meld: a group index, or 1000 + rank for the set of the first,
// second and fourth card of a rank held four times. Lists of these ids compare
// in candidate order.
struct Candidate {
    int id;
    Group cards;
};

struct Arrangement {
    std::vector<int> ids;  // ascending
    Group melded;
    int deadwood;
    int layDown;  // deadwood minus the value of the highest-ranked card left
};

// Every set of disjoint candidates.
std::vector<Arrangement> AllArrangements(const std::vector<Card*>& sorted, const Written& w) {
    std::vector<Candidate> candidates;
    // Leaves out the last group, as the search does. Adding one to x instead of subtracting one
    // from the size keeps an empty list from wrapping round to a huge unsigned bound.
    for (std::size_t x = 0; x + 1 < w.groups.size(); ++x)
        if (w.groups[x].size() >= 3) candidates.push_back({static_cast<int>(x), w.groups[x]});
    // The search cannot form this set: from the first two cards of a rank it takes the third
    // before the fourth. With cards 0 to 3 it finds 0 1 2, 0 1 2 3, 0 2 3 and 1 2 3, but not 0 1
    // 3, which matters when card 2 is needed in a run.
    for (int rank = 1; rank <= 13; ++rank) {
        Group same;
        for (const Card* card : sorted)
            if (card->rank == rank) same.push_back(card);
        if (same.size() == 4) candidates.push_back({1000 + rank, {same[0], same[1], same[3]}});
    }
    int total = 0;
    for (const Card* card : sorted)
        total += card->value;
    std::vector<Arrangement> all;
    Arrangement current{{}, {}, total, 0};
    // The current arrangement is stored before it is extended, and extensions use later candidates
    // only. Sets therefore appear once each and in lexicographic order: {}, {a}, {a, b}, {a, b,
    // c}, {a, c}, {b} and so on. The callers rely on this order to settle ties by taking the
    // first.
    std::function<void(std::size_t)> visit = [&](std::size_t from) {
        Arrangement a = current;
        const Card* highest = nullptr;
        for (const Card* card : sorted) {
            const bool melded = std::any_of(a.melded.begin(), a.melded.end(),
                                            [&](const Card* m) { return SameName(m, card); });
            if (!melded && (!highest || card->rank > highest->rank)) highest = card;
        }
        // With all cards melded there is no highest card, and the lay-down value is the deadwood
        // itself, which is then 0.
        a.layDown = a.deadwood - (highest ? highest->value : 0);
        all.push_back(a);
        for (std::size_t c = from; c < candidates.size(); ++c) {
            if (Shares(current.melded, candidates[c].cards)) continue;
            // Saved so that the recursion can be undone: the next candidate must start from the
            // same set as this one did.
            const Arrangement before = current;
            current.ids.push_back(candidates[c].id);
            current.melded.insert(current.melded.end(), candidates[c].cards.begin(),
                                  candidates[c].cards.end());
            current.deadwood -= ValueOf(candidates[c].cards);
            visit(c + 1);
            current = before;
        }
    };
    visit(0);
    return all;
}

// bestPlay as a list of candidate ids.
std::vector<int> IdsOf(const Player& player, std::size_t generated) {
    std::vector<int> ids;
    for (int32_t m : player.bestPlay->meldIndices) {
        const CardGroup& g = player.groups.at(static_cast<std::size_t>(m));
        // Indices from `generated` on belong to groups the player added beyond the search. They
        // are taken to be sets, so the rank of the first card is enough to give the matching
        // candidate id.
        ids.push_back(static_cast<std::size_t>(m) < generated ? m : 1000 + g[0]->rank);
    }
    return ids;
}

// Gives null when all cards are melded. Of several loose cards sharing the highest rank, the first
// in list order wins, so the result depends on the order passed in.
const Card* HighestLeft(const std::vector<Card*>& sorted, const Group& melded) {
    const Card* highest = nullptr;
    for (const Card* card : sorted) {
        const bool in = std::any_of(melded.begin(), melded.end(),
                                    [&](const Card* m) { return SameName(m, card); });
        if (!in && (!highest || card->rank > highest->rank)) highest = card;
    }
    return highest;
}

// The masks carry one bit per card, so the group is a meld when one of them covers all its cards;
// for three cards that mask is 7. A longer group that merely contains a meld does not pass.
bool IsMeld(const CardGroup& group) {
    std::vector<Card*> cards(group.begin(), group.end());
    const std::vector<exact::CardFact> facts = Facts(cards);
    const uint32_t all = (1u << facts.size()) - 1;
    for (uint32_t m : exact::AllMelds(facts))
        if (m == all) return true;
    return false;
}

struct Status {
    int deadwood;
    bool knock, gin, bigGin, canClose;
    bool operator==(const Status&) const = default;
};

// Google Test builds a fresh fixture for each test, so the generator restarts from its fixed seed
// and the counters from zero. A failing hand comes back on the next run, but any change in the
// number of draws changes all the hands after it.
class RandomHands : public ::testing::Test {
  protected:
    RandomHands() {
        const char* suits[] = {"C", "D", "H", "S"};
        for (const char* s : suits)
            for (int r = 1; r <= 13; ++r)
                deck.push_back(box[std::to_string(r) + s]);
        deck.push_back(box["52J"]);
        deck.push_back(box["53J"]);
    }

    // `count` cards: from the whole deck, or from a window of a few ranks where
    // melds, four of a kind and ties abound; jokers only when asked.
    std::vector<Card*> Draw(std::size_t count, bool dense, bool jokers) {
        std::vector<Card*> pool;
        // Drawn even for a hand from the whole deck. A window spans five ranks, at most 9 to 13,
        // and so holds 20 cards before jokers.
        const int low = std::uniform_int_distribution<int>(1, 9)(rng);
        for (Card* card : deck) {
            if (card->suit == "J") {
                if (jokers) pool.push_back(card);
            } else if (!dense || (card->rank >= low && card->rank < low + 5)) {
                pool.push_back(card);
            }
        }
        std::shuffle(pool.begin(), pool.end(), rng);
        // Capped at the pool size, because growing the vector would add null cards.
        pool.resize(std::min(count, pool.size()));
        return pool;
    }

    // Every check, for one hand in several display orders.
    void Check(std::vector<Card*> hand, int orders) {
        // Worked out once, before the shuffles, since the least deadwood does not depend on the
        // order of the cards.
        const std::vector<exact::CardFact> facts = Facts(hand);
        const int least = exact::LeastDeadwood(facts);
        // The -1 marks hands that are not of eleven cards; it is not read for them.
        const int layDown = hand.size() == 11 ? exact::LeastDeadwoodAfterLayDown(facts) : -1;
        std::optional<Status> first;
        for (int o = 0; o < orders; ++o) {
            std::shuffle(hand.begin(), hand.end(), rng);
            SCOPED_TRACE(Names(hand));
            Player player;
            Deal(player, hand);
            const Status status{player.GetDeadwood(), player.Knock(), player.Gin(), player.BigGin(),
                                player.CanClose()};
            ASSERT_EQ(status.deadwood, least);
            if (first)
                EXPECT_EQ(status, *first) << "the display order changed the outcome";
            else
                first = status;
            if (hand.size() == 11) {
                EXPECT_EQ(status.knock, layDown <= 10);
                EXPECT_EQ(status.canClose, layDown <= 10);
                // With eleven cards Gin needs one loose card to lay down. If all eleven can be
                // melded, the least deadwood is already 0 and the hand counts as Big Gin instead.
                EXPECT_EQ(status.gin, layDown == 0 && least != 0);
                EXPECT_EQ(status.bigGin, least == 0);
                const Card* closing = player.GetCardCloseGame();
                if (closing) {
                    std::vector<Card*> rest = hand;
                    rest.erase(std::find(rest.begin(), rest.end(), closing));
                    EXPECT_EQ(exact::LeastDeadwood(Facts(rest)), layDown) << closing->name;
                } else {
                    EXPECT_EQ(least, 0);
                }
            } else if (hand.size() == 10) {
                // Ten cards have nothing to lay down, so the limit of 10 applies to the deadwood
                // as it stands. Hands of other sizes get no check of these flags against the exact
                // answers.
                EXPECT_EQ(status.knock, least <= 10);
                EXPECT_EQ(status.canClose, least <= 10);
                EXPECT_EQ(status.gin, least == 0);
                EXPECT_FALSE(status.bigGin);
            }
            // A fatal failure in these helpers returns from the helper alone, which is why the
            // tests ask HasFatalFailure after their calls.
            CheckArrangements(player);
            CheckAgainstWrittenSearch(player);
        }
    }

    // The stored totals of each play are worked out again from its melds, so a stale or partly
    // updated play shows up. The best play must also consist of real melds with no card used
    // twice.
    void CheckArrangements(const Player& player) {
        for (const PlayCards& play : player.plays) {
            PlayCards recount;
            recount.Clone(play);
            recount.CalculateStats(player.groups, player.playerHandAux, player.pointsHand);
            ASSERT_EQ(recount.meldedCards, play.meldedCards);
            ASSERT_EQ(recount.deadwoodCards, play.deadwoodCards);
            ASSERT_EQ(recount.deadwood, play.deadwood);
        }
        std::set<std::string> melded;
        for (int32_t m : player.bestPlay->meldIndices) {
            const CardGroup& g = player.groups.at(static_cast<std::size_t>(m));
            EXPECT_TRUE(IsMeld(g)) << Names(g);
            for (const Card* card : g)
                EXPECT_TRUE(melded.insert(card->name).second) << card->name;
        }
    }

    void CheckAgainstWrittenSearch(const Player& player) {
        const Written w = WrittenSearch(player.playerHandAux);
        // The player may hold more groups than the search, but the search's groups must come first
        // and in the same order, or the indices in the plays would mean something else.
        ASSERT_GE(player.groups.size(), w.groups.size());
        for (std::size_t x = 0; x < w.groups.size(); ++x)
            ASSERT_EQ(Names(player.groups[x]), Names(w.groups[x])) << "group " << x;
        ASSERT_GE(player.plays.size(), w.plays.size());
        for (std::size_t p = 0; p < w.plays.size(); ++p) {
            ASSERT_EQ(player.plays[p].meldIndices, w.plays[p]) << "play " << p;
            ASSERT_EQ(player.plays[p].deadwood, w.deadwood[p]) << "play " << p;
        }

        const std::vector<Arrangement> all = AllArrangements(player.playerHandAux, w);
        const Arrangement* least = &all.front();
        for (const Arrangement& a : all)
            if (a.deadwood < least->deadwood)
                least = &a;  // visited in list order: the first is the smallest

        // When the search already reaches the least deadwood, nothing may be added, and the best
        // play must be the very element the search picked.
        if (w.bestDeadwood == least->deadwood) {
            EXPECT_EQ(player.groups.size(), w.groups.size());
            EXPECT_EQ(player.plays.size(), w.plays.size());
            if (w.best < 0)
                EXPECT_TRUE(player.bestPlay->meldIndices.empty());
            else
                EXPECT_EQ(player.bestPlay, &player.plays[static_cast<std::size_t>(w.best)]);
        } else {
            // Otherwise exactly one play is appended, with its melds in ascending order. Groups
            // added for it can only be the three-card sets the search cannot form.
            ++corrected;
            ASSERT_EQ(player.plays.size(), w.plays.size() + 1);
            EXPECT_EQ(player.bestPlay, &player.plays.back());
            EXPECT_TRUE(std::is_sorted(player.bestPlay->meldIndices.begin(),
                                       player.bestPlay->meldIndices.end()));
            EXPECT_EQ(IdsOf(player, w.groups.size()), least->ids);
            for (std::size_t x = w.groups.size(); x < player.groups.size(); ++x) {
                EXPECT_EQ(player.groups[x].size(), 3u);
                EXPECT_TRUE(IsMeld(player.groups[x]));
            }
        }

        if (player.playerHandAux.size() != 11) return;
        // The closing arrangement: bestPlay when it is among the least lay-downs,
        // otherwise the least deadwood among them, then the smallest list.
        std::vector<int> bestIds = IdsOf(player, w.groups.size());
        // The search may list melds as {7, 2}, while arrangements hold ascending ids.
        std::sort(bestIds.begin(), bestIds.end());
        const Arrangement* best = nullptr;
        const Arrangement* closing = &all.front();
        for (const Arrangement& a : all) {
            if (a.ids == bestIds) best = &a;
            // Lay-down value comes first, then deadwood; an equal arrangement visited later does
            // not replace the earlier one.
            if (a.layDown < closing->layDown ||
                (a.layDown == closing->layDown && a.deadwood < closing->deadwood))
                closing = &a;
        }
        ASSERT_NE(best, nullptr);
        if (best->layDown == closing->layDown)
            closing = best;
        else
            ++closedOtherwise;
        const Card* expected = HighestLeft(player.playerHandAux, closing->melded);
        EXPECT_EQ(player.GetCardCloseGame(), expected);
        // Ten melded cards of eleven leave one to lay down. Eleven melded cards give no closing
        // card and no Gin.
        EXPECT_EQ(player.Gin(), closing->melded.size() == 10);
    }

    CardBox box;
    std::vector<Card*> deck;
    std::mt19937 rng{20261222};
    // Both counters go up per display order, not per hand.
    int corrected = 0;
    int closedOtherwise = 0;
};

TEST_F(RandomHands, TenAndElevenCards) {
    for (int round = 0; round < 1000; ++round) {
        for (std::size_t size : {10u, 11u}) {
            Check(Draw(size, false, false), 2);
            Check(Draw(size, true, false), 3);
            if (HasFatalFailure()) return;
        }
    }
    // The dense hands must reach the corrections, or this test checks too little.
    EXPECT_GT(corrected, 20);
    EXPECT_GT(closedOtherwise, 20);
}

TEST_F(RandomHands, WithJokers) {
    for (int round = 0; round < 150; ++round) {
        for (std::size_t size : {10u, 11u}) {
            Check(Draw(size, false, true), 2);
            Check(Draw(size, true, true), 2);
            if (HasFatalFailure()) return;
        }
    }
}

// A closer's hand grows past eleven cards while the defender lays off.
TEST_F(RandomHands, HandsGrownByLayOffs) {
    for (int round = 0; round < 60; ++round) {
        // Sizes run from 12 to 16, which the 20 cards of a dense window can always supply.
        const auto size = static_cast<std::size_t>(12 + round % 5);
        Check(Draw(size, true, false), 1);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
