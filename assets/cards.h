#pragma once

#include <string>

#include "assets/art.h"

namespace art {

constexpr int kCardWidth = 125;
constexpr int kCardHeight = 174;

// Both card designs, kept in memory so that the menu and the option icons can show them.
struct CardSet {
    Image classic[4][13];  // [suit][rank - 1], the normal design
    Image parlour[4][13];  // the alternative design
    Image classicJoker, parlourJokerBlack, parlourJokerRed;
    Image classicBack, parlourBack;
};

// Draws every card and writes it under `outDir` with the names the game loads.
void generateCards(const Fonts& fonts, const std::string& outDir, CardSet& cards);

}  // namespace art
