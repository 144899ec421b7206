#pragma once
// Cards made from the game's names ("7S", "13H", "52J") without pictures, and
// small helpers to deal them into a Player and read hands back as names.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card.h"
#include "engine/ref.h"
#include "hand/player.h"
#include "tests/hand/exact_deadwood.h"

namespace hand_test {

// Every name asked for is made into a card once; the box keeps them alive.
class CardBox {
  public:
    Card* operator[](const std::string& name) {
        auto found = cards_.find(name);
        if (found != cards_.end()) return found->second.get();
        std::size_t digits = 0;
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
            ++digits;
        engine::RefPtr<Card> card = Card::createWithoutPicture();
        card->InitCardValues(std::stoi(name.substr(0, digits)), name.substr(digits));
        return cards_.emplace(name, card).first->second.get();
    }
    // "2S 3H 13C" in that order.
    std::vector<Card*> Hand(const std::string& names) {
        std::vector<Card*> hand;
        std::istringstream in(names);
        for (std::string name; in >> name;)
            hand.push_back((*this)[name]);
        return hand;
    }

  private:
    std::map<std::string, engine::RefPtr<Card>> cards_;
};

// Makes `hand` the player's hand in that display order and analyses it.
inline void Deal(Player& player, const std::vector<Card*>& hand) {
    player.ResetRound();
    for (Card* card : hand)
        player.playerHand.pushBack(card);
    player.FindBestPlay();
}

// The names of a card list, separated by spaces.
template <class Cards>
std::string Names(const Cards& cards) {
    std::string out;
    for (const Card* card : cards) {
        if (!out.empty()) out += ' ';
        out += card->name;
    }
    return out;
}

inline std::vector<exact::CardFact> Facts(const std::vector<Card*>& hand) {
    std::vector<exact::CardFact> facts;
    for (const Card* card : hand)
        facts.push_back({card->rank, card->suit.at(0)});
    return facts;
}

}  // namespace hand_test
