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

// The number of positions in `set`, inline: without a popcount instruction in
// the target, std::popcount is a library call, and the search counts often.
int Size(std::uint64_t set) {
    set -= (set >> 1) & 0x5555555555555555u;
    set = (set & 0x3333333333333333u) + ((set >> 2) & 0x3333333333333333u);
    set = (set + (set >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((set * 0x0101010101010101u) >> 56);
}

std::uint64_t Above(std::size_t p) {
    return p >= 63 ? 0 : ~std::uint64_t{0} << (p + 1);
}

// What the analysis reads of a card, by id. In the position tables the jokers
// take ranks 14 and 15, and 1 and 2 of a suit of their own: next to each other,
// as their ranks 52 and 53 are. Every key has a neighbour on either side within
// its table.
struct Facts {
    std::uint8_t value;
    bool joker;
    std::uint8_t rankKey;
    std::uint8_t suitRankKey;
};

constexpr std::array<Facts, kCardsWithJokers> MakeFacts() {
    std::array<Facts, kCardsWithJokers> facts{};
    for (CardId id = 0; id < kCardsWithJokers; ++id) {
        const bool joker = IsJoker(id);
        facts[static_cast<std::size_t>(id)] = {
            static_cast<std::uint8_t>(ValueOf(id)), joker,
            static_cast<std::uint8_t>(joker ? id - kFirstJoker + 14 : RankOf(id)),
            static_cast<std::uint8_t>(SuitOf(id) * 16 +
                                      (joker ? id - kFirstJoker + 1 : RankOf(id)))};
    }
    return facts;
}
constexpr std::array<Facts, kCardsWithJokers> kFacts = MakeFacts();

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
    groupsBuilt_ = false;
    arrangementsBuilt_ = false;
    Load(hand);
    FindGroups();
    FindArrangements();
    ChooseBest();
    SettleBest();
    if (best_ >= 0) {
        const std::span<const int32_t> melds = meldIndicesOf(static_cast<std::size_t>(best_));
        bestArrangement_.meldIndices.assign(melds.begin(), melds.end());
        bestArrangement_.meldedCards = meldedCardsOf(static_cast<std::size_t>(best_));
        bestArrangement_.deadwoodCards = deadwoodCardsOf(static_cast<std::size_t>(best_));
        bestArrangement_.deadwood = deadwoodOf(static_cast<std::size_t>(best_));
    }
}

void HandAnalysis::Clear() {
    sorted_.clear();
    held_.clear();
    groupMasks_.clear();
    generated_ = 0;
    playCount_ = 0;
    meldsUsed_ = 0;
    searched_ = 0;
    groupsBuilt_ = false;
    arrangementsBuilt_ = false;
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
    sorted_.resize(n);
    held_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CardId card = hand[i];
        const int32_t rank = RankOf(card);
        std::size_t j = i;
        for (; j > 0 && rank < ranks_[j - 1]; --j) {
            sorted_[j] = sorted_[j - 1];
            held_[j] = held_[j - 1];
            ranks_[j] = ranks_[j - 1];
        }
        sorted_[j] = card;
        held_[j] = static_cast<int32_t>(i);
        ranks_[j] = rank;
    }
    points_ = 0;
    jokers_ = 0;
    std::array<std::uint8_t, 64> suitRank{};
    for (std::size_t p = 0; p < n; ++p) {
        const Facts& facts = kFacts[static_cast<std::size_t>(sorted_[p])];
        const std::uint64_t bit = std::uint64_t{1} << p;
        values_[p] = facts.value;
        points_ += facts.value;
        if (facts.joker) jokers_ |= bit;
        suitRank[p] = facts.suitRankKey;
        byRank_[facts.rankKey] |= bit;
        bySuitRank_[facts.suitRankKey] |= bit;
    }
    for (std::size_t p = 0; p < n; ++p) {
        const std::size_t key = suitRank[p];
        neighbours_[p] = bySuitRank_[key - 1] | bySuitRank_[key + 1];
        sameRank_[p] = byRank_[kFacts[static_cast<std::size_t>(sorted_[p])].rankKey];
    }
    for (std::size_t p = 0; p < n; ++p) {
        byRank_[kFacts[static_cast<std::size_t>(sorted_[p])].rankKey] = 0;
        bySuitRank_[suitRank[p]] = 0;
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
    groupMasks_.clear();
    const std::size_t n = sorted_.size();
    const std::uint64_t hand = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The later cards that pair with c[i]: its rank, its neighbours and the
        // jokers, or every card for a joker.
        const std::uint64_t partners =
            ((jokers_ >> i & 1) ? hand : sameRank_[i] | neighbours_[i] | jokers_) & Above(i);
        for (std::uint64_t js = partners; js; js &= js - 1) {
            const auto j = static_cast<std::size_t>(std::countr_zero(js));
            const std::uint64_t jBit = std::uint64_t{1} << j;
            const bool isSet = (sameRank_[i] & jBit) != 0;
            if (sorted_[i] == sorted_[j]) continue;
            std::uint64_t group = std::uint64_t{1} << i | jBit;
            std::size_t size = 2;
            // The cards a later card must touch to join: a set's rank, or the
            // neighbours of every card in the group so far. Later cards only widen
            // the reach beyond themselves, so taking the lowest reachable one each
            // time visits the same cards as trying each in turn.
            std::uint64_t reach = isSet ? sameRank_[i] : neighbours_[i] | neighbours_[j];
            for (std::uint64_t next = reach & Above(j); next;) {
                const auto k = static_cast<std::size_t>(std::countr_zero(next));
                group |= std::uint64_t{1} << k;
                // Only a hand holding a card twice grows a group this far.
                if (++size > MeldGroup::kCapacity) {
                    Clear();
                    throw std::length_error("MeldGroup: more cards than a group can hold");
                }
                groupMasks_.push_back(group);
                if (!isSet) reach |= neighbours_[k];
                next = reach & Above(k);
            }
            groupMasks_.push_back(group);
        }
    }
    generated_ = groupMasks_.size();
}

// With L = the number of groups minus one, groups i, j, k below L only: the last
// group is never laid down, since it repeats the one before it or is a pair. For
// each meld i, every disjoint meld j (before or after i) starts an arrangement
// [i, j] that then takes, greedily, every later meld k that shares no card with
// it; then [i] alone follows.
void HandAnalysis::FindArrangements() {
    playCount_ = 0;
    meldsUsed_ = 0;
    searched_ = 0;
    if (groupMasks_.size() <= 1) return;
    const std::size_t last = groupMasks_.size() - 1;
    melds_.clear();
    for (std::size_t x = 0; x < last; ++x) {
        const std::uint64_t g = groupMasks_[x];
        const int size = Size(g);
        if (size < 3) continue;
        int32_t value = 0;
        for (std::uint64_t left = g; left; left &= left - 1)
            value += values_[static_cast<std::size_t>(std::countr_zero(left))];
        melds_.push_back({static_cast<int32_t>(x), g, size, value});
    }
    const std::size_t count = melds_.size();
    if (count > 64) {
        FindArrangementsByScan();
        return;
    }
    // Bit b of rows_[a]: melds a and b share no card. The greedy extension takes
    // every later meld that shares no card with those taken: each time the
    // lowest meld left, after which only the melds in its row are left.
    for (std::size_t a = 0; a < count; ++a)
        rows_[a] = 0;
    for (std::size_t a = 0; a < count; ++a)
        for (std::size_t b = a + 1; b < count; ++b)
            if (!(melds_[a].positions & melds_[b].positions)) {
                rows_[a] |= std::uint64_t{1} << b;
                rows_[b] |= std::uint64_t{1} << a;
            }
    for (std::size_t a = 0; a < count; ++a) {
        const Meld& first = melds_[a];
        for (std::uint64_t seconds = rows_[a]; seconds; seconds &= seconds - 1) {
            const auto b = static_cast<std::size_t>(std::countr_zero(seconds));
            const Meld& second = melds_[b];
            int32_t* out = MeldSlots(count + 1);
            int32_t* at = out;
            *at++ = first.index;
            *at++ = second.index;
            int32_t melded = first.size + second.size;
            int32_t value = first.value + second.value;
            for (std::uint64_t left = rows_[a] & rows_[b] & Above(b); left;) {
                const auto c = static_cast<std::size_t>(std::countr_zero(left));
                const Meld& next = melds_[c];
                *at++ = next.index;
                melded += next.size;
                value += next.value;
                left &= rows_[c];
            }
            AddPlay(static_cast<uint32_t>(at - out), melded, points_ - value);
        }
        int32_t* out = MeldSlots(1);
        *out = first.index;
        AddPlay(1, first.size, points_ - first.value);
    }
    searched_ = playCount_;
}

// The same search read plainly, for a hand of more melds than one word holds:
// the greedy extension tries every later meld in turn.
void HandAnalysis::FindArrangementsByScan() {
    const std::size_t count = melds_.size();
    for (std::size_t a = 0; a < count; ++a) {
        const Meld& first = melds_[a];
        for (std::size_t b = 0; b < count; ++b) {
            const Meld& second = melds_[b];
            if (b == a || (first.positions & second.positions)) continue;
            int32_t* out = MeldSlots(count + 1);
            int32_t* at = out;
            *at++ = first.index;
            *at++ = second.index;
            std::uint64_t used = first.positions | second.positions;
            int32_t melded = first.size + second.size;
            int32_t value = first.value + second.value;
            for (std::size_t c = b + 1; c < count; ++c) {
                const Meld& next = melds_[c];
                if (used & next.positions) continue;
                *at++ = next.index;
                used |= next.positions;
                melded += next.size;
                value += next.value;
            }
            AddPlay(static_cast<uint32_t>(at - out), melded, points_ - value);
        }
        int32_t* out = MeldSlots(1);
        *out = first.index;
        AddPlay(1, first.size, points_ - first.value);
    }
    searched_ = playCount_;
}

// The first arrangement of least deadwood in search order: a later one replaces
// the chosen one only when its deadwood is strictly smaller.
void HandAnalysis::ChooseBest() {
    best_ = -1;
    int32_t least = points_;
    for (std::size_t i = 0; i < playCount_; ++i) {
        if (plays_[i].deadwood < least) {
            least = plays_[i].deadwood;
            best_ = static_cast<int>(i);
        }
    }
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
    for (std::size_t x = 0; x + 1 < groupMasks_.size(); ++x) {
        const std::uint64_t g = groupMasks_[x];
        if (Size(g) < 3) continue;
        // The repeat of a grown group is the same meld; the earlier index is the
        // one a smallest list would name.
        if (g == previous) continue;
        previous = g;
        packing_.AddCandidate(g);
        candidateGroups_.push_back(static_cast<int32_t>(x));
    }
    for (std::size_t p = 0; p + 3 < n; ++p) {
        const int32_t rank = ranks_[p];
        const bool four = ranks_[p + 3] == rank && (p == 0 || ranks_[p - 1] != rank) &&
                          (p + 4 == n || ranks_[p + 4] != rank);
        if (!four) continue;
        const std::uint64_t set =
            std::uint64_t{1} << p | std::uint64_t{1} << (p + 1) | std::uint64_t{1} << (p + 3);
        packing_.AddCandidate(set);
        candidateGroups_.push_back(-1 - static_cast<int32_t>(fourSets_.size()));
        fourSets_.push_back(set);
    }

    const bool eleven = n == 11;
    const int32_t bestDeadwood =
        best_ < 0 ? points_ : plays_[static_cast<std::size_t>(best_)].deadwood;
    std::uint64_t bestMelded = MeldedPositions();
    int32_t bestLayDown = packing_.DeadwoodAfterLayDown(bestMelded);
    packing_.Search(bestDeadwood, eleven, bestLayDown, bestDeadwood);

    if (packing_.foundLess()) {
        int32_t* out = MeldSlots(packing_.leastSet().size());
        int32_t* at = out;
        int32_t melded = 0;
        std::uint64_t positions = 0;
        for (int candidate : packing_.leastSet()) {
            int32_t index = candidateGroups_[static_cast<std::size_t>(candidate)];
            if (index < 0) {
                groupMasks_.push_back(fourSets_[static_cast<std::size_t>(-1 - index)]);
                index = static_cast<int32_t>(groupMasks_.size() - 1);
            }
            const std::uint64_t g = groupMasks_[static_cast<std::size_t>(index)];
            *at++ = index;
            melded += Size(g);
            positions |= g;
        }
        AddPlay(static_cast<uint32_t>(at - out), melded, points_ - packing_.ValueOf(positions));
        best_ = static_cast<int>(playCount_ - 1);
        bestMelded = positions;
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

// The positions the best arrangement melds.
std::uint64_t HandAnalysis::MeldedPositions() const {
    if (best_ < 0) return 0;
    std::uint64_t melded = 0;
    for (int32_t index : meldIndicesOf(static_cast<std::size_t>(best_)))
        melded |= groupMasks_[static_cast<std::size_t>(index)];
    return melded;
}

const std::vector<MeldGroup>& HandAnalysis::groups() const {
    if (!groupsBuilt_) {
        groups_.resize(groupMasks_.size());
        for (std::size_t x = 0; x < groupMasks_.size(); ++x) {
            MeldGroup& group = groups_[x];
            group.clear();
            for (std::uint64_t left = groupMasks_[x]; left; left &= left - 1) {
                const int p = std::countr_zero(left);
                group.Add(sorted_[static_cast<std::size_t>(p)], p);
            }
        }
        groupsBuilt_ = true;
    }
    return groups_;
}

const Arrangement& HandAnalysis::arrangement(std::size_t i) const {
    if (!arrangementsBuilt_) {
        if (arrangements_.size() < playCount_) arrangements_.resize(playCount_);
        for (std::size_t k = 0; k < playCount_; ++k) {
            Arrangement& a = arrangements_[k];
            const std::span<const int32_t> melds = meldIndicesOf(k);
            a.meldIndices.assign(melds.begin(), melds.end());
            a.meldedCards = meldedCardsOf(k);
            a.deadwoodCards = deadwoodCardsOf(k);
            a.deadwood = deadwoodOf(k);
        }
        arrangementsBuilt_ = true;
    }
    return arrangements_[i];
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
    for (std::uint64_t left = MeldedPositions(); left; left &= left - 1)
        melded |= Bit(sorted_[static_cast<std::size_t>(std::countr_zero(left))]);
    return melded;
}

CardSet HandAnalysis::DeadwoodCards() const {
    const CardSet melded = MeldedCards();
    CardSet rest = 0;
    for (CardId card : sorted_)
        if (!Has(melded, card)) rest |= Bit(card);
    return rest;
}

// By card and not by position, so a card held twice is melded or loose as one.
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
    if (!IsCard(card) || best_ < 0) return false;
    for (int32_t index : meldIndicesOf(static_cast<std::size_t>(best_))) {
        const std::uint64_t meld = groupMasks_[static_cast<std::size_t>(index)];
        if (std::popcount(meld) < 2) continue;
        const auto first = static_cast<std::size_t>(std::countr_zero(meld));
        const auto second = static_cast<std::size_t>(std::countr_zero(meld & (meld - 1)));
        if (ranks_[first] == ranks_[second]) {
            if (RankOf(card) == ranks_[first]) return true;
            continue;
        }
        for (std::uint64_t left = meld; left; left &= left - 1)
            if (Neighbours(sorted_[static_cast<std::size_t>(std::countr_zero(left))], card))
                return true;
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
    const std::span<const CardId> cards = analysis.workingCopy();
    for (int32_t index : analysis.best().meldIndices) {
        std::size_t j = 0;
        for (std::uint64_t left = analysis.groupPositions(static_cast<std::size_t>(index)); left;
             left &= left - 1, ++j)
            BringCard(hand, cards[static_cast<std::size_t>(std::countr_zero(left))], q + j);
        q += j;
    }
    // The cards left behind the melds, in the order the exchanges left them.
    if (q >= hand.size()) return;
    CardId* rest = hand.data() + q;
    CardId* end = hand.data() + hand.size();
    if (byRank || bySuit) StableSort(rest, end, ByRank);
    if (!byRank && bySuit) StableSort(rest, end, BySuit);
}

}  // namespace rules
