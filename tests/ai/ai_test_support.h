#pragma once
// A deck of picture-less cards addressed by name, and a computer player whose
// hand is set from a line of names, for the computer opponent's tests.
//
// Names are the game's own: rank digits and suit letter ("1C" the ace of
// clubs, "13S" the king of spades), jokers "52J" and "53J". A hand string
// lists its cards in display order, separated by spaces.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ai/card_lookup.h"
#include "ai/cpu_player.h"
#include "cards/card.h"
#include "engine/ref.h"

namespace ai_test {

class Cards {
  public:
    Cards() {
        for (const char* suit : {"C", "D", "H", "S"})
            for (int rank = 1; rank <= 13; ++rank)
                add(rank, suit);
        add(52, "J");
        add(53, "J");
    }
    Card* operator()(std::string_view name) const {
        for (const auto& card : cards_)
            if (card->name == name) return card.get();
        ADD_FAILURE() << "no card named " << name;
        return nullptr;
    }
    std::vector<Card*> list(std::string_view names) const {
        std::vector<Card*> out;
        std::istringstream words{std::string(names)};
        for (std::string word; words >> word;)
            out.push_back((*this)(word));
        return out;
    }

  private:
    void add(int rank, const char* suit) {
        engine::RefPtr<Card> card = Card::createWithoutPicture();
        card->InitCardValues(rank, suit);
        cards_.push_back(card);
    }
    std::vector<engine::RefPtr<Card>> cards_;
};

// Names of a card list, space separated; "-" for a null card.
inline std::string Names(const std::vector<Card*>& cards) {
    std::string out;
    for (const Card* c : cards) {
        if (!out.empty()) out += ' ';
        out += c ? c->name : "-";
    }
    return out;
}

inline std::string NameOf(const Card* card) {
    return card ? card->name : "-";
}

// The near-melds as "5H-7H" entries in list order.
inline std::string NearMelds(const std::vector<AlmostCombine>& nearMelds) {
    std::string out;
    for (const AlmostCombine& m : nearMelds) {
        if (!out.empty()) out += ' ';
        out += m.first->name + "-" + m.second->name;
    }
    return out;
}

// A computer player with a hand of named cards, analysed as the table does
// before every question. The log lines are collected instead of printed.
class Table {
  public:
    Table() {
        cpu.SetLogSink([this](const std::string& line) { log.push_back(line); });
    }
    // Sets the hand (display order) and runs the hand analysis.
    void Deal(std::string_view hand) {
        cpu.playerHand.clear();
        for (Card* card : cards.list(hand))
            cpu.playerHand.pushBack(card);
        cpu.FindBestPlay();
    }
    // Deals, then builds the near-melds and the knowledge for `pile`, as the
    // discard decision does before it consults a strategy.
    void Know(std::string_view hand, std::string_view pile = "", std::string_view taken = "") {
        Deal(hand);
        cpu.opponentTakenCards = cards.list(taken);
        cpu.FindAlmostCombinations();
        cpu.SetCardInfo(cards.list(pile));
    }
    const CardInfo& Record(std::string_view name) const {
        return *ai::RecordOf(cpu.cardInfo, cards(name));
    }
    Card* C(std::string_view name) const { return cards(name); }
    std::vector<Card*> L(std::string_view names) const { return cards.list(names); }

    Cards cards;
    CpuPlayer cpu;
    std::vector<std::string> log;
};

}  // namespace ai_test
