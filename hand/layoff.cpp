// What the defender needs after a knock: its own deadwood cards, and whether one
// of them extends a meld of the closer.
#include <cstdlib>

#include "hand/player.h"

std::vector<int32_t> Player::GetListIndexOfDeadwoodCards() const {
    std::vector<int32_t> positions;
    for (std::size_t p = 0; p < playerHandAux.size(); ++p)
        if (!InBestMelds(playerHandAux[p])) positions.push_back(static_cast<int32_t>(p));
    return positions;
}

// A meld whose first two cards share a rank is a set and takes a card of that
// rank; any other meld is a run and takes a card one rank away from any of its
// cards, of that card's suit. So a run takes the cards just below and just above
// it (no wrap-around from king to ace), a set of four takes nothing, and the
// joker meld (a card X and both jokers) takes the neighbours of X in X's suit.
bool Player::CardCanCombineWithClosePlay(const Card* card) const {
    for (int32_t index : bestPlay->meldIndices) {
        const CardGroup& meld = groups.at(static_cast<std::size_t>(index));
        if (meld.size() < 2) continue;
        if (meld[0]->rank == meld[1]->rank) {
            if (card->rank == meld[0]->rank) return true;
            continue;
        }
        for (const Card* melded : meld)
            if (std::abs(melded->rank - card->rank) == 1 && melded->suit == card->suit) return true;
    }
    return false;
}
