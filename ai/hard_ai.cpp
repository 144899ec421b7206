#include "ai/hard_ai.h"

#include "ai/card_lookup.h"

bool HardAI::IsValidCard(const Card* top, const ai::CardGroups& groups,
                         const std::vector<AlmostCombine>& nearMelds) const {
    return ai::ExtendsAGroup(top, groups) || ai::FillsANearMeld(top, nearMelds);
}

bool HardAI::CardAlmostCombine(const Card* card, const std::vector<AlmostCombine>& nearMelds,
                               int& position) const {
    return ai::InANearMeld(card, nearMelds, position);
}

bool HardAI::UnusefulCard(const Card* card, const ai::CardGroups& groups,
                          const CardInfoTable& cardInfo) const {
    for (const ai::CardGroup& group : groups) {
        if (!ai::ListHasCard(group, card)) continue;
        // Any meld of three or more keeps the card.
        if (group.size() != 2) return false;
        const Card* a = group[0];
        const Card* b = group[1];
        if (a->rank == b->rank) {
            // A pair of one rank lives while a card of that rank in one of the
            // two other suits is still available.
            int suitA = constants.GetIndexSuit(a);
            int suitB = constants.GetIndexSuit(b);
            for (int s = 0; s < ai::kSuits; ++s) {
                if (s == suitA || s == suitB) continue;
                if (ai::IsAvailable(ai::FindRecord(cardInfo, s, a->rank))) return false;
            }
        } else if (ai::SameText(a->suit, b->suit) &&
                   (a->rank - b->rank == 1 || b->rank - a->rank == 1)) {
            // Neighbours r, r+1 of one suit live through r-1 or r+2; there is
            // nothing below an Ace and nothing above a King.
            int low = a->rank < b->rank ? a->rank : b->rank;
            int suit = constants.GetIndexSuit(a);
            if (low != 1 && ai::IsAvailable(ai::FindRecord(cardInfo, suit, low - 1))) return false;
            if (low + 1 != ai::kRanks && ai::IsAvailable(ai::FindRecord(cardInfo, suit, low + 2)))
                return false;
        }
        // A pair that cannot be completed any more does not decide.
    }
    return true;
}

Card* HardAI::GetUnusefulCard(const CardInfoTable& cardInfo, const ai::CardGroups& groups,
                              const ai::CardList& hand, const std::vector<AlmostCombine>& nearMelds,
                              const ai::CardList& /*pile*/) const {
    Card* pick = nullptr;
    for (Card* card : hand) {
        if (ai::IsJoker(card) || !UnusefulCard(card, groups, cardInfo)) continue;
        int position = 0;
        if (CardAlmostCombine(card, nearMelds, position)) {
            const AlmostCombine& nearMeld = ai::NearMeldAt(nearMelds, position);
            const Card* lower =
                nearMeld.first->rank < nearMeld.second->rank ? nearMeld.first : nearMeld.second;
            const CardInfo* middle =
                ai::FindRecord(cardInfo, constants.GetIndexSuit(lower), lower->rank + 1);
            // A near-meld that can still be completed does not protect the
            // card; one whose middle card is gone does, except at position 2.
            if (!ai::IsAvailable(middle) && position != 2) continue;
        }
        if (!pick || card->rank > pick->rank) pick = card;
    }
    return pick;
}

Card* HardAI::ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                        const ai::CardGroups& groups,
                        const std::vector<AlmostCombine>& /*nearMelds*/,
                        const ai::CardList& /*pile*/) const {
    return ai::HighestOutsideMelds(meldIndices, hand, groups);
}
