#pragma once
// The arrangements of the last search, in search order.
//
// It reads like a list of PlayCards (size, indexing, iteration). Clearing it
// keeps its arrangements for reuse, so a new search refills them without
// allocating, and every arrangement keeps its address while it is in the list:
// the best arrangement may point at one.
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "hand/play_cards.h"

class PlayList {
  public:
    template <bool Const>
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PlayCards;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const PlayCards*, PlayCards*>;
        using reference = std::conditional_t<Const, const PlayCards&, PlayCards&>;

        Iterator() = default;
        explicit Iterator(const std::unique_ptr<PlayCards>* at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return at_->get(); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const = default;

      private:
        const std::unique_ptr<PlayCards>* at_ = nullptr;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    PlayCards& operator[](std::size_t i) { return *pool_[i]; }
    const PlayCards& operator[](std::size_t i) const { return *pool_[i]; }
    // Checked access: throws std::out_of_range past the end.
    PlayCards& at(std::size_t i) {
        if (i >= size_) throw std::out_of_range("PlayList::at");
        return *pool_[i];
    }
    const PlayCards& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("PlayList::at");
        return *pool_[i];
    }
    PlayCards& back() { return at(size_ - 1); }
    const PlayCards& back() const { return at(size_ - 1); }
    iterator begin() { return iterator(pool_.data()); }
    iterator end() { return iterator(pool_.data() + size_); }
    const_iterator begin() const { return const_iterator(pool_.data()); }
    const_iterator end() const { return const_iterator(pool_.data() + size_); }

    void clear() { size_ = 0; }
    // Appends an arrangement without melds and with all counts 0.
    PlayCards& Append() {
        if (size_ == pool_.size()) {
            pool_.push_back(std::make_unique<PlayCards>());
            pool_.back()->meldIndices.reserve(4);  // an 11-card hand holds at most 3 melds
        }
        PlayCards& play = *pool_[size_++];
        play.Reset(0);
        return play;
    }

  private:
    std::vector<std::unique_ptr<PlayCards>> pool_;
    std::size_t size_ = 0;
};
