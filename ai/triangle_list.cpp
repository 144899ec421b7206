#include "ai/triangle_list.h"

#include "ai/card_lookup.h"
#include "cards/constants.h"

namespace {

// The card's index in the 4 x 13 table when its name is exactly its rank in
// decimal and its suit letter; -1 otherwise. Two such cards have equal names
// exactly when they have equal indices.
int RegularIndex(const Card* card) {
    if (ai::IsJoker(card) || card->suit.size() != 1) return -1;
    char letter = card->suit[0];
    if (letter != 'C' && letter != 'D' && letter != 'H' && letter != 'S') return -1;
    const std::string& name = card->name;
    int rank = card->rank;
    bool matches = rank < 10 ? name.size() == 2 && name[0] == '0' + rank && name[1] == letter
                             : name.size() == 3 && name[0] == '1' && name[1] == '0' + (rank - 10) &&
                                   name[2] == letter;
    if (!matches) return -1;
    return GetIndexSuit(card) * ai::kRanks + (rank - 1);
}

}  // namespace

void TriangleList::push_back(const TriangleCards& triangle) {
    entries_.push_back(triangle);
    for (const Card* card : triangle)
        Remember(card);
}

void TriangleList::Remember(const Card* card) {
    if (!card) return;
    int index = RegularIndex(card);
    if (index >= 0)
        regular_.set(static_cast<std::size_t>(index));
    else
        irregular_.push_back(card);
}

bool TriangleList::Holds(const Card* card) const {
    int index = RegularIndex(card);
    if (index >= 0 && regular_.test(static_cast<std::size_t>(index))) return true;
    for (const Card* other : irregular_)
        if (ai::SameCard(other, card)) return true;
    if (index >= 0) return false;
    // An irregular card may share its name with a regular one: compare names.
    for (const TriangleCards& triangle : entries_)
        for (const Card* member : triangle)
            if (member && ai::SameCard(member, card)) return true;
    return false;
}
