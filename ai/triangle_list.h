#pragma once
// The triangles the top level has found: an append-only list of three-card
// entries, repeats included, kept for the life of the computer player.
//
// It reads like a list (size, indexing, iteration) and answers "does some card
// of some triangle have this card's name?" without walking every entry: the
// list keeps, as entries arrive, the set of card names they hold. The list
// only grows, so the set only grows with it, and a long session costs the same
// per question as its first turn.
#include <bitset>
#include <cstddef>
#include <vector>

#include "ai/card_info.h"

class TriangleList {
  public:
    using value_type = TriangleCards;
    using const_iterator = std::vector<TriangleCards>::const_iterator;

    void push_back(const TriangleCards& triangle);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const TriangleCards& operator[](std::size_t i) const { return entries_[i]; }
    // Checked access: throws std::out_of_range past the end.
    const TriangleCards& at(std::size_t i) const { return entries_.at(i); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    void reserve(std::size_t n) { entries_.reserve(n); }

    // Whether some card of some entry has the name of `card`.
    bool Holds(const Card* card) const;
    // Makes Holds answer true for `card` without an entry: the table puts back
    // what a computer player of an earlier session had found, which is all its
    // decisions read of the list.
    void Remember(const Card* card);

  private:
    std::vector<TriangleCards> entries_;
    // Cards of the 4 x 13 table whose name is their rank and suit, by the
    // table's index; anything else (never seen in play) is kept aside and
    // compared by name.
    std::bitset<ai::kSuits * ai::kRanks> regular_;
    std::vector<const Card*> irregular_;
};
