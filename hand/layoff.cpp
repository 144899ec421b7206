// What the defender needs after a knock: its own deadwood cards, and whether one
// of them extends a meld of the closer.
#include "hand/player.h"

// Read over playerHandAux as it stands and not as the analysis' working copy:
// a sort by suit reorders it, and the table looks the positions up in it.
std::vector<int32_t> Player::GetListIndexOfDeadwoodCards() const {
    const rules::CardSet melded = analysis_.MeldedCards();
    std::vector<int32_t> positions;
    for (std::size_t p = 0; p < playerHandAux.size(); ++p)
        if (!rules::Has(melded, playerHandAux[p]->id)) positions.push_back(static_cast<int32_t>(p));
    return positions;
}

bool Player::CardCanCombineWithClosePlay(const Card* card) const {
    return analysis_.Fits(card->id);
}
