#pragma once
// The strategy of the "Normal" level: the easy strategy's draw test, with card
// knowledge for the discard. A pair counts as worth keeping only while a card
// that completes it is still available, and a loose card whose near-meld can
// no longer be completed stays in the hand (unless that near-meld sits at
// position 2 of the list).
//
// The strategy holds one Constants for its suit index; the discard pile and,
// in the fallback, the near-melds it is handed are not consulted.
#include <vector>

#include "ai/card_info.h"
#include "cards/constants.h"

class Card;

class HardAI {
  public:
    bool IsValidCard(const Card* top, const ai::CardGroups& groups,
                     const std::vector<AlmostCombine>& nearMelds) const;
    bool CardAlmostCombine(const Card* card, const std::vector<AlmostCombine>& nearMelds,
                           int& position) const;
    // True when the card is in no meld of three or more and in no pair that
    // can still be completed.
    bool UnusefulCard(const Card* card, const ai::CardGroups& groups,
                      const CardInfoTable& cardInfo) const;
    Card* GetUnusefulCard(const CardInfoTable& cardInfo, const ai::CardGroups& groups,
                          const ai::CardList& hand, const std::vector<AlmostCombine>& nearMelds,
                          const ai::CardList& pile) const;
    Card* ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                    const ai::CardGroups& groups, const std::vector<AlmostCombine>& nearMelds,
                    const ai::CardList& pile) const;

    Constants constants;
};
