// The first two stages of an analysis one at a time, and the small rules the
// groups are built from. Cards are compared by id: another card object with a
// name of the hand is the same card.
#include "hand/player.h"

bool RunCards(const Card* a, const Card* b) {
    return rules::Neighbours(a->id, b->id);
}

bool Player::PairCards(const Card* a, const Card* b) const {
    return rules::Pairs(a->id, b->id);
}

void Player::FindGroups() {
    ids_.clear();
    for (const Card* card : playerHandAux)
        ids_.push_back(card->id);
    analysis_.Analyse(ids_);
    cards_.assign(playerHandAux.begin(), playerHandAux.end());
    const std::span<const int32_t> held = analysis_.heldPositions();
    for (std::size_t p = 0; p < held.size(); ++p)
        playerHandAux[p] = cards_[static_cast<std::size_t>(held[p])];
    AdoptGroups(analysis_.generatedGroupCount());
}

void Player::FindPlays() {
    SetPointsHand();
    AdoptPlays(analysis_.searchedCount());
    noMelds_.Reset(pointsHand);
    bestPlay = &noMelds_;
}

bool Player::MeldCanCombine(std::span<const int32_t> meldIndices,
                            std::span<Card* const> group) const {
    for (int32_t index : meldIndices) {
        const CardGroup& meld = groups.at(static_cast<std::size_t>(index));
        if (!CompleteDifferentLists(meld, group)) return false;
    }
    return true;
}

bool Player::CompleteDifferentLists(std::span<Card* const> a, std::span<Card* const> b) const {
    for (const Card* x : a)
        for (const Card* y : b)
            if (x->id == y->id) return false;
    return true;
}

void Player::SetMove(const Move& move) const {
    for (int32_t index : move.meldIndices)
        (void)groups.at(static_cast<std::size_t>(index));
}
