#pragma once
// A computer seat playing the Master, over a deck of cards without pictures
// that tests name by their short names ("12D" the queen of diamonds).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ai/cpu_player.h"
#include "cards/card.h"

class MasterDeck : public ::testing::Test {
  protected:
    MasterDeck() {
        for (const char* suit : {"C", "D", "H", "S"}) {
            for (int rank = 1; rank <= 13; ++rank) {
                engine::RefPtr<Card> card = Card::createWithoutPicture();
                card->InitCardValues(rank, suit);
                deck_.push_back(card);
            }
        }
        cpu.SetLogSink([](const std::string&) {});
        cpu.SetMasterOpponent(true);
    }
    ~MasterDeck() override { cpu.ResetRound(); }

    ai::CardList List(const std::string& names) const {
        ai::CardList out;
        std::istringstream words(names);
        for (std::string w; words >> w;)
            for (const auto& card : deck_)
                if (card->name == w) out.push_back(card.get());
        return out;
    }

    std::vector<engine::RefPtr<Card>> deck_;
    CpuPlayer cpu;
};
