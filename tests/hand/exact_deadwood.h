#pragma once
// An exact answer for a hand, worked out from the cards alone: the least
// deadwood over every way of laying down disjoint melds, and the least deadwood
// left after laying down one of the cards first. It knows nothing of groups,
// arrangements or display order; the tests hold the game's analysis against it
// and the benchmarks time it beside the game's.
//
// The melds of the game are the sets of three or four cards of one rank, the
// runs of three or more consecutive ranks of one suit (ace low, no wrap-around),
// and any card together with both jokers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace exact {

struct CardFact {
    int rank = 0;   // 1 to 13, jokers 52 and 53
    char suit = 0;  // 'C', 'D', 'H', 'S', jokers 'J'
    int value() const { return rank < 10 ? rank : 10; }
};

// Every meld the hand can lay down, as a set of positions of `hand`.
inline std::vector<uint32_t> AllMelds(const std::vector<CardFact>& hand) {
    const int n = static_cast<int>(hand.size());
    std::vector<uint32_t> melds;
    // Sets: every three or four cards of one rank.
    for (int rank = 1; rank <= 13; ++rank) {
        std::vector<int> same;
        for (int p = 0; p < n; ++p)
            if (hand[static_cast<std::size_t>(p)].rank == rank &&
                hand[static_cast<std::size_t>(p)].suit != 'J')
                same.push_back(p);
        const auto count = static_cast<uint32_t>(same.size());
        for (uint32_t pick = 0; pick < (1u << count); ++pick) {
            const int size = __builtin_popcount(pick);
            if (size != 3 && size != 4) continue;
            uint32_t set = 0;
            for (uint32_t i = 0; i < count; ++i)
                if (pick >> i & 1) set |= 1u << same[i];
            melds.push_back(set);
        }
    }
    // Runs: from every card, as far up its suit as the hand goes.
    auto find = [&](int rank, char suit) {
        for (int p = 0; p < n; ++p)
            if (hand[static_cast<std::size_t>(p)].rank == rank &&
                hand[static_cast<std::size_t>(p)].suit == suit)
                return p;
        return -1;
    };
    for (int start = 0; start < n; ++start) {
        if (hand[static_cast<std::size_t>(start)].suit == 'J') continue;
        const CardFact& first = hand[static_cast<std::size_t>(start)];
        uint32_t run = 1u << start;
        for (int rank = first.rank + 1, length = 2; rank <= 13; ++rank, ++length) {
            const int next = find(rank, first.suit);
            if (next < 0) break;
            run |= 1u << next;
            if (length >= 3) melds.push_back(run);
        }
    }
    // A card with both jokers.
    const int low = find(52, 'J'), high = find(53, 'J');
    if (low >= 0 && high >= 0)
        for (int p = 0; p < n; ++p)
            if (hand[static_cast<std::size_t>(p)].suit != 'J')
                melds.push_back(1u << p | 1u << low | 1u << high);
    return melds;
}

// The least deadwood of `hand` (at most 20 cards): the lowest card left is either
// deadwood or lies in a meld that fits in what is left; remembered per set of
// cards left.
inline int LeastDeadwood(const std::vector<CardFact>& hand) {
    const int n = static_cast<int>(hand.size());
    const std::vector<uint32_t> melds = AllMelds(hand);
    std::vector<std::vector<uint32_t>> byLowest(static_cast<std::size_t>(n));
    for (uint32_t m : melds)
        byLowest[static_cast<std::size_t>(__builtin_ctz(m))].push_back(m);
    std::vector<int> memo(std::size_t{1} << n, -1);
    std::function<int(uint32_t)> least = [&](uint32_t left) -> int {
        if (!left) return 0;
        int& known = memo[left];
        if (known >= 0) return known;
        const int low = __builtin_ctz(left);
        int best = hand[static_cast<std::size_t>(low)].value() + least(left & (left - 1));
        for (uint32_t m : byLowest[static_cast<std::size_t>(low)])
            if ((m & left) == m) best = std::min(best, least(left & ~m));
        return known = best;
    };
    return least((1u << n) - 1);
}

// The least deadwood left after laying down one card of `hand` (the best of its
// possible lay-downs); 0 for an empty hand.
inline int LeastDeadwoodAfterLayDown(const std::vector<CardFact>& hand) {
    if (hand.empty()) return 0;
    int best = -1;
    for (std::size_t down = 0; down < hand.size(); ++down) {
        std::vector<CardFact> rest = hand;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(down));
        const int deadwood = LeastDeadwood(rest);
        if (best < 0 || deadwood < best) best = deadwood;
    }
    return best;
}

}  // namespace exact
