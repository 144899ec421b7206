#pragma once
// The pieces of the velantra-hand tool: the cards it can name, reading a hand
// from card names and the JSON description of a hand.
// Each reads and writes plain strings, so a line-by-line batch mode can use
// them as they are.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/card.h"
#include "engine/ref.h"

namespace hand_tool {

// Every card of the game, without pictures, in deck order: clubs ace to king,
// then diamonds, hearts and spades, then the jokers 52J and 53J.
class CardSet {
  public:
    CardSet();
    // The card with that name, or null when it names no card. Names are the
    // game's own: rank digits without leading zeros (1 to 13) and the suit
    // letter C, D, H or S, or 52J and 53J.
    Card* Find(std::string_view name) const;
    std::span<Card* const> DeckOrder() const { return deckOrder_; }

  private:
    std::vector<engine::RefPtr<Card>> owned_;
    std::vector<Card*> deckOrder_;
};

// Reads a hand of one to eleven distinct cards. On a problem returns false and
// sets `error` to one line naming it.
bool ParseHand(const CardSet& cards, std::span<const std::string> names, std::vector<Card*>& hand,
               std::string& error);

// The analysis of `hand` (display order) as one JSON object on one line, without
// a newline. `cards` supplies the cards for the lay-off question.
std::string DescribeHand(const CardSet& cards, std::span<Card* const> hand);

}  // namespace hand_tool
