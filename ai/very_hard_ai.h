#pragma once
// The strategy of the "Hard" level. It reads the computer's card knowledge and
// keeps a play style between decisions:
//   'k' (0) default rules;
//   'g' (1) nine cards melded and a best meld can still grow while enough cards
//       are unseen: take only cheap discards, and close only with gin;
//   't' (3) five or more ten-point cards: discard an unmelded ten-point card;
//   'l' (4) exactly eight cards melded: take any discard below 5 points and
//       throw the unmelded card of highest value.
// Style 2 ('G') is reported like 'g' but nothing sets it.
//
// The style lives as long as the table: it is not reset between turns, deals
// or matches, and only UpdateBehavior changes it.
//
// The very hard strategy of the top level shares every rule here except its
// scoring discard, so the rules are free functions both classes call.
#include <vector>

#include "ai/card_info.h"
#include "hand/play_cards.h"

class Card;

namespace very_hard_rules {

bool IsValidCard(int behavior, const Card* card, const ai::CardGroups& groups,
                 const std::vector<AlmostCombine>& nearMelds, int deadwood, int discardValue);
char GetBehavvior(int behavior);
Card* ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                const ai::CardGroups& groups);
bool CardIsInBestMelds(const Card* card, const std::vector<int>& meldIndices,
                       const ai::CardGroups& groups);
bool UnusefulCard(const Card* card, const ai::CardGroups& groups, const CardInfoTable& cardInfo,
                  const PlayCards& bestPlay);
bool OnlyCombineWithMelds(const Card* card, const PlayCards& bestPlay, const ai::CardGroups& groups,
                          const CardInfoTable& cardInfo);
bool CardCannotMeld(const Card* card, const CardInfoTable& cardInfo, const ai::CardGroups& groups);
int UpdateBehavior(int behavior, const PlayCards& bestPlay, const ai::CardList& hand,
                   const CardInfoTable& cardInfo, const ai::CardGroups& groups, int discardCount);
bool GinIsPossible(const PlayCards& bestPlay, const CardInfoTable& cardInfo,
                   const ai::CardGroups& groups);
// The discard candidates: hand cards outside the best melds, never a joker.
bool IsCandidate(const Card* card, const PlayCards& bestPlay, const ai::CardGroups& groups);
// Style 'l': the candidate of highest point value, the earliest on equal value.
Card* HighestValueCandidate(const ai::CardList& hand, const PlayCards& bestPlay,
                            const ai::CardGroups& groups);

}  // namespace very_hard_rules

// The rules both styled strategies ("Hard" and "Very Hard") play by, with the
// play style they keep between decisions. Only the preferred discard differs
// between the two, so each adds its own GetUnusefulCard.
class StyledRules {
  public:
    // The draw test. `meldIndices` is not consulted; `deadwood` is the hand's
    // before taking, `discardValue` the value of the card ThrowCard would throw.
    bool IsValidCard(const Card* card, const std::vector<int>& meldIndices,
                     const ai::CardGroups& groups, const std::vector<AlmostCombine>& nearMelds,
                     int deadwood, int discardValue) const;
    char GetBehavvior() const;
    // The fallback discard: the highest-ranked card outside the best melds.
    Card* ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                    const ai::CardGroups& groups, const std::vector<AlmostCombine>& nearMelds,
                    const ai::CardList& pile) const;
    bool CardIsInBestMelds(const Card* card, const std::vector<int>& meldIndices,
                           const ai::CardGroups& groups) const;
    bool UnusefulCard(const Card* card, const ai::CardGroups& groups, const CardInfoTable& cardInfo,
                      const PlayCards& bestPlay, const ai::CardList& opponentTakenCards) const;
    bool OnlyCombineWithMelds(const Card* card, const PlayCards& bestPlay,
                              const ai::CardGroups& groups, const CardInfoTable& cardInfo) const;
    bool CardCannotMeld(const Card* card, const CardInfoTable& cardInfo,
                        const ai::CardGroups& groups) const;
    // Runs before every discard choice of the strategy's level. The two match
    // scores are not consulted.
    void UpdateBehavior(const PlayCards& bestPlay, const ai::CardList& hand,
                        const CardInfoTable& cardInfo, const ai::CardGroups& groups,
                        int discardCount, int ownPoints, int opponentPoints);
    bool GinIsPossible(const PlayCards& bestPlay, const CardInfoTable& cardInfo,
                       const ai::CardGroups& groups) const;

    int behavior = 0;
};

class VeryHardAI : public StyledRules {
  public:
    // The preferred discard by the current style, or null.
    Card* GetUnusefulCard(const CardInfoTable& cardInfo, const ai::CardGroups& groups,
                          const ai::CardList& hand, const std::vector<AlmostCombine>& nearMelds,
                          const ai::CardList& pile, const PlayCards& bestPlay,
                          const ai::CardList& opponentTakenCards) const;
};
