#pragma once
// The exact search behind the best arrangement: over every set of pairwise
// disjoint candidate melds of a hand, the least deadwood and, for an eleven-card
// hand, the arrangement to close with.
//
// Cards are positions of the rank-sorted working copy and a meld is a bit set of
// positions, so the search only ANDs and ORs words. Sets are visited in the
// order of their ascending lists of candidate positions compared
// lexicographically (a set before its extensions, then by the next candidate),
// so the first set found with a value is the lexicographically smallest one
// with it. Subtrees that cannot beat what was already found are cut: the cards
// that no later candidate covers stay deadwood whatever is chosen.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rules {

class MeldPacking {
  public:
    // Starts a new hand: `values` are the card values by position, in rank order
    // (so the last free position holds the highest-ranked free card); at most 64.
    void Start(std::span<const int32_t> values);
    // Appends a candidate meld; its index is the number of candidates before it.
    void AddCandidate(std::uint64_t positions);
    std::uint64_t candidate(std::size_t index) const { return masks_[index]; }

    // Value of the cards at the positions of `positions`.
    int32_t ValueOf(std::uint64_t positions) const;
    // The value an eleven-card hand keeps once its highest-ranked unmelded card is
    // laid down: the deadwood of `melded` minus that card's value (0 when every
    // card is melded).
    int32_t DeadwoodAfterLayDown(std::uint64_t melded) const;

    // Searches every set of disjoint candidates.
    // - Least deadwood: records the first set whose deadwood is below
    //   `deadwoodToBeat` and below every set visited before it.
    // - With `closing`: records the first set that improves on (`layDownToBeat`,
    //   `deadwoodToTie`) in the order "least DeadwoodAfterLayDown, then least
    //   deadwood"; a set with exactly `layDownToBeat` counts as an improvement
    //   when its deadwood is at most `deadwoodToTie`.
    void Search(int32_t deadwoodToBeat, bool closing, int32_t layDownToBeat, int32_t deadwoodToTie);

    // Results of the last Search.
    bool foundLess() const { return foundLess_; }
    // The candidates of the recorded least-deadwood set, ascending.
    std::span<const int> leastSet() const { return {leastSet_.data(), leastCount_}; }
    bool foundClosing() const { return foundClosing_; }
    int32_t closingLayDown() const { return closingLayDown_; }
    std::uint64_t closingMelded() const { return closingMelded_; }

  private:
    void Visit(std::size_t next, std::uint64_t used, int32_t meldedValue, std::size_t depth);

    // A set of disjoint melds of three or more cards out of 64 positions.
    static constexpr std::size_t kMaxMelds = 21;

    std::array<int32_t, 64> values_{};
    std::uint64_t hand_ = 0;
    int32_t points_ = 0;
    std::vector<std::uint64_t> masks_;
    std::vector<int32_t> meldValues_;
    std::vector<std::uint64_t> coverFrom_;  // coverFrom_[c]: every card some candidate >= c holds

    std::array<int, kMaxMelds> chosen_{};
    bool closing_ = false;
    bool foundLess_ = false;
    int32_t leastDeadwood_ = 0;
    std::array<int, kMaxMelds> leastSet_{};
    std::size_t leastCount_ = 0;
    bool foundClosing_ = false;
    int32_t closingLayDown_ = 0;
    int32_t closingDeadwood_ = 0;
    std::uint64_t closingMelded_ = 0;
};

}  // namespace rules
