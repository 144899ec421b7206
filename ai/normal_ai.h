#pragma once
// The strategy of the "Easy" level: the basic strategy plus the near-melds of
// the hand. It takes a discard that fills the gap of a near-meld, and when it
// chooses among loose cards it weighs where their near-melds sit in the list.
//
// The position of a near-meld is its index in the near-meld list, counted from
// 0 in the order the computer player built it. The strategy holds no data; the
// discard pile it is handed is not consulted.
#include <vector>

#include "ai/card_info.h"

class Card;

class NormalAI {
  public:
    // Take `top` when it extends a candidate group or is a near-meld's middle card.
    bool IsValidCard(const Card* top, const ai::CardGroups& groups,
                     const std::vector<AlmostCombine>& nearMelds) const;
    // The first near-meld holding the card: writes its position and answers
    // true; otherwise answers false and leaves `position` as it was.
    bool CardAlmostCombine(const Card* card, const std::vector<AlmostCombine>& nearMelds,
                           int& position) const;
    // True when no candidate group, pairs included, holds the card.
    bool UnusefulCard(const Card* card, const ai::CardGroups& groups) const;
    // Among the cards in no group: the position rule of their near-melds, then rank.
    Card* GetUnusefulCard(const ai::CardGroups& groups, const ai::CardList& hand,
                          const std::vector<AlmostCombine>& nearMelds,
                          const ai::CardList& pile) const;
    // The shared fallback discard (highest card outside the best melds).
    Card* ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                    const ai::CardGroups& groups, const std::vector<AlmostCombine>& nearMelds,
                    const ai::CardList& pile) const;
};
