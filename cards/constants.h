#pragma once
// The table's layout numbers for the 1136 x 640 design area, the conversion
// from top-left layout coordinates to the engine's bottom-left ones, and the
// suit index of a card.
#include "engine/geometry.h"

class Card;

class Constants {
  public:
    Constants() = default;

    // Layout point (origin top left, y down) to engine point (origin bottom left).
    engine::Vec2 ChangeCoord(int x, int y) const;
    // C 0, D 1, H 2, anything else (spades, jokers, an empty suit) 3.
    int GetIndexSuit(const Card* card) const;

    int cardWidth = 125;
    int cardHeight = 174;
    int screenWidth = 1136;
    int screenHeight = 640;
    int stockPositionX = 200;  // engine coordinates
    int pilesPositionY = 305;  // engine coordinates, stock and discard pile
    // Kept for the record: the rows below named unusedN are read nowhere; they
    // keep their place and value in the table's record of layout numbers.
    int unused7 = 130;
    int unused8 = 185;
    int handMarginX = 150;
    int unused10 = 150;
    int handMarginY = 10;
    int unused12 = 15;
    int unused13 = 565;
    int unused14 = 1006;
    int unused15 = 0;
    int unused16 = 1150;
    int unused17 = 50;
    int unused18 = 85;
    int unused19 = 205;
    int unused20 = 300;
    int unused21 = 90;
    int unused22 = 500;
    int unused23 = 90;
    int unused24 = 121;
    int unused25 = 199;
    int unused26 = 950;
    int unused27 = 340;
    int numberOfCardsTable = 52;  // the table deals from the first 52 positions only
    int discardPositionX = 387;   // engine coordinates
};

int GetIndexSuit(const Card* card);
