// The three orders a player can choose for the hand on the table. Every sort is
// stable, and every card is brought into place by exchanging two positions of
// playerHand: the card that stood at the target moves to where the brought card
// was. The results depend on that exchange.
#include "hand/player.h"

namespace {

// A stable insertion sort: a hand is short, and this one never allocates.
template <class Less>
void StableSort(std::vector<Card*>& list, Less less) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        Card* card = list[i];
        std::size_t j = i;
        for (; j > 0 && less(card, list[j - 1]); --j)
            list[j] = list[j - 1];
        list[j] = card;
    }
}

}  // namespace

bool CompareCards(const Card* a, const Card* b) {
    return a->rank < b->rank;
}

bool CompareCardsBySuit(const Card* a, const Card* b) {
    return a->suit < b->suit;
}

void Player::SortOneList(std::vector<Card*>& list) const {
    StableSort(list, CompareCards);
}

void Player::BringCard(Card* card, std::size_t to) {
    const long from = playerHand.indexOf(card);
    if (from < 0 || to >= playerHand.size()) return;
    playerHand.swap(static_cast<std::size_t>(from), to);
}

void Player::SortByRank() {
    SortOneList(playerHandAux);
    for (std::size_t i = 0; i < playerHandAux.size(); ++i)
        BringCard(playerHandAux[i], i);
}

// playerHandAux is in rank order, so after a stable sort by suit it is ordered by
// suit and by rank within a suit.
void Player::SortBySuit() {
    StableSort(playerHandAux, CompareCardsBySuit);
    for (std::size_t i = 0; i < playerHandAux.size(); ++i)
        BringCard(playerHandAux[i], i);
}

// The melds of bestPlay first, in the order of the arrangement and each in the
// order its group was built; then the other cards by rank, or by suit and by
// rank within a suit, or as they stand.
void Player::SortByMelds(bool byRank, bool bySuit) {
    std::size_t q = 0;
    for (int32_t index : bestPlay->meldIndices) {
        const CardGroup& meld = groups.at(static_cast<std::size_t>(index));
        for (std::size_t j = 0; j < meld.size(); ++j)
            BringCard(meld[j], q + j);
        q += meld.size();
    }
    rest_.clear();
    for (std::size_t p = q; p < playerHand.size(); ++p)
        rest_.push_back(playerHand[p]);
    // By suit means by suit, then by rank within a suit.
    if (byRank || bySuit) StableSort(rest_, CompareCards);
    if (!byRank && bySuit) StableSort(rest_, CompareCardsBySuit);
    for (Card* card : rest_) {
        if (q >= playerHand.size()) break;
        BringCard(card, q++);
    }
}
