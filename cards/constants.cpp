/*
 * Mirrors layout heights and maps suit letters to indexes through one shared free function.
 */
#include "cards/constants.h"

#include "cards/card.h"

engine::Vec2 Constants::ChangeCoord(int x, int y) const {
    // With screenHeight 640, y 100 becomes 540.
    return {static_cast<float>(x), static_cast<float>(screenHeight - y)};
}

int Constants::GetIndexSuit(const Card* card) const {
    // Without the leading :: this member would call itself endlessly.
    return ::GetIndexSuit(card);
}

int GetIndexSuit(const Card* card) {
    const std::string& s = card->suit;
    if (s == "C") return 0;
    if (s == "D") return 1;
    if (s == "H") return 2;
    return 3;
}
