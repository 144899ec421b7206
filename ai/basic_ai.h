#pragma once
// The strategy of the "Very Easy" level: it looks only at its own hand. It
// takes the top discard when the card extends a group it already holds, and it
// discards the highest card that belongs to no group. Its fallback discard is
// the rule every other level falls back on as well.
//
// The hand is the rank-ordered working copy of the hand analysis; "higher"
// always means higher rank (Ace lowest, King highest), never point value, and
// ties go to the earlier card in hand order. The strategy holds no data.
#include <vector>

#include "ai/card_info.h"

class Card;

class BasicAI {
  public:
    // Whether to take `top`: it extends a candidate group.
    bool IsValidCard(const Card* top, const ai::CardGroups& groups) const;
    // The highest-ranked card in no candidate group, or null when every card has one.
    Card* GetUnusefulCard(const ai::CardGroups& groups, const ai::CardList& hand) const;
    // True when no candidate group holds the card.
    bool UnusefulCard(const Card* card, const ai::CardGroups& groups) const;
    // The highest-ranked card outside the best arrangement's melds; null when
    // all are melded. Pairs do not protect a card here, only melds do.
    Card* ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                    const ai::CardGroups& groups) const;
};
