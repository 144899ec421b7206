/*
 * Translates card ids to text and back in two forms, the short name and the single stored letter.
 * The readers answer kNoCard, or false for a list, when the text names no card; the writers that
 * take an id lean on the id layout of the header.
 */
#include "rules/cards.h"

namespace rules {

char SuitLetter(int suit) {
    constexpr char kLetters[] = {'C', 'D', 'H', 'S', 'J'};
    return suit >= 0 && suit <= kJokerSuit ? kLetters[suit] : '?';
}

std::string NameOf(CardId id) {
    if (!IsCard(id)) return "?";
    return std::to_string(RankOf(id)) + SuitLetter(SuitOf(id));
}

// "10H" gives rank 10 and suit 2, so id 2 x 13 + 9 = 35. A joker's digits are its id: "52J" is 52.
CardId IdOfName(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) return kNoCard;
    int rank = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        // A leading zero is refused, so "01S" is no second spelling of "1S".
        if (name[i] < '0' || name[i] > '9' || (i == 0 && name[i] == '0')) return kNoCard;
        rank = rank * 10 + (name[i] - '0');
    }
    const char letter = name.back();
    for (int suit = 0; suit <= kJokerSuit; ++suit) {
        if (SuitLetter(suit) != letter) continue;
        if (suit == kJokerSuit) return IsJoker(rank) ? rank : kNoCard;
        return rank >= 1 && rank <= 13 ? IdOf(rank, suit) : kNoCard;
    }
    return kNoCard;
}

char CardLetter(CardId id) {
    if (id < 26) return static_cast<char>('A' + id);
    if (id < 52) return static_cast<char>('a' + id - 26);
    return static_cast<char>('0' + id - 52);
}

CardId CardOfLetter(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c == '0' || c == '1') return 52 + (c - '0');
    return kNoCard;
}

bool ReadCardLetters(std::string_view letters, std::vector<CardId>& out) {
    out.clear();
    for (char c : letters) {
        const CardId card = CardOfLetter(c);
        if (card == kNoCard) return false;
        out.push_back(card);
    }
    return true;
}

}  // namespace rules
