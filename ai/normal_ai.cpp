/*
 * Settles the take and discard questions by looking a card up in the hand's candidate groups and
 * near-melds. The discard has two stages: GetUnusefulCard searches the cards that sit in no group,
 * and when it finds none the caller falls back on ThrowCard. Nothing is kept between calls, so the
 * groups and near-melds passed in must already match the hand.
 */
#include "ai/normal_ai.h"

#include "ai/card_lookup.h"

bool NormalAI::IsValidCard(const Card* top, const ai::CardGroups& groups,
                           const std::vector<AlmostCombine>& nearMelds) const {
    return ai::ExtendsAGroup(top, groups) || ai::FillsANearMeld(top, nearMelds);
}

bool NormalAI::CardAlmostCombine(const Card* card, const std::vector<AlmostCombine>& nearMelds,
                                 int& position) const {
    return ai::InANearMeld(card, nearMelds, position);
}

bool NormalAI::UnusefulCard(const Card* card, const ai::CardGroups& groups) const {
    for (const ai::CardGroup& group : groups)
        if (ai::ListHasCard(group, card)) return false;
    return true;
}

Card* NormalAI::GetUnusefulCard(const ai::CardGroups& groups, const ai::CardList& hand,
                                const std::vector<AlmostCombine>& nearMelds,
                                const ai::CardList& /*pile*/) const {
    Card* pick = nullptr;
    for (Card* card : hand) {
        if (ai::IsJoker(card) || !UnusefulCard(card, groups)) continue;
        if (!pick) {
            pick = card;
            continue;
        }
        int pickPosition = 0;
        int cardPosition = 0;
        bool pickHasNearMeld = CardAlmostCombine(pick, nearMelds, pickPosition);
        bool cardHasNearMeld = CardAlmostCombine(card, nearMelds, cardPosition);
        // The first loose card becomes the pick untested. With a near-meld at position 0 or 1 it
        // holds against a card that has none: a five at position 1 stays against a king, while at
        // position 2 it yields even to an ace.
        if (pickHasNearMeld && !cardHasNearMeld) {
            // A pick whose near-meld sits far down the list gives way to a
            // card that has none, whatever the ranks.
            if (pickPosition >= 2) pick = card;
        } else if (cardHasNearMeld && cardPosition >= 2) {
            // A card whose near-meld sits far down the list never takes over.
        } else if (card->rank > pick->rank) {
            pick = card;
        }
    }
    return pick;
}

Card* NormalAI::ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                          const ai::CardGroups& groups,
                          const std::vector<AlmostCombine>& /*nearMelds*/,
                          const ai::CardList& /*pile*/) const {
    return ai::HighestOutsideMelds(meldIndices, hand, groups);
}
