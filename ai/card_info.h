#pragma once
// The records of the computer's card knowledge, shared by the computer player
// and its strategies: one CardInfo per card of the 4 x 13 table, and the
// near-meld AlmostCombine (two cards of one suit two ranks apart).
//
// The card lists below are the hand analysis' own shapes: a card list is an
// ordered list of non-owning card pointers, the candidate list a list of
// candidate groups, each indexable like a card list.
#include <array>
#include <string>
#include <vector>

#include "hand/card_group.h"

class Card;

namespace ai {

using CardList = std::vector<Card*>;
using CardGroup = ::CardGroup;
using CardGroups = GroupList;

// The probabilities the knowledge table uses. A card not yet placed is one of
// 52 that could still come; the other three are certainties.
inline constexpr float kUnplaced = 1.0f / 52.0f;
inline constexpr float kGone = 0.0f;
inline constexpr float kHeldByHuman = -1.0f;
inline constexpr float kHeldByComputer = 1.0f;

inline constexpr int kSuits = 4;
inline constexpr int kRanks = 13;

}  // namespace ai

// What the computer knows about one card.
struct CardInfo {
    std::string name;
    std::string suit;
    int rank = 0;
    float probability = ai::kUnplaced;
    // For the computer's own cards: 0 loose, 1 only in a near-meld that can
    // still be completed, 2 in a pair at best, 3 or more the largest meld.
    int groupSize = 0;
    // For the computer's own cards: every candidate group holding the card.
    std::vector<int> groupIndices;
};

// Indexed [suit index][rank - 1]; strategies only read it.
using CardInfoTable = std::array<std::array<CardInfo, ai::kRanks>, ai::kSuits>;

// Two cards of the computer's hand, same suit, ranks two apart: the middle
// card would make a run. `first` comes earlier in the hand than `second`.
struct AlmostCombine {
    Card* first = nullptr;
    Card* second = nullptr;
};

// A triangle: a hand card and the two partners it forms live pairs with.
using TriangleCards = std::array<Card*, 3>;
