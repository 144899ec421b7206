#pragma once
// The strategy of the "Very Hard" level: the very hard strategy with a scoring
// discard. Every candidate gets a keep-score from 0 to 7 and the lowest score
// is thrown. The score rewards cards that can still grow into melds, cards in
// a recorded triangle (a card that forms two live pairs at once), and cards of
// a rank the human seems to collect.
//
// It keeps its own play style, separate from the very hard strategy's, with
// the same rules and the same lifetime (the life of the table).
#include <vector>

#include "ai/card_info.h"
#include "ai/triangle_list.h"
#include "ai/very_hard_ai.h"
#include "hand/play_cards.h"

class Card;

class ExtremeAI : public StyledRules {
  public:
    // The candidate of lowest keep-score; on equal scores the higher rank, then
    // the earlier card. Style 'l' throws the highest value instead, and style
    // 't' scores only Jacks, Queens and Kings (none when it has none).
    Card* GetUnusefulCard(const CardInfoTable& cardInfo, const ai::CardGroups& groups,
                          const ai::CardList& hand, const std::vector<AlmostCombine>& nearMelds,
                          const ai::CardList& pile, const PlayCards& bestPlay,
                          const ai::CardList& opponentTakenCards,
                          const TriangleList& triangleCards) const;
    // Keep-score 0 to 7; lower means a better discard.
    int GetScoreCard(const Card* card, const ai::CardGroups& groups, const CardInfoTable& cardInfo,
                     const PlayCards& bestPlay, const ai::CardList& opponentTakenCards,
                     const std::vector<AlmostCombine>& nearMelds,
                     const TriangleList& triangleCards) const;
    bool IsTriangleCard(const Card* card, const TriangleList& triangleCards) const;
    // The most cards still available to complete one of the card's pairs (0 to 2).
    int GetNumberOfCardsCanCombineInBestMeldOfCard(const Card* card, const CardInfoTable& cardInfo,
                                                   const ai::CardGroups& groups) const;
    // The human holds more cards of this rank taken from the pile than lie in it.
    bool UsefulCardForPlayer(const Card* card, const CardInfoTable& cardInfo,
                             const ai::CardList& opponentTakenCards) const;
    // Whether the two cards can still become part of a meld.
    bool ParCanCombine(const Card* a, const Card* b, const CardInfoTable& cardInfo) const;
};
