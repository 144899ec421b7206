#include "tools/hand_json.h"

#include <algorithm>
#include <charconv>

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
    for (int rank : {52, 53}) {
        owned_.push_back(Card::createWithoutPicture());
        owned_.back()->InitCardValues(rank, "J");
    }
    for (const auto& card : owned_)
        deckOrder_.push_back(card.get());
}

Card* CardSet::Find(std::string_view name) const {
    for (Card* card : deckOrder_)
        if (card->name == name) return card;
    return nullptr;
}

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
        if (std::find(hand.begin(), hand.end(), card) != hand.end()) {
            error = name + " is given twice";
            return false;
        }
        hand.push_back(card);
    }
    return true;
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        if (hasItems_.back()) out_ += ',';
        hasItems_.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    hasItems_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    out_ += '}';
    hasItems_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    hasItems_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    out_ += ']';
    hasItems_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    String(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    out_ += '"';
    for (char c : value) {
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    const char* hex = "0123456789abcdef";
                    out_ += "\\u00";
                    out_ += hex[(c >> 4) & 0xf];
                    out_ += hex[c & 0xf];
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::Int(int64_t value) {
    BeforeValue();
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

namespace {

template <class Cards>
void WriteNames(JsonWriter& json, const Cards& cards) {
    json.BeginArray();
    for (const Card* card : cards)
        json.String(card->name);
    json.EndArray();
}

void WritePlay(JsonWriter& json, const PlayCards& play) {
    json.BeginObject().Key("melds").BeginArray();
    for (int32_t index : play.meldIndices)
        json.Int(index);
    json.EndArray();
    json.Key("meldedCards").Int(play.meldedCards);
    json.Key("deadwoodCards").Int(play.deadwoodCards);
    json.Key("deadwood").Int(play.deadwood);
    json.EndObject();
}

void Deal(Player& player, std::span<Card* const> hand) {
    player.ResetRound();
    for (Card* card : hand)
        player.playerHand.pushBack(card);
    player.FindBestPlay();
}

}  // namespace

std::string DescribeHand(const CardSet& cards, std::span<Card* const> hand) {
    Player player;
    Deal(player, hand);
    JsonWriter json;
    json.BeginObject();
    json.Key("hand");
    WriteNames(json, player.playerHand);
    json.Key("sorted");
    WriteNames(json, player.playerHandAux);
    json.Key("groups").BeginArray();
    for (const CardGroup& group : player.groups)
        WriteNames(json, group);
    json.EndArray();
    json.Key("plays").BeginArray();
    for (const PlayCards& play : player.plays)
        WritePlay(json, play);
    json.EndArray();
    json.Key("best");
    WritePlay(json, *player.bestPlay);
    json.Key("deadwood").Int(player.GetDeadwood());
    json.Key("knock").Bool(player.Knock());
    json.Key("gin").Bool(player.Gin());
    json.Key("bigGin").Bool(player.BigGin());
    json.Key("canClose").Bool(player.CanClose());
    json.Key("closingCard");
    if (const Card* closing = player.GetCardCloseGame())
        json.String(closing->name);
    else
        json.Null();
    json.Key("deadwoodPositions").BeginArray();
    for (int32_t p : player.GetListIndexOfDeadwoodCards())
        json.Int(p);
    json.EndArray();
    json.Key("layoffs").BeginArray();
    for (Card* card : cards.DeckOrder()) {
        const bool inHand = std::find(hand.begin(), hand.end(), card) != hand.end();
        if (!inHand && player.CardCanCombineWithClosePlay(card)) json.String(card->name);
    }
    json.EndArray();
    // Each sort starts from the given display order and a fresh analysis.
    Deal(player, hand);
    player.SortByRank();
    json.Key("byRank");
    WriteNames(json, player.playerHand);
    Deal(player, hand);
    player.SortBySuit();
    json.Key("bySuit");
    WriteNames(json, player.playerHand);
    Deal(player, hand);
    player.SortByMelds(true, false);
    json.Key("byMelds");
    WriteNames(json, player.playerHand);
    json.EndObject();
    return json.str();
}

}  // namespace hand_tool
