#pragma once
// Hands as bit sets for the Master opponent's searches: bit suit x 13 +
// (rank - 1), suits in the order clubs, diamonds, hearts, spades. A set of
// cards is one 64-bit word, so "is this meld in the hand" is one AND, and
// thousands of hands can be weighed per decision without allocating.
//
// Jokers have no bit: the Master opponent hands a position with a joker in
// sight to the top level (see CpuPlayer).
#include <array>
#include <cstdint>

#include "ai/card_info.h"

namespace cardset {

using CardSet = std::uint64_t;

inline constexpr int kCards = 52;
inline constexpr CardSet kFullDeck = (CardSet{1} << kCards) - 1;

inline int SuitOf(int bit) {
    return bit / 13;
}
inline int RankOf(int bit) {
    return bit % 13 + 1;
}
inline int ValueOf(int bit) {
    const int rank = RankOf(bit);
    return rank > 10 ? 10 : rank;
}
inline CardSet Bit(int bit) {
    return CardSet{1} << bit;
}
inline int Count(CardSet cards) {
    return __builtin_popcountll(cards);
}
inline int Lowest(CardSet cards) {
    return __builtin_ctzll(cards);
}

// The bit of a real card; -1 for a joker or anything outside the deck.
int BitOf(const Card* card);
// The cards of the list that have a bit; jokers are left out.
CardSet SetOf(const ai::CardList& cards);
// Whether the list holds a card without a bit (a joker).
bool HoldsJoker(const ai::CardList& cards);

int PointsOf(CardSet cards);

// The least deadwood of the cards, every card counted (ten cards, or eleven
// before the discard).
int Deadwood(CardSet hand);
// The least deadwood left after throwing one card of the hand, and which
// card (its bit) does it; the higher-valued card on equal deadwood.
int DeadwoodAfterDiscard(CardSet hand, int* discardBit);

// The melds of one least-deadwood arrangement, each a set of cards.
struct Melds {
    std::array<CardSet, 6> meld{};
    int count = 0;
};
Melds ArrangementOf(CardSet hand);

// The defender's deadwood after laying off its loose cards onto the knocker's
// melds (a run grows card by card, a set of three takes its fourth).
int DeadwoodAfterLayOffs(CardSet defender, const Melds& knockerMelds);

// Whether `card` makes a meld with two or more cards of `hand`.
bool MeldsWith(int card, CardSet hand);

}  // namespace cardset
