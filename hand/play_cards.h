#pragma once
// One arrangement of a hand: which candidate groups it lays down as melds, how
// many cards those melds hold and how much deadwood the rest of the hand leaves.
#include <cstdint>
#include <span>
#include <vector>

#include "hand/card_group.h"

class Card;

class PlayCards {
  public:
    PlayCards() = default;
    explicit PlayCards(int32_t deadwoodValue) : deadwood(deadwoodValue) {}

    // No melds, no counted cards, and `deadwoodValue` as the deadwood.
    void Reset(int32_t deadwoodValue);
    void Clone(const PlayCards& other);
    // Counts the melds named by `meldIndices` in `groups`, which were built from
    // `hand`; `pointsHand` is the total value of `hand`. An index outside `groups`
    // is a programming error: it throws std::out_of_range and changes nothing.
    void CalculateStats(const GroupList& groups, std::span<Card* const> hand, int32_t pointsHand);
    // Deadwood low enough to knock with.
    bool CanClose() const { return deadwood <= 10; }

    std::vector<int32_t> meldIndices;  // indices into the owner's groups, in the order chosen
    int32_t meldedCards = 0;
    int32_t deadwoodCards = 0;
    int32_t deadwood = 0;
};

// A list of group indices handed to Player::SetMove.
struct Move {
    std::vector<int32_t> meldIndices;
};
