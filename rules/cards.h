#pragma once
// Cards as small integers. A real card's id is suit x 13 + (rank - 1), suits in
// the order clubs, diamonds, hearts, spades, so that the ids of a hand form one
// 64-bit set and the Master's card sets are the same bits; the two jokers are
// 52 and 53. The deck's own order of creation is the id order.
//
// A joker's rank is its id (52 or 53) and its value 10, as the table has always
// counted it; it pairs with every card.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

using CardId = int;
using CardSet = std::uint64_t;

inline constexpr CardId kNoCard = -1;
inline constexpr int kRealCards = 52;
inline constexpr int kCardsWithJokers = 54;
inline constexpr CardId kFirstJoker = 52;

// The suits as integers: clubs, diamonds, hearts, spades, and the jokers' own.
enum Suit : int { kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3, kJokerSuit = 4 };

inline constexpr bool IsCard(CardId id) {
    return id >= 0 && id < kCardsWithJokers;
}
inline constexpr bool IsJoker(CardId id) {
    return id >= kFirstJoker && id < kCardsWithJokers;
}
inline constexpr int SuitOf(CardId id) {
    return IsJoker(id) ? kJokerSuit : id / 13;
}
inline constexpr int RankOf(CardId id) {
    return IsJoker(id) ? id : id % 13 + 1;
}
inline constexpr int ValueOf(CardId id) {
    return RankOf(id) < 10 ? RankOf(id) : 10;
}
// The order of the suits' letters, C < D < H < J < S: jokers sort between hearts
// and spades when a hand is sorted by suit.
inline constexpr int SuitSortKey(CardId id) {
    constexpr int kKeys[] = {0, 1, 2, 4, 3};
    return kKeys[SuitOf(id)];
}
inline constexpr CardId IdOf(int rank, int suit) {
    return suit == kJokerSuit ? rank : suit * 13 + rank - 1;
}
inline constexpr CardSet Bit(CardId id) {
    return CardSet{1} << id;
}
inline constexpr bool Has(CardSet set, CardId id) {
    return (set >> id & 1u) != 0;
}
inline int Count(CardSet set) {
    return __builtin_popcountll(set);
}

// The suit's letter as the card pictures and the stored deals spell it: C, D, H, S, J.
char SuitLetter(int suit);
// A card's short name as the table has always written it: rank then suit letter,
// "10H", "1S", "52J".
std::string NameOf(CardId id);
// The id of a short name, or kNoCard for anything that names no card.
CardId IdOfName(std::string_view name);

// One letter per card, for the stored forms: A-Z the ids 0 to 25, a-z 26 to
// 51, 0 and 1 the jokers.
char CardLetter(CardId id);
CardId CardOfLetter(char letter);
// A list of letters; false (the list left partly read) for a letter that names no card.
bool ReadCardLetters(std::string_view letters, std::vector<CardId>& out);

}  // namespace rules
