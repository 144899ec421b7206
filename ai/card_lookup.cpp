/*
 * Answers the questions the computer's strategies share: where a card's record lies, which groups
 * or near-melds a card touches, and which loose card ranks highest. Record lookups end in one
 * bounds check, and a group index from a meld list goes through one throwing access. The functions
 * keep no state: they read the table, lists and hand the caller passes.
 */
#include "ai/card_lookup.h"

#include <cstdlib>
#include <utility>

#include "cards/constants.h"

namespace ai {

const CardGroup& GroupAt(const CardGroups& groups, int index) {
    // A negative index wraps to a huge one, which at() refuses as well.
    return groups.at(static_cast<std::size_t>(index));
}

const AlmostCombine& NearMeldAt(const std::vector<AlmostCombine>& nearMelds, int position) {
    return nearMelds.at(static_cast<std::size_t>(position));
}

const CardInfo* FindRecord(const CardInfoTable& table, int suitIndex, int rank) {
    // Ranks start at 1 and columns at 0, so suit 2 with rank 13 is row 2, column 12, while rank 0
    // or 14 yields null.
    if (suitIndex < 0 || suitIndex >= kSuits || rank < 1 || rank > kRanks) return nullptr;
    return &table[static_cast<std::size_t>(suitIndex)][static_cast<std::size_t>(rank - 1)];
}

CardInfo* FindRecord(CardInfoTable& table, int suitIndex, int rank) {
    // Casting const away is sound because the table itself arrived as non-const.
    return const_cast<CardInfo*>(FindRecord(std::as_const(table), suitIndex, rank));
}

const CardInfo* RecordOf(const CardInfoTable& table, const Card* card) {
    if (IsJoker(card)) return nullptr;
    return FindRecord(table, GetIndexSuit(card), card->rank);
}

CardInfo* RecordOf(CardInfoTable& table, const Card* card) {
    return const_cast<CardInfo*>(RecordOf(std::as_const(table), card));
}

const CardInfo* NeighbourOf(const CardInfoTable& table, const Card* card, int offset) {
    if (IsJoker(card)) return nullptr;
    return FindRecord(table, GetIndexSuit(card), card->rank + offset);
}

bool InMelds(const Card* card, const std::vector<int>& meldIndices, const CardGroups& groups) {
    for (int index : meldIndices)
        if (ListHasCard(GroupAt(groups, index), card)) return true;
    return false;
}

Card* HighestOutsideMelds(const std::vector<int>& meldIndices, const CardList& hand,
                          const CardGroups& groups) {
    Card* kept = nullptr;
    for (Card* card : hand) {
        if (IsJoker(card) || InMelds(card, meldIndices, groups)) continue;
        // Strictly greater keeps the first of two equal ranks: with 9, 12, 12 loose, the second
        // card is returned.
        if (!kept || card->rank > kept->rank) kept = card;
    }
    return kept;
}

bool ExtendsAGroup(const Card* top, const CardGroups& groups) {
    for (const CardGroup& group : groups) {
        if (group.size() < 2) continue;
        // The first two cards settle the kind of group, so a pair or set is judged by rank alone
        // and never reaches the suit test.
        if (group[0]->rank == group[1]->rank) {
            if (top->rank == group[0]->rank) return true;
            continue;
        }
        if (!SameText(top->suit, group[0]->suit)) continue;
        for (const Card* card : group)
            if (std::abs(top->rank - card->rank) == 1) return true;
    }
    return false;
}

bool InANearMeld(const Card* card, const std::vector<AlmostCombine>& nearMelds, int& position) {
    for (std::size_t i = 0; i < nearMelds.size(); ++i) {
        if (SameCard(nearMelds[i].first, card) || SameCard(nearMelds[i].second, card)) {
            position = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool FillsANearMeld(const Card* card, const std::vector<AlmostCombine>& nearMelds) {
    for (const AlmostCombine& nearMeld : nearMelds) {
        const Card* first = nearMeld.first;
        // The ranks are two apart, so one step from `first` towards `second` is the gap: 5 and 7,
        // in either order, want 6.
        int wanted = first->rank > nearMeld.second->rank ? first->rank - 1 : first->rank + 1;
        if (card->rank == wanted && SameText(card->suit, first->suit)) return true;
    }
    return false;
}

}  // namespace ai
