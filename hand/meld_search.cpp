// The first two stages of an analysis: the candidate groups of a hand and the
// arrangements that combine them.
#include <cstdlib>
#include <stdexcept>

#include "hand/player.h"

bool RunCards(const Card* a, const Card* b) {
    return std::abs(a->rank - b->rank) == 1 && a->suit == b->suit;
}

bool Player::PairCards(const Card* a, const Card* b) const {
    if (a->name == b->name) return false;  // a card does not pair with itself
    if (a->suit == "J" || b->suit == "J") return true;
    if (a->rank == b->rank) return true;
    return RunCards(a, b);
}

// Group generation. For every pair (i, j) of the working copy that PairCards
// accepts, the group T = [c[i], c[j]] grows over the later cards: a set by cards
// of its rank, a run by a card one rank away from a card of T and of that card's
// suit. Every state T reaches is appended, and so is its final state, which
// therefore appears twice when T grew. The rules are those of PairCards and
// RunCards, read from the per-position facts gathered first; a name is compared
// only for pairs that would otherwise be accepted.
void Player::FindGroups() {
    groups.clear();
    const std::size_t n = playerHandAux.size();
    if (n > ranks_.size()) throw std::length_error("Player: a hand of more than 64 cards");

    // The facts are gathered for every hand: the least-deadwood check reads them.
    std::array<const std::string*, 64> suitNames{};
    std::size_t suitCount = 0;
    for (std::size_t p = 0; p < n; ++p) {
        const Card* card = playerHandAux[p];
        ranks_[p] = card->rank;
        values_[p] = card->value;
        jokers_[p] = card->suit == "J";
        std::size_t s = 0;
        while (s < suitCount && *suitNames[s] != card->suit)
            ++s;
        if (s == suitCount) suitNames[suitCount++] = &card->suit;
        suits_[p] = static_cast<int32_t>(s);
    }
    if (n <= 1) return;  // a single card forms no group

    std::array<std::size_t, CardGroup::kCapacity> members{};
    CardGroup group;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const int32_t apart = ranks_[i] - ranks_[j];
            const bool pairs = jokers_[i] || jokers_[j] || apart == 0 ||
                               ((apart == 1 || apart == -1) && suits_[i] == suits_[j]);
            if (!pairs || playerHandAux[i]->name == playerHandAux[j]->name) continue;
            group.clear();
            group.Add(playerHandAux[i], static_cast<int>(i));
            group.Add(playerHandAux[j], static_cast<int>(j));
            members[0] = i;
            members[1] = j;
            std::size_t size = 2;
            const bool isSet = apart == 0;
            for (std::size_t k = j + 1; k < n; ++k) {
                bool grows = false;
                if (isSet) {
                    grows = ranks_[k] == ranks_[i];
                } else {
                    for (std::size_t m = 0; m < size && !grows; ++m) {
                        const int32_t step = ranks_[k] - ranks_[members[m]];
                        grows = (step == 1 || step == -1) && suits_[k] == suits_[members[m]];
                    }
                }
                if (!grows) continue;
                group.Add(playerHandAux[k], static_cast<int>(k));
                members[size++] = k;
                groups.push_back(group);
            }
            groups.push_back(group);
        }
    }
}

// The arrangement search. With L = the number of groups minus one, groups
// i, j, k below L only: the last entry of groups is never used as a meld, since
// it repeats the one before it or is a pair. For each meld i, every disjoint meld
// j (before or after i) starts an arrangement [i, j] that then takes, greedily,
// every later meld k that shares no card with it; then [i] alone follows.
// "Shares no card" compares names; within one hand a position stands for a name,
// so it is an AND of the groups' positions.
void Player::FindPlays() {
    SetPointsHand();
    plays.clear();
    noMelds_.Reset(pointsHand);
    bestPlay = &noMelds_;
    if (groups.size() <= 1) return;
    const std::size_t last = groups.size() - 1;

    melds_.clear();
    for (std::size_t x = 0; x < last; ++x) {
        const CardGroup& g = groups[x];
        if (g.size() < 3) continue;
        int32_t value = 0;
        for (const Card* card : g)
            value += card->value;
        melds_.push_back(
            {static_cast<int32_t>(x), g.positions(), static_cast<int32_t>(g.size()), value});
    }

    const auto handSize = static_cast<int32_t>(playerHandAux.size());
    // The figures of CalculateStats, from the sizes and values gathered above.
    auto settle = [&](PlayCards& play, int32_t melded, int32_t meldedValue) {
        play.meldedCards = melded;
        play.deadwoodCards = handSize - melded;
        play.deadwood = pointsHand - meldedValue;
    };
    const std::size_t count = melds_.size();
    for (std::size_t a = 0; a < count; ++a) {
        const Meld& first = melds_[a];
        for (std::size_t b = 0; b < count; ++b) {
            const Meld& second = melds_[b];
            if (b == a || (first.positions & second.positions)) continue;
            PlayCards& play = plays.Append();
            play.meldIndices.push_back(first.index);
            play.meldIndices.push_back(second.index);
            std::uint64_t used = first.positions | second.positions;
            int32_t melded = first.size + second.size;
            int32_t value = first.value + second.value;
            for (std::size_t c = b + 1; c < count; ++c) {
                const Meld& next = melds_[c];
                if (used & next.positions) continue;
                play.meldIndices.push_back(next.index);
                used |= next.positions;
                melded += next.size;
                value += next.value;
            }
            settle(play, melded, value);
        }
        PlayCards& single = plays.Append();
        single.meldIndices.push_back(first.index);
        settle(single, first.size, first.value);
    }
}

bool Player::MeldCanCombine(std::span<const int32_t> meldIndices,
                            std::span<Card* const> group) const {
    for (int32_t index : meldIndices) {
        const CardGroup& meld = groups.at(static_cast<std::size_t>(index));
        if (!CompleteDifferentLists(meld, group)) return false;
    }
    return true;
}

bool Player::CompleteDifferentLists(std::span<Card* const> a, std::span<Card* const> b) const {
    for (const Card* x : a)
        for (const Card* y : b)
            if (x->name == y->name) return false;
    return true;
}

void Player::SetMove(const Move& move) const {
    for (int32_t index : move.meldIndices)
        (void)groups.at(static_cast<std::size_t>(index));
}
