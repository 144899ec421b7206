/*
 * Answers the draw question from the candidate groups alone, and picks discards under two
 * different exclusions: one spares every card of a candidate group, the other only melded cards.
 */
#include "ai/basic_ai.h"

#include "ai/card_lookup.h"

bool BasicAI::IsValidCard(const Card* top, const ai::CardGroups& groups) const {
    return ai::ExtendsAGroup(top, groups);
}

bool BasicAI::UnusefulCard(const Card* card, const ai::CardGroups& groups) const {
    for (const ai::CardGroup& group : groups)
        if (ai::ListHasCard(group, card)) return false;
    return true;
}

Card* BasicAI::GetUnusefulCard(const ai::CardGroups& groups, const ai::CardList& hand) const {
    Card* pick = nullptr;
    for (Card* card : hand) {
        if (ai::IsJoker(card) || !UnusefulCard(card, groups)) continue;
        // Strictly greater, so of two Nines the one met first stays picked.
        if (!pick || card->rank > pick->rank) pick = card;
    }
    return pick;
}

Card* BasicAI::ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                         const ai::CardGroups& groups) const {
    return ai::HighestOutsideMelds(meldIndices, hand, groups);
}
