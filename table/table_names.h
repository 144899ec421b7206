#pragma once
// The table's states, sides and close types, named. `gameState`, `turn`,
// `closer` and `closeType` stay plain ints holding these values: they are
// stored in the settings as numbers and shown in logs and tests as numbers.

// The steps of a deal (`gameState`).
namespace table_state {
inline constexpr int kStartScreen = 0;      // New Game or Resume
inline constexpr int kShuffle = 1;          // the deck is shuffled
inline constexpr int kDeal = 2;             // the cards are dealt
inline constexpr int kUpCardOffer = 3;      // the up-card is offered
inline constexpr int kTurns = 4;            // draw and discard, turn by turn
inline constexpr int kHumanCloses = 5;      // the human knocked or went gin
inline constexpr int kLayingOff = 6;        // the defender lays off, then Continue
inline constexpr int kDealScored = 7;       // the deal's result is shown
inline constexpr int kMatchStatistics = 8;  // the match is over: its statistics
inline constexpr int kMatchesWon = 9;       // the matches won by each side
inline constexpr int kOptionsOpen = 10;     // the options panel is open
}  // namespace table_state

// Whose turn it is (`turn`), and who closed the deal (`closer`).
namespace table_side {
inline constexpr int kHuman = 0;
inline constexpr int kComputer = 1;
}  // namespace table_side

// How the deal was closed (`closeType`).
namespace close_type {
inline constexpr int kKnock = 0;
inline constexpr int kGin = 1;
inline constexpr int kBigGin = 2;
}  // namespace close_type
