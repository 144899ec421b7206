// The three orders a player can choose for the hand on the table, on the rules
// library's sorts of card ids. Every card is brought into place by exchanging
// two positions of playerHand: the card that stood at the target moves to where
// the brought card was. The results depend on that exchange.
#include "hand/player.h"

namespace {

// Reorders `cards` so that their ids read as `ids` (a reordering of theirs),
// moving each card forward past the others, so that cards of one id keep their
// order among themselves.
template <class Cards, class Swap>
void FollowIds(const Cards& cards, std::span<const rules::CardId> ids, Swap swap) {
    for (std::size_t i = 0; i < ids.size() && i < cards.size(); ++i) {
        std::size_t j = i;
        while (j < cards.size() && cards[j]->id != ids[i])
            ++j;
        if (j == cards.size()) continue;
        for (; j > i; --j)
            swap(j - 1, j);
    }
}

template <class Cards>
void IdsOf(const Cards& cards, std::vector<rules::CardId>& ids) {
    ids.clear();
    for (const Card* card : cards)
        ids.push_back(card->id);
}

}  // namespace

bool CompareCards(const Card* a, const Card* b) {
    return rules::RankOf(a->id) < rules::RankOf(b->id);
}

bool CompareCardsBySuit(const Card* a, const Card* b) {
    return rules::SuitSortKey(a->id) < rules::SuitSortKey(b->id);
}

void Player::SortOneList(std::vector<Card*>& list) const {
    IdsOf(list, ids_);
    rules::SortByRank(ids_);
    FollowIds(list, ids_, [&](std::size_t a, std::size_t b) { std::swap(list[a], list[b]); });
}

void Player::BringCard(Card* card, std::size_t to) {
    const long from = playerHand.indexOf(card);
    if (from < 0 || to >= playerHand.size()) return;
    playerHand.swap(static_cast<std::size_t>(from), to);
}

// The order comes from playerHandAux, the last analysis' working copy, and not
// from the hand: a card dragged to another place since keeps its rank's order.
void Player::SortByRank() {
    SortOneList(playerHandAux);
    for (std::size_t i = 0; i < playerHandAux.size(); ++i)
        BringCard(playerHandAux[i], i);
}

// playerHandAux is left in this order, by suit and by rank within a suit, until
// the next analysis.
void Player::SortBySuit() {
    IdsOf(playerHandAux, ids_);
    rules::SortBySuit(ids_);
    FollowIds(playerHandAux, ids_,
              [&](std::size_t a, std::size_t b) { std::swap(playerHandAux[a], playerHandAux[b]); });
    for (std::size_t i = 0; i < playerHandAux.size(); ++i)
        BringCard(playerHandAux[i], i);
}

void Player::SortByMelds(bool byRank, bool bySuit) {
    IdsOf(playerHand, ids_);
    rules::SortByMelds(ids_, analysis_, byRank, bySuit);
    FollowIds(playerHand, ids_, [&](std::size_t a, std::size_t b) { playerHand.swap(a, b); });
}
