#pragma once
// A hand's analysis on card ids: its candidate groups, the arrangements that
// combine them, the arrangement with the least deadwood, what closing would
// leave, the cards a lay-off may add to its melds, and the three orders a
// player can choose for a hand. The table's Player and the deal model both
// read it, so a hand is judged the same everywhere.
//
// The analysis works on the working copy: the hand in the order it is held,
// stably sorted by rank. Groups, arrangements and positions refer to it. Its
// results, including the order of groups and arrangements and the choice among
// arrangements of equal deadwood, are part of the contract: the computer's
// strategies read them.
//
// A hand of more than 64 cards cannot come from one deck; analysing one throws
// std::length_error. Nothing allocates once the analysis has seen a hand of
// the same size.
//
// The analysis keeps its groups as bit sets of positions and its arrangements
// as one list of meld indices: groups() and arrangement() build their objects
// from those on the first call after an analysis, so a reader that copies the
// results into its own shapes (the table's Player) reads the compact form and
// never pays for them. One analysis is read from one thread at a time.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/cards.h"
#include "rules/meld_packing.h"

namespace rules {

// One candidate group: a short list of cards, and the positions of the working
// copy they came from as a bit set, so "these two share no card" is one AND.
// The cards stand in working-copy order, so the positions alone name them.
class MeldGroup {
  public:
    // The longest group a hand can form is a run from ace to king.
    static constexpr std::size_t kCapacity = 16;

    // Past the capacity this is a programming error and throws std::length_error.
    void Add(CardId card, int position);
    void clear() {
        count_ = 0;
        positions_ = 0;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    CardId operator[](std::size_t i) const { return cards_[i]; }
    const CardId* begin() const { return cards_.data(); }
    const CardId* end() const { return cards_.data() + count_; }
    std::uint64_t positions() const { return positions_; }

  private:
    std::array<CardId, kCapacity> cards_{};
    std::size_t count_ = 0;
    std::uint64_t positions_ = 0;
};

// One arrangement: which groups it lays down as melds, how many cards they hold
// and the deadwood the rest of the hand leaves.
struct Arrangement {
    std::vector<int32_t> meldIndices;  // indices into groups(), in the order chosen
    int32_t meldedCards = 0;
    int32_t deadwoodCards = 0;
    int32_t deadwood = 0;
};

class HandAnalysis {
  public:
    // Analyses `hand`, given in the order it is held. Anything that is not a
    // card id throws std::invalid_argument and more than 64 cards
    // std::length_error, both leaving the last analysis as it was. A hand that
    // holds cards twice so often that a group passes MeldGroup::kCapacity (no
    // deck deals one) throws std::length_error too and leaves the analysis
    // cleared.
    void Analyse(std::span<const CardId> hand);
    // Forgets the last hand: no cards, no melds, no deadwood.
    void Clear();
    // Keeps the cards, groups and arrangements but forgets the choice: the best
    // arrangement becomes the one without melds and nothing is known of closing,
    // as for a hand that forms no meld.
    void ForgetBest();

    std::span<const CardId> workingCopy() const { return {sorted_.data(), sorted_.size()}; }
    // For each position of the working copy, where that card stood in the hand
    // as it was given.
    std::span<const int32_t> heldPositions() const { return {held_.data(), held_.size()}; }
    // The candidate groups: those the generation built, then the sets of a rank
    // held four times that the settled arrangement needed.
    const std::vector<MeldGroup>& groups() const;
    std::size_t groupCount() const { return groupMasks_.size(); }
    std::size_t generatedGroupCount() const { return generated_; }
    // groups()[x].positions(), without building the groups.
    std::uint64_t groupPositions(std::size_t x) const { return groupMasks_[x]; }
    // The arrangements of the search, in search order (the settled least one last
    // when the search missed it).
    std::size_t arrangementCount() const { return playCount_; }
    // How many of them the search found; a settled one comes after these.
    std::size_t searchedCount() const { return searched_; }
    const Arrangement& arrangement(std::size_t i) const;
    // arrangement(i)'s figures, without building the arrangements.
    std::span<const int32_t> meldIndicesOf(std::size_t i) const {
        return {playMelds_.data() + plays_[i].first, plays_[i].count};
    }
    int32_t meldedCardsOf(std::size_t i) const { return plays_[i].melded; }
    int32_t deadwoodCardsOf(std::size_t i) const {
        return static_cast<int32_t>(sorted_.size()) - plays_[i].melded;
    }
    int32_t deadwoodOf(std::size_t i) const { return plays_[i].deadwood; }
    // The arrangement of least deadwood; without melds when the hand forms none.
    const Arrangement& best() const { return best_ < 0 ? noMelds_ : bestArrangement_; }
    // Its index among the arrangements, or -1 for the one without melds.
    int bestIndex() const { return best_; }
    int32_t handPoints() const { return points_; }

    int32_t Deadwood() const { return best().deadwood; }
    bool BigGin() const;
    bool Gin() const;
    bool Knock() const;
    bool CanClose() const;
    // The card laid face down when closing with eleven cards: the highest-ranked
    // card outside the closing melds, the first of equal ranks in working-copy
    // order; kNoCard when every card is melded or the hand is empty.
    CardId CloseCard() const;
    // The deadwood that counts when closing now: with eleven cards, what is left
    // once the closing card is laid down; otherwise the whole deadwood.
    int32_t DeadwoodAfterLayDown() const;

    // The cards of the best arrangement's melds, and the others.
    CardSet MeldedCards() const;
    CardSet DeadwoodCards() const;
    // The working-copy positions of the deadwood cards, ascending.
    void DeadwoodPositions(std::vector<int32_t>& out) const;
    // Whether `card` extends a meld of the best arrangement: a set takes its
    // rank, a run a card one rank away from one of its cards in that card's suit.
    bool Fits(CardId card) const;

  private:
    // An arrangement in the list: its meld indices are playMelds_[first, first + count).
    struct Play {
        uint32_t first;
        uint32_t count;
        int32_t melded;
        int32_t deadwood;
    };
    // A group the search may lay down as a meld, with its figures.
    struct Meld {
        int32_t index;
        std::uint64_t positions;
        int32_t size;
        int32_t value;
    };

    void Load(std::span<const CardId> hand);
    void FindGroups();
    void FindArrangements();
    void ChooseBest();
    void SettleBest();
    void FindArrangementsByScan();
    // Room for `count` more meld indices after those of the arrangements so far;
    // AddPlay then closes the next arrangement over the first `used` of them.
    int32_t* MeldSlots(std::size_t count) {
        if (playMelds_.size() < meldsUsed_ + count)
            playMelds_.resize(std::max(2 * playMelds_.size(), meldsUsed_ + count));
        return playMelds_.data() + meldsUsed_;
    }
    void AddPlay(uint32_t used, int32_t melded, int32_t deadwood) {
        if (playCount_ == plays_.size())
            plays_.resize(std::max<std::size_t>(2 * plays_.size(), 16));
        plays_[playCount_++] = {static_cast<uint32_t>(meldsUsed_), used, melded, deadwood};
        meldsUsed_ += used;
    }
    std::uint64_t MeldedPositions() const;

    // The working copy and, by position, the facts the generation reads.
    std::vector<CardId> sorted_;
    std::vector<int32_t> held_;
    std::array<int32_t, 64> ranks_{};
    std::array<int32_t, 64> values_{};
    // Bit q of neighbours_[p]: the card at q is one rank from the card at p, in
    // its suit; of sameRank_[p]: the card at q has the rank of the card at p
    // (p's own bit included).
    std::array<std::uint64_t, 64> neighbours_{};
    std::array<std::uint64_t, 64> sameRank_{};
    std::uint64_t jokers_ = 0;
    // The positions by rank and by suit and rank while a hand loads; all zero
    // in between.
    std::array<std::uint64_t, 16> byRank_{};
    std::array<std::uint64_t, 5 * 16> bySuitRank_{};

    std::vector<std::uint64_t> groupMasks_;
    std::size_t generated_ = 0;
    std::vector<Meld> melds_;
    std::array<std::uint64_t, 64> rows_{};  // which melds share no card, meld by meld
    // Both lists are used as buffers: only their first playCount_ and meldsUsed_
    // entries hold the arrangements.
    std::vector<Play> plays_;
    std::size_t playCount_ = 0;
    std::vector<int32_t> playMelds_;
    std::size_t meldsUsed_ = 0;
    std::size_t searched_ = 0;
    int best_ = -1;
    Arrangement bestArrangement_;
    Arrangement noMelds_;
    int32_t points_ = 0;

    MeldPacking packing_;
    // Per candidate of packing_: the group index, or -1 - k for the k-th
    // three-card set of a rank held four times.
    std::vector<int32_t> candidateGroups_;
    std::vector<std::uint64_t> fourSets_;

    // The closing arrangement of an eleven-card hand.
    bool closingKnown_ = false;
    std::uint64_t closingMelded_ = 0;
    int32_t closingLayDown_ = 0;

    // The objects of groups() and arrangement(), built on demand. arrangements_
    // only grows, so that its index lists keep their storage.
    mutable std::vector<MeldGroup> groups_;
    mutable bool groupsBuilt_ = true;
    mutable std::vector<Arrangement> arrangements_;
    mutable bool arrangementsBuilt_ = true;
};

// The pairing rules the groups grow from: two cards one rank apart in one suit,
// and two different cards that may start a group (a joker, equal ranks or
// neighbours).
bool Neighbours(CardId a, CardId b);
bool Pairs(CardId a, CardId b);

// The three orders of a hand. Each is stable and brings every card into place
// by exchanging two positions of `hand` (the card that stood at the target goes
// where the brought card was); the results depend on that exchange.
void SortByRank(std::vector<CardId>& hand);
void SortBySuit(std::vector<CardId>& hand);
// The melds of `analysis` (which analysed `hand` as it stands) first, in the
// order of the arrangement and each in the order its group was built; then the
// other cards by rank, by suit and rank within a suit, or as they stand. A card
// of those melds that `hand` no longer holds is skipped and keeps its place in
// the count.
void SortByMelds(std::vector<CardId>& hand, const HandAnalysis& analysis, bool byRank, bool bySuit);

}  // namespace rules
