#pragma once
// Small lookups every part of the computer opponent shares: matching cards by
// name, checked access to the candidate list, the knowledge record of a card
// and its neighbours, and the fallback discard rule.
//
// Cards are matched by their name text everywhere, never by the object: two
// references denote the same card exactly when the names are equal.
//
// A joker (suit "J", rank 52 or 53) has no record in the 4 x 13 table. Every
// record lookup goes through FindRecord, which answers null for anything
// outside the table, so a rule that reaches for a joker's record, or for the
// card below an Ace or above a King, finds nothing: neither available nor
// unplaced.
#include <string>
#include <vector>

#include "ai/card_info.h"
#include "cards/card.h"

namespace ai {

// Names and suits are two or three letters, compared in the hand analysis'
// innermost loops: compared here letter by letter, without a library call.
inline bool SameText(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

inline bool SameCard(const Card* a, const Card* b) {
    return a == b || SameText(a->name, b->name);
}

// Whether the list (a card list or a candidate group) holds a card of that name.
template <class List>
bool ListHasCard(const List& list, const Card* card) {
    for (const Card* c : list)
        if (SameCard(c, card)) return true;
    return false;
}

// Jokers count as always melded: never a discard candidate, no knowledge.
inline bool IsJoker(const Card* card) {
    return (card->suit.size() == 1 && card->suit[0] == 'J') || card->rank < 1 ||
           card->rank > kRanks;
}

// The candidate group at `index`. An index outside the list is a programming
// error: it throws std::out_of_range and so ends the operation.
const CardGroup& GroupAt(const CardGroups& groups, int index);
// The near-meld at `position`, checked the same way.
const AlmostCombine& NearMeldAt(const std::vector<AlmostCombine>& nearMelds, int position);

// The record of the card of that suit index and rank, or null outside the table.
const CardInfo* FindRecord(const CardInfoTable& table, int suitIndex, int rank);
CardInfo* FindRecord(CardInfoTable& table, int suitIndex, int rank);
// The card's own record; null for a joker.
const CardInfo* RecordOf(const CardInfoTable& table, const Card* card);
CardInfo* RecordOf(CardInfoTable& table, const Card* card);
// The record `offset` ranks away from `card` in the card's suit, or null.
const CardInfo* NeighbourOf(const CardInfoTable& table, const Card* card, int offset);

// Available: not gone and not with the human (not yet placed, or the computer's).
inline bool IsAvailable(const CardInfo* record) {
    return record && record->probability > 0.0f;
}
// Unplaced: still in the stock or unseen in the human's hand.
inline bool IsUnplaced(const CardInfo* record) {
    return record && record->probability > 0.0f && record->probability < 1.0f;
}

// Whether some group named by `meldIndices` holds the card.
bool InMelds(const Card* card, const std::vector<int>& meldIndices, const CardGroups& groups);

// The shared fallback discard: the highest-ranked card outside the melds named
// by `meldIndices`, the earlier one in hand order on equal rank; null when every
// card is melded. Jokers are never chosen.
Card* HighestOutsideMelds(const std::vector<int>& meldIndices, const CardList& hand,
                          const CardGroups& groups);

// The draw test on the candidate list that the easier levels share: the top
// card extends a set-like group by its rank, or a run-like group by the suit of
// the group's first card and a rank next to one of its cards.
bool ExtendsAGroup(const Card* top, const CardGroups& groups);

// The near-meld test: the card is the missing middle card of some near-meld.
bool FillsANearMeld(const Card* card, const std::vector<AlmostCombine>& nearMelds);

// Whether the card is one of the two cards of some near-meld; `position` is then
// the position of the first such near-meld in the list.
bool InANearMeld(const Card* card, const std::vector<AlmostCombine>& nearMelds, int& position);

}  // namespace ai
