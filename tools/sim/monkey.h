#pragma once
// Random input for the whole program: touches that begin, move, end and are
// cancelled at random points (most of them on something shown: cards, the
// piles, buttons, the options panel and its controls, the home button, the
// main menu), drags of cards to the piles, the hands and anywhere, with the
// table's invariants checked after every frame.
#include <cstdint>
#include <string>

namespace sim {

struct MonkeyResult {
    long frames = 0;
    long touches = 0;
    long drags = 0;               // cards carried by a drag (the drag's moves count for no touch)
    long dragMoves = 0;           // drags dropped where they made a move (a reorder counts)
    long tables = 0;              // tables opened (the first, and each Play of the main menu)
    long deals = 0;               // deals dealt
    long framesInState[11] = {};  // frames the table spent in each gameState
    std::string fault;
    long faultFrame = -1;
};

MonkeyResult RunMonkey(long frames, uint64_t seed, int cpuLevel, bool jokers);

}  // namespace sim
