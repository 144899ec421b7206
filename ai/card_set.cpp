/*
 * Finds the least deadwood of a hand by exhaustive search over bit sets. A table of all sets and
 * runs is built once; the recursion then takes the lowest open card, tries it loose and in each
 * meld that starts with it, and keeps the highest melded points. Deadwood is the hand's points
 * minus that result. A second form of the search also records the melds, which the lay-off count
 * uses to separate the defender's loose cards from its melded ones.
 */
#include "ai/card_set.h"

#include <vector>

#include "ai/card_lookup.h"
#include "cards/card.h"

namespace cardset {

namespace {

// Every meld of the whole deck, listed under its lowest card: a search that
// always places the lowest card still open only ever looks at that card's list.
struct MeldTable {
    // Sixteen slots suffice: the fullest list is the Ace of clubs, with four sets and eleven runs,
    // fifteen melds in all.
    std::array<std::array<CardSet, 16>, kCards> byLowest{};
    std::array<std::array<int, 16>, kCards> values{};
    std::array<int, kCards> counts{};

    void Add(CardSet meld) {
        const int low = Lowest(meld);
        const int k = counts[static_cast<std::size_t>(low)]++;
        byLowest[static_cast<std::size_t>(low)][static_cast<std::size_t>(k)] = meld;
        values[static_cast<std::size_t>(low)][static_cast<std::size_t>(k)] = PointsOf(meld);
    }

    MeldTable() {
        for (int rank = 1; rank <= 13; ++rank) {
            CardSet all = 0;
            for (int s = 0; s < 4; ++s)
                all |= Bit(s * 13 + rank - 1);
            Add(all);
            // Leaving out clubs gives a set listed under its diamond; the other three sets of
            // three stay under the club.
            for (int without = 0; without < 4; ++without)
                Add(all & ~Bit(without * 13 + rank - 1));
        }
        for (int s = 0; s < 4; ++s) {
            for (int first = 0; first < 13; ++first) {
                CardSet run = 0;
                for (int last = first; last < 13; ++last) {
                    run |= Bit(s * 13 + last);
                    // Runs start at three cards and end at the King at the latest, so the Ace is
                    // only ever low.
                    if (last - first >= 2) Add(run);
                }
            }
        }
    }
};

const MeldTable& Table() {
    static const MeldTable table;
    return table;
}

int MostMelded(CardSet open, const MeldTable& t) {
    // Ends the recursion, and must precede Lowest, whose bit count is undefined for zero.
    if (!open) return 0;
    const int low = Lowest(open);
    // The lowest open card is either loose or in a meld whose lowest card it is.
    int best = MostMelded(open & (open - 1), t);
    const auto i = static_cast<std::size_t>(low);
    for (int k = 0; k < t.counts[i]; ++k) {
        const CardSet meld = t.byLowest[i][static_cast<std::size_t>(k)];
        // Every card of the meld must still be open, or a card would be counted in two melds.
        if ((meld & open) != meld) continue;
        const int melded = t.values[i][static_cast<std::size_t>(k)] + MostMelded(open & ~meld, t);
        if (melded > best) best = melded;
    }
    return best;
}

// As MostMelded, also keeping the melds of the best arrangement found.
int MostMeldedWith(CardSet open, const MeldTable& t, Melds& chosen) {
    if (!open) {
        chosen.count = 0;
        return 0;
    }
    const int low = Lowest(open);
    // Starts from the arrangement that leaves the lowest card loose; only a strictly better one
    // replaces it, so ties keep the first found.
    int best = MostMeldedWith(open & (open - 1), t, chosen);
    const auto i = static_cast<std::size_t>(low);
    for (int k = 0; k < t.counts[i]; ++k) {
        const CardSet meld = t.byLowest[i][static_cast<std::size_t>(k)];
        if ((meld & open) != meld) continue;
        Melds rest;
        const int melded =
            t.values[i][static_cast<std::size_t>(k)] + MostMeldedWith(open & ~meld, t, rest);
        // The count check keeps the append below inside the six slots. Eleven cards form at most
        // three melds, so it matters only for far larger sets.
        if (melded > best && rest.count < static_cast<int>(rest.meld.size())) {
            best = melded;
            chosen = rest;
            chosen.meld[static_cast<std::size_t>(chosen.count++)] = meld;
        }
    }
    return best;
}

bool Has(CardSet cards, int suit, int rank) {
    // The rank check stops a suit from running into the next: rank 0 of diamonds would otherwise
    // read the King of clubs.
    return rank >= 1 && rank <= 13 && (cards & Bit(suit * 13 + rank - 1));
}

bool IsSet(CardSet meld) {
    // Compares the lowest and highest cards: equal ranks mean a set, different ranks a run. The
    // meld must not be empty.
    return RankOf(Lowest(meld)) == RankOf(63 - __builtin_clzll(meld));
}

// The cards that would lay off onto the meld as it stands.
CardSet LayOffsOf(CardSet meld) {
    const int low = Lowest(meld);
    if (IsSet(meld)) {
        CardSet all = 0;
        for (int s = 0; s < 4; ++s)
            all |= Bit(s * 13 + RankOf(low) - 1);
        return all & ~meld;
    }
    const int high = 63 - __builtin_clzll(meld);
    CardSet ends = 0;
    // An Ace has nothing below it and a King nothing above; without these checks the neighbouring
    // bit would belong to another suit.
    if (RankOf(low) > 1) ends |= Bit(low - 1);
    if (RankOf(high) < 13) ends |= Bit(high + 1);
    return ends;
}

}  // namespace

int BitOf(const Card* card) {
    if (!card || ai::IsJoker(card)) return -1;
    int suit = 3;
    if (card->suit == "C")
        suit = 0;
    else if (card->suit == "D")
        suit = 1;
    else if (card->suit == "H")
        suit = 2;
    return suit * 13 + card->rank - 1;
}

CardSet SetOf(const ai::CardList& cards) {
    CardSet set = 0;
    for (const Card* card : cards) {
        const int bit = BitOf(card);
        if (bit >= 0) set |= Bit(bit);
    }
    return set;
}

bool HoldsJoker(const ai::CardList& cards) {
    for (const Card* card : cards)
        if (BitOf(card) < 0) return true;
    return false;
}

int PointsOf(CardSet cards) {
    int sum = 0;
    // Each step clears the lowest set bit, so the loop runs once per card.
    for (; cards; cards &= cards - 1)
        sum += ValueOf(Lowest(cards));
    return sum;
}

int Deadwood(CardSet hand) {
    return PointsOf(hand) - MostMelded(hand, Table());
}

int DeadwoodAfterDiscard(CardSet hand, int* discardBit) {
    int best = 1 << 30;
    int bestBit = -1;
    for (CardSet rest = hand; rest; rest &= rest - 1) {
        const int bit = Lowest(rest);
        const int deadwood = Deadwood(hand & ~Bit(bit));
        // The first card always passes the first test, so ValueOf never sees the initial -1. If
        // both deadwood and value tie, the lower bit stays.
        if (deadwood < best || (deadwood == best && ValueOf(bit) > ValueOf(bestBit))) {
            best = deadwood;
            bestBit = bit;
        }
    }
    if (discardBit) *discardBit = bestBit;
    // An empty hand reports 0 deadwood and a discard bit of -1.
    return bestBit < 0 ? 0 : best;
}

Melds ArrangementOf(CardSet hand) {
    Melds melds;
    MostMeldedWith(hand, Table(), melds);
    return melds;
}

int DeadwoodAfterLayOffs(CardSet defender, const Melds& knockerMelds) {
    // The defender's own melds are fixed first; only cards outside them are laid off.
    const Melds own = ArrangementOf(defender);
    CardSet loose = defender;
    for (int k = 0; k < own.count; ++k)
        loose &= ~own.meld[static_cast<std::size_t>(k)];
    Melds grown = knockerMelds;
    // Repeats because a run grows by at most one card at each end per pass: onto 4-5-6, a loose 7
    // goes in the first pass and the 8 in the second. A pass that lays nothing ends the loop.
    for (bool laid = true; laid && loose;) {
        laid = false;
        for (int k = 0; k < grown.count; ++k) {
            CardSet& meld = grown.meld[static_cast<std::size_t>(k)];
            const CardSet fits = LayOffsOf(meld) & loose;
            if (!fits) continue;
            meld |= fits;
            // Removed at once, so a card that fits two melds goes to the earlier one only.
            loose &= ~fits;
            laid = true;
        }
    }
    return PointsOf(loose);
}

bool MeldsWith(int card, CardSet hand) {
    const int suit = SuitOf(card);
    const int rank = RankOf(card);
    int sameRank = 0;
    for (int s = 0; s < 4; ++s)
        if (s != suit && Has(hand, s, rank)) ++sameRank;
    if (sameRank >= 2) return true;
    // Covers the card in the middle, at the top or at the bottom of a run: a Six needs 5 and 7, 4
    // and 5, or 7 and 8.
    const bool below1 = Has(hand, suit, rank - 1);
    const bool above1 = Has(hand, suit, rank + 1);
    return (below1 && (above1 || Has(hand, suit, rank - 2))) ||
           (above1 && Has(hand, suit, rank + 2));
}

}  // namespace cardset
