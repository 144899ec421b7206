#pragma once
// What the computer did since the player last acted, as the line over the
// prompt tells it ("The computer drew from the stock and threw the king of
// spades"), and the lines of the computer's lay-offs after the player's knock.
// The table notes each of the computer's moves as it shows them; the player's
// next move forgets them.
#include <string>

class Card;

struct ComputerNews {
    bool passed = false;           // the up-card offer: left it
    const Card* taken = nullptr;   // the pile card it took
    bool tookUpCard = false;       // ... the up-card, not a discard of the player's
    bool drew = false;             // from the stock
    const Card* thrown = nullptr;  // its discard
    int close = -1;                // close_type of its close; -1 before one
    bool Empty() const { return !passed && !taken && !drew && !thrown && close < 0; }
};

// The sentence for `news`; empty when the computer has done nothing yet.
std::string ComputerNewsText(const ComputerNews& news);

// After the player's knock, what came of the computer's lay-offs: `laidOff`
// cards, the one named `first` (when it was one), once its round has run.
std::string ComputerLayOffText(bool roundDone, int laidOff, const Card* first);

// The player knocked with eleven cards and the table laid the best of them face
// down: the sentence that names it.
std::string KnockCardText(const Card* card);
