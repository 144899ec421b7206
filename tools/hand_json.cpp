/*
 * Turns card names into a hand and the hand into one line of JSON. ParseHand looks the names up in
 * a CardSet; DescribeHand deals the cards to a temporary Player, reads off its analysis, then
 * deals the same hand again for each sort order. The cards belong to the CardSet, which must
 * outlive the hands built from it. Cards are compared by pointer, so the same set has to serve
 * both calls.
 */
#include "tools/hand_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cards/card.h"
#include "hand/player.h"

namespace hand_tool {

CardSet::CardSet() {
    const char* const suits[] = {"C", "D", "H", "S"};
    for (const char* suit : suits) {
        for (int rank = 1; rank <= 13; ++rank) {
            owned_.push_back(Card::createWithoutPicture());
            owned_.back()->InitCardValues(rank, suit);
        }
    }
    // The joker ranks equal their positions in the deck counted from 0, right after the 52 suited
    // cards.
    for (int rank : {52, 53}) {
        owned_.push_back(Card::createWithoutPicture());
        owned_.back()->InitCardValues(rank, "J");
    }
    // Plain pointers for lookup and iteration; owned_ keeps the cards alive.
    for (const auto& card : owned_)
        deckOrder_.push_back(card.get());
}

// The match is exact, so neither 1c nor 01C finds the ace of clubs.
Card* CardSet::Find(std::string_view name) const {
    for (Card* card : deckOrder_)
        if (card->name == name) return card;
    return nullptr;
}

// The hand is filled as the names are read, so after a failure it may hold the cards before the
// bad name; use it only when the result is true.
bool ParseHand(const CardSet& cards, std::span<const std::string> names, std::vector<Card*>& hand,
               std::string& error) {
    hand.clear();
    if (names.empty()) {
        error = "no cards given; name one to eleven cards, such as 1C 10D 13S 52J (see --help)";
        return false;
    }
    if (names.size() > 11) {
        error = std::to_string(names.size()) + " cards given; a hand holds one to eleven";
        return false;
    }
    for (const std::string& name : names) {
        Card* card = cards.Find(name);
        if (!card) {
            error = "'" + name +
                    "' is not a card; cards are 1 to 13 followed by C, D, H or S, and the "
                    "jokers 52J and 53J";
            return false;
        }
        // Find gives the same pointer for the same name, so comparing pointers is enough to catch
        // a repeat.
        if (std::find(hand.begin(), hand.end(), card) != hand.end()) {
            error = name + " is given twice";
            return false;
        }
        hand.push_back(card);
    }
    return true;
}

namespace {

using Json = nlohmann::ordered_json;

template <class Cards>
Json Names(const Cards& cards) {
    // Starting from an array makes an empty list print as [] instead of null.
    Json names = Json::array();
    for (const Card* card : cards)
        names.push_back(card->name);
    return names;
}

Json Play(const PlayCards& play) {
    Json melds = Json::array();
    for (int32_t index : play.meldIndices)
        melds.push_back(index);
    return Json::object({{"melds", std::move(melds)},
                         {"meldedCards", play.meldedCards},
                         {"deadwoodCards", play.deadwoodCards},
                         {"deadwood", play.deadwood}});
}

// Runs again on the same Player for each sort, so the previous round is reset first. FindBestPlay
// comes last because it has to see the whole hand.
void Deal(Player& player, std::span<Card* const> hand) {
    player.ResetRound();
    for (Card* card : hand)
        player.playerHand.pushBack(card);
    player.FindBestPlay();
}

// The names of the cards of the deck, not in `hand`, that extend one of the best melds.
Json Layoffs(const CardSet& cards, std::span<Card* const> hand, Player& player) {
    Json layoffs = Json::array();
    for (Card* card : cards.DeckOrder()) {
        const bool inHand = std::find(hand.begin(), hand.end(), card) != hand.end();
        if (!inHand && player.CardCanCombineWithClosePlay(card)) layoffs.push_back(card->name);
    }
    return layoffs;
}

}  // namespace

std::string DescribeHand(const CardSet& cards, std::span<Card* const> hand) {
    Player player;
    Deal(player, hand);
    // The ordered JSON type keeps keys as they are added, so the order of these statements is the
    // order of the output.
    Json json = Json::object();
    json["hand"] = Names(player.playerHand);
    json["sorted"] = Names(player.playerHandAux);
    json["groups"] = Json::array();
    for (const CardGroup& group : player.groups)
        json["groups"].push_back(Names(group));
    json["plays"] = Json::array();
    for (const PlayCards& play : player.plays)
        json["plays"].push_back(Play(play));
    // Deal must have run before this: bestPlay comes from its FindBestPlay call.
    json["best"] = Play(*player.bestPlay);
    json["deadwood"] = player.GetDeadwood();
    json["knock"] = player.Knock();
    json["gin"] = player.Gin();
    json["bigGin"] = player.BigGin();
    json["canClose"] = player.CanClose();
    const Card* closing = player.GetCardCloseGame();
    // The key is written either way; null means no closing card was found.
    json["closingCard"] = closing ? Json(closing->name) : Json(nullptr);
    // These are positions in playerHandAux, the "sorted" list, not in the display order under
    // "hand".
    json["deadwoodPositions"] = player.GetListIndexOfDeadwoodCards();
    // Asked while the player still holds the first analysis, before the deals for the sorts
    // replace it.
    json["layoffs"] = Layoffs(cards, hand, player);
    // Each sort starts from the given display order and a fresh analysis.
    Deal(player, hand);
    player.SortByRank();
    json["byRank"] = Names(player.playerHand);
    Deal(player, hand);
    player.SortBySuit();
    json["bySuit"] = Names(player.playerHand);
    Deal(player, hand);
    player.SortByMelds(true, false);
    json["byMelds"] = Names(player.playerHand);
    // Card names are plain ASCII, so the library's compact form is the whole answer.
    return json.dump();
}

}  // namespace hand_tool
