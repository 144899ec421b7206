// A hand's analysis on card ids. Cards are compared by id, so a card that
// stands twice in a hand (which no deck deals) never pairs with itself, as the
// table's names never did; groups and melds are sets of working-copy positions.
#include "rules/melds.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <stdexcept>

namespace rules {

namespace {

std::uint64_t Above(std::size_t p) {
    return p >= 63 ? 0 : ~std::uint64_t{0} << (p + 1);
}

// A stable insertion sort: a hand is short, and this one never allocates.
template <class Less>
void StableSort(CardId* first, CardId* last, Less less) {
    for (CardId* i = first + (first == last ? 0 : 1); i < last; ++i) {
        const CardId card = *i;
        CardId* j = i;
        for (; j > first && less(card, *(j - 1)); --j)
            *j = *(j - 1);
        *j = card;
    }
}

bool ByRank(CardId a, CardId b) {
    return RankOf(a) < RankOf(b);
}

bool BySuit(CardId a, CardId b) {
    return SuitSortKey(a) < SuitSortKey(b);
}

// Exchanges the first `card` of `hand` with the card at `to`; nothing when the
// hand no longer holds it or `to` is past its end.
void BringCard(std::vector<CardId>& hand, CardId card, std::size_t to) {
    const auto from = std::find(hand.begin(), hand.end(), card);
    if (from == hand.end() || to >= hand.size()) return;
    std::iter_swap(from, hand.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace

void MeldGroup::Add(CardId card, int position) {
    if (count_ == kCapacity) throw std::length_error("MeldGroup: more cards than a group can hold");
    cards_[count_++] = card;
    positions_ |= std::uint64_t{1} << position;
}

bool Neighbours(CardId a, CardId b) {
    return std::abs(RankOf(a) - RankOf(b)) == 1 && SuitOf(a) == SuitOf(b);
}

bool Pairs(CardId a, CardId b) {
    if (a == b) return false;  // a card does not pair with itself
    if (IsJoker(a) || IsJoker(b)) return true;
    return RankOf(a) == RankOf(b) || Neighbours(a, b);
}

void HandAnalysis::Analyse(std::span<const CardId> hand) {
    if (hand.size() > 64) throw std::length_error("HandAnalysis: a hand of more than 64 cards");
    for (CardId card : hand)
        if (!IsCard(card))
            throw std::invalid_argument("HandAnalysis: " + std::to_string(card) + " is not a card");
    Load(hand);
    FindGroups();
    FindArrangements();
    ChooseBest();
    SettleBest();
}

void HandAnalysis::Clear() {
    sorted_.clear();
    held_.clear();
    groups_.clear();
    generated_ = 0;
    arrangementCount_ = 0;
    searched_ = 0;
    points_ = 0;
    noMelds_.meldIndices.clear();
    noMelds_.meldedCards = 0;
    noMelds_.deadwoodCards = 0;
    noMelds_.deadwood = 0;
    best_ = -1;
    closingKnown_ = false;
    closingMelded_ = 0;
    closingLayDown_ = 0;
}

void HandAnalysis::ForgetBest() {
    best_ = -1;
    closingKnown_ = false;
}

// The working copy is the hand stably sorted by rank; the facts of each position
// are gathered once, as bit sets where the generation asks about many cards.
void HandAnalysis::Load(std::span<const CardId> hand) {
    const std::size_t n = hand.size();
    sorted_.assign(hand.begin(), hand.end());
    held_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CardId card = sorted_[i];
        std::size_t j = i;
        for (; j > 0 && RankOf(card) < RankOf(sorted_[j - 1]); --j) {
            sorted_[j] = sorted_[j - 1];
            held_[j] = held_[j - 1];
        }
        sorted_[j] = card;
        held_[j] = static_cast<int32_t>(i);
    }
    points_ = 0;
    jokers_ = 0;
    for (std::size_t p = 0; p < n; ++p) {
        ranks_[p] = RankOf(sorted_[p]);
        values_[p] = ValueOf(sorted_[p]);
        points_ += values_[p];
        if (IsJoker(sorted_[p])) jokers_ |= std::uint64_t{1} << p;
        neighbours_[p] = 0;
        sameRank_[p] = 0;
    }
    for (std::size_t p = 0; p < n; ++p) {
        for (std::size_t q = p + 1; q < n; ++q) {
            const std::uint64_t bits = std::uint64_t{1} << p | std::uint64_t{1} << q;
            if (ranks_[p] == ranks_[q]) {
                sameRank_[p] |= bits;
                sameRank_[q] |= bits;
            } else if (Neighbours(sorted_[p], sorted_[q])) {
                neighbours_[p] |= std::uint64_t{1} << q;
                neighbours_[q] |= std::uint64_t{1} << p;
            }
        }
    }
    noMelds_.meldIndices.clear();
    noMelds_.meldedCards = 0;
    noMelds_.deadwoodCards = static_cast<int32_t>(n);
    noMelds_.deadwood = points_;
}

// For every pair (i, j) of the working copy that Pairs accepts, the group
// T = [c[i], c[j]] grows over the later cards: a set (i and j of one rank) by
// cards of its rank, any other group by a card one rank away from a card of T
// and of that card's suit. Every state T reaches is appended, and so is its
// final state, which therefore appears twice when T grew. The cards of a group
// stand in working-copy order.
void HandAnalysis::FindGroups() {
    groups_.clear();
    const std::size_t n = sorted_.size();
    MeldGroup group;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const std::uint64_t jBit = std::uint64_t{1} << j;
            const bool isSet = (sameRank_[i] & jBit) != 0;
            const bool pairs =
                isSet || (neighbours_[i] & jBit) || ((jokers_ >> i | jokers_ >> j) & 1);
            if (!pairs || sorted_[i] == sorted_[j]) continue;
            group.clear();
            group.Add(sorted_[i], static_cast<int>(i));
            group.Add(sorted_[j], static_cast<int>(j));
            // The cards a later card must touch to join: a set's rank, or the
            // neighbours of every card in the group so far. Later cards only widen
            // the reach beyond themselves, so taking the lowest reachable one each
            // time visits the same cards as trying each in turn.
            std::uint64_t reach = isSet ? sameRank_[i] : neighbours_[i] | neighbours_[j];
            for (std::uint64_t next = reach & Above(j); next;) {
                const auto k = static_cast<std::size_t>(std::countr_zero(next));
                group.Add(sorted_[k], static_cast<int>(k));
                groups_.push_back(group);
                if (!isSet) reach |= neighbours_[k];
                next = reach & Above(k);
            }
            groups_.push_back(group);
        }
    }
    generated_ = groups_.size();
}

Arrangement& HandAnalysis::NextArrangement() {
    if (arrangementCount_ == arrangements_.size()) {
        arrangements_.emplace_back();
        arrangements_.back().meldIndices.reserve(4);  // an 11-card hand holds at most 3 melds
    }
    Arrangement& a = arrangements_[arrangementCount_++];
    a.meldIndices.clear();
    a.meldedCards = 0;
    a.deadwoodCards = 0;
    a.deadwood = 0;
    return a;
}

// With L = the number of groups minus one, groups i, j, k below L only: the last
// group is never laid down, since it repeats the one before it or is a pair. For
// each meld i, every disjoint meld j (before or after i) starts an arrangement
// [i, j] that then takes, greedily, every later meld k that shares no card with
// it; then [i] alone follows.
void HandAnalysis::FindArrangements() {
    arrangementCount_ = 0;
    searched_ = 0;
    if (groups_.size() <= 1) return;
    const std::size_t last = groups_.size() - 1;
    melds_.clear();
    for (std::size_t x = 0; x < last; ++x) {
        const MeldGroup& g = groups_[x];
        if (g.size() < 3) continue;
        int32_t value = 0;
        for (CardId card : g)
            value += ValueOf(card);
        melds_.push_back(
            {static_cast<int32_t>(x), g.positions(), static_cast<int32_t>(g.size()), value});
    }
    const auto handSize = static_cast<int32_t>(sorted_.size());
    auto settle = [&](Arrangement& a, int32_t melded, int32_t meldedValue) {
        a.meldedCards = melded;
        a.deadwoodCards = handSize - melded;
        a.deadwood = points_ - meldedValue;
    };
    const std::size_t count = melds_.size();
    for (std::size_t a = 0; a < count; ++a) {
        const Meld& first = melds_[a];
        for (std::size_t b = 0; b < count; ++b) {
            const Meld& second = melds_[b];
            if (b == a || (first.positions & second.positions)) continue;
            Arrangement& play = NextArrangement();
            play.meldIndices.push_back(first.index);
            play.meldIndices.push_back(second.index);
            std::uint64_t used = first.positions | second.positions;
            int32_t melded = first.size + second.size;
            int32_t value = first.value + second.value;
            for (std::size_t c = b + 1; c < count; ++c) {
                const Meld& next = melds_[c];
                if (used & next.positions) continue;
                play.meldIndices.push_back(next.index);
                used |= next.positions;
                melded += next.size;
                value += next.value;
            }
            settle(play, melded, value);
        }
        Arrangement& single = NextArrangement();
        single.meldIndices.push_back(first.index);
        settle(single, first.size, first.value);
    }
    searched_ = arrangementCount_;
}

// The first arrangement of least deadwood in search order: a later one replaces
// the chosen one only when its deadwood is strictly smaller.
void HandAnalysis::ChooseBest() {
    best_ = -1;
    for (std::size_t i = 0; i < arrangementCount_; ++i)
        if (arrangements_[i].deadwood < best().deadwood) best_ = static_cast<int>(i);
}

// The search above never forms the set of the first, second and fourth card of a
// rank held four times, and its greedy extension takes the first group that
// fits, so for some hands it misses the least deadwood. This settles it exactly:
//
// Candidates, in this order: the groups of three or more cards except the last
// entry, by index (a grown group's repeat left out), then for each rank held
// four times (ranks ascending) the set of its first, second and fourth card in
// working-copy order. When some set of disjoint candidates has less deadwood
// than the best arrangement, the lexicographically smallest list of candidate
// positions among those of least deadwood becomes a new arrangement (meld
// indices ascending) and the best; the sets of a rank held four times that it
// uses are appended to the groups first. Otherwise nothing changes.
//
// With eleven cards the card laid down when closing is not part of the count, so
// the arrangement to close with is the one with the least deadwood after its
// highest-ranked unmelded card is laid down: the best arrangement when it is one
// of those, otherwise the one of least deadwood among them, then the
// lexicographically smallest list of candidate positions. Gin, Knock, CanClose
// and CloseCard read it; everything else reads the best arrangement.
void HandAnalysis::SettleBest() {
    const std::size_t n = sorted_.size();
    closingKnown_ = false;
    packing_.Start(std::span<const int32_t>(values_.data(), n));
    candidateGroups_.clear();
    fourSets_.clear();
    std::uint64_t previous = 0;
    for (std::size_t x = 0; x + 1 < groups_.size(); ++x) {
        const MeldGroup& g = groups_[x];
        if (g.size() < 3) continue;
        // The repeat of a grown group is the same meld; the earlier index is the
        // one a smallest list would name.
        if (g.positions() == previous) continue;
        previous = g.positions();
        packing_.AddCandidate(g.positions());
        candidateGroups_.push_back(static_cast<int32_t>(x));
    }
    for (std::size_t p = 0; p + 3 < n; ++p) {
        const int32_t rank = ranks_[p];
        const bool four = ranks_[p + 3] == rank && (p == 0 || ranks_[p - 1] != rank) &&
                          (p + 4 == n || ranks_[p + 4] != rank);
        if (!four) continue;
        packing_.AddCandidate((std::uint64_t{1} << p) | (std::uint64_t{1} << (p + 1)) |
                              (std::uint64_t{1} << (p + 3)));
        candidateGroups_.push_back(-1 - static_cast<int32_t>(fourSets_.size()));
        fourSets_.push_back(
            {static_cast<int>(p), static_cast<int>(p + 1), static_cast<int>(p + 3)});
    }

    const bool eleven = n == 11;
    std::uint64_t bestMelded = MeldedPositions(best());
    int32_t bestLayDown = packing_.DeadwoodAfterLayDown(bestMelded);
    packing_.Search(best().deadwood, eleven, bestLayDown, best().deadwood);

    if (packing_.foundLess()) {
        Arrangement& play = NextArrangement();
        int32_t melded = 0;
        int32_t meldedValue = 0;
        for (int candidate : packing_.leastSet()) {
            int32_t index = candidateGroups_[static_cast<std::size_t>(candidate)];
            if (index < 0) {
                MeldGroup set;
                for (int p : fourSets_[static_cast<std::size_t>(-1 - index)])
                    set.Add(sorted_[static_cast<std::size_t>(p)], p);
                groups_.push_back(set);
                index = static_cast<int32_t>(groups_.size() - 1);
            }
            const MeldGroup& g = groups_[static_cast<std::size_t>(index)];
            play.meldIndices.push_back(index);
            melded += static_cast<int32_t>(g.size());
            for (CardId card : g)
                meldedValue += ValueOf(card);
        }
        play.meldedCards = melded;
        play.deadwoodCards = static_cast<int32_t>(n) - melded;
        play.deadwood = points_ - meldedValue;
        best_ = static_cast<int>(arrangementCount_ - 1);
        bestMelded = MeldedPositions(play);
        bestLayDown = packing_.DeadwoodAfterLayDown(bestMelded);
    }

    if (!eleven) return;
    closingKnown_ = true;
    if (bestLayDown == packing_.closingLayDown() || !packing_.foundClosing()) {
        closingMelded_ = bestMelded;
        closingLayDown_ = bestLayDown;
    } else {
        closingMelded_ = packing_.closingMelded();
        closingLayDown_ = packing_.closingLayDown();
    }
}

std::uint64_t HandAnalysis::MeldedPositions(const Arrangement& a) const {
    std::uint64_t melded = 0;
    for (int32_t index : a.meldIndices)
        melded |= groups_[static_cast<std::size_t>(index)].positions();
    return melded;
}

const Arrangement& HandAnalysis::best() const {
    return best_ < 0 ? noMelds_ : arrangements_[static_cast<std::size_t>(best_)];
}

bool HandAnalysis::BigGin() const {
    return best().meldedCards == 11;
}

bool HandAnalysis::Gin() const {
    if (closingKnown_) return std::popcount(closingMelded_) == 10;
    return best().meldedCards == 10;
}

bool HandAnalysis::Knock() const {
    if (closingKnown_) return closingLayDown_ <= 10;
    return best().deadwood <= 10;
}

bool HandAnalysis::CanClose() const {
    const int melded = closingKnown_ ? std::popcount(closingMelded_) : best().meldedCards;
    return melded == 10 || melded == 11 || Knock();
}

// By rank and not by value: a king beats a ten.
CardId HandAnalysis::CloseCard() const {
    const CardSet melded = closingKnown_ ? 0 : MeldedCards();
    CardId kept = kNoCard;
    for (std::size_t p = 0; p < sorted_.size(); ++p) {
        const CardId card = sorted_[p];
        if (closingKnown_ ? (closingMelded_ >> p & 1) != 0 : Has(melded, card)) continue;
        if (kept == kNoCard || RankOf(card) > RankOf(kept)) kept = card;
    }
    return kept;
}

int32_t HandAnalysis::DeadwoodAfterLayDown() const {
    if (closingKnown_) return closingLayDown_;
    if (sorted_.size() != 11) return Deadwood();
    const CardId laid = CloseCard();
    return Deadwood() - (laid == kNoCard ? 0 : ValueOf(laid));
}

CardSet HandAnalysis::MeldedCards() const {
    CardSet melded = 0;
    for (int32_t index : best().meldIndices)
        for (CardId card : groups_[static_cast<std::size_t>(index)])
            melded |= Bit(card);
    return melded;
}

CardSet HandAnalysis::DeadwoodCards() const {
    const CardSet melded = MeldedCards();
    CardSet rest = 0;
    for (CardId card : sorted_)
        if (!Has(melded, card)) rest |= Bit(card);
    return rest;
}

void HandAnalysis::DeadwoodPositions(std::vector<int32_t>& out) const {
    out.clear();
    const CardSet melded = MeldedCards();
    for (std::size_t p = 0; p < sorted_.size(); ++p)
        if (!Has(melded, sorted_[p])) out.push_back(static_cast<int32_t>(p));
}

// A meld whose first two cards share a rank is a set and takes a card of that
// rank; any other meld is a run and takes a card one rank away from any of its
// cards, of that card's suit. So a run takes the cards just below and just above
// it (no wrap-around from king to ace), a set of four takes nothing, and the
// joker meld (a card X and both jokers) takes the neighbours of X in X's suit.
bool HandAnalysis::Fits(CardId card) const {
    if (!IsCard(card)) return false;
    for (int32_t index : best().meldIndices) {
        const MeldGroup& meld = groups_[static_cast<std::size_t>(index)];
        if (meld.size() < 2) continue;
        if (RankOf(meld[0]) == RankOf(meld[1])) {
            if (RankOf(card) == RankOf(meld[0])) return true;
            continue;
        }
        for (CardId melded : meld)
            if (Neighbours(melded, card)) return true;
    }
    return false;
}

void SortByRank(std::vector<CardId>& hand) {
    StableSort(hand.data(), hand.data() + hand.size(), ByRank);
}

// By rank first, so that within a suit the cards go by rank.
void SortBySuit(std::vector<CardId>& hand) {
    SortByRank(hand);
    StableSort(hand.data(), hand.data() + hand.size(), BySuit);
}

void SortByMelds(std::vector<CardId>& hand, const HandAnalysis& analysis, bool byRank,
                 bool bySuit) {
    std::size_t q = 0;
    for (int32_t index : analysis.best().meldIndices) {
        const MeldGroup& meld = analysis.groups()[static_cast<std::size_t>(index)];
        for (std::size_t j = 0; j < meld.size(); ++j)
            BringCard(hand, meld[j], q + j);
        q += meld.size();
    }
    // The cards left behind the melds, in the order the exchanges left them.
    if (q >= hand.size()) return;
    CardId* rest = hand.data() + q;
    CardId* end = hand.data() + hand.size();
    if (byRank || bySuit) StableSort(rest, end, ByRank);
    if (!byRank && bySuit) StableSort(rest, end, BySuit);
}

}  // namespace rules
