#pragma once
// One candidate group of a hand: a short card list that also remembers which
// positions of the rank-sorted working copy its cards came from.
//
// Groups are rebuilt after every change of a hand, so they keep their cards
// inline: clearing and refilling the list of groups reuses its storage and no
// group allocates. The positions form a bit set, so "these two groups share no
// card" is one AND. Names are unique within a hand, so a position stands for a
// name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

class Card;

class CardGroup {
  public:
    // The longest group a hand can form is a run from ace to king.
    static constexpr std::size_t kCapacity = 16;

    using value_type = Card*;
    using size_type = std::size_t;
    using const_iterator = Card* const*;
    using iterator = const_iterator;

    CardGroup() = default;

    // Appends `card`, which stands at `position` of the working copy the group is
    // built from (a position below 64). Past the capacity this is a programming
    // error and throws std::length_error.
    void Add(Card* card, int position) {
        if (count_ == kCapacity)
            throw std::length_error("CardGroup: more cards than a group can hold");
        cards_[count_++] = card;
        positions_ |= std::uint64_t{1} << position;
    }
    void clear() {
        count_ = 0;
        positions_ = 0;
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Card* operator[](std::size_t i) const { return cards_[i]; }
    // Checked access: throws std::out_of_range past the end.
    Card* at(std::size_t i) const {
        if (i >= count_) throw std::out_of_range("CardGroup::at");
        return cards_[i];
    }
    Card* front() const { return at(0); }
    Card* back() const { return at(count_ - 1); }
    const_iterator begin() const { return cards_.data(); }
    const_iterator end() const { return cards_.data() + count_; }
    Card* const* data() const { return cards_.data(); }

    // Bit p is set when the card at position p of the working copy is in the group.
    std::uint64_t positions() const { return positions_; }

  private:
    std::array<Card*, kCapacity> cards_{};
    std::size_t count_ = 0;
    std::uint64_t positions_ = 0;
};

// The candidate groups of a hand, addressed by index.
using GroupList = std::vector<CardGroup>;
