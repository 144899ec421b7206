#pragma once
// A table against the Very Easy computer at game speed 10, dealt from an
// arranged deck, for the tests of the guidance, the hint and the history.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store.h"
#include "tests/table/table_fixture.h"

namespace table_testing {

using Names = std::vector<std::string>;

inline bool Shown(const engine::Node* n) {
    return n && n->isVisible();
}

class Guided {
  public:
    // `storedBytes`, when given, is the settings file the table starts from
    // (as after a restart); otherwise the store starts empty.
    explicit Guided(bool humanStarts = true, bool guidance = true,
                    const std::string& storedBytes = "") {
        if (!storedBytes.empty()) {
            const std::string path = t.t.storePath();
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path, std::ios::binary) << storedBytes;
        } else {
            engine::Store& s = t.t.engine().store();
            s.setIntegerForKey("percentAI", 0);
            s.setIntegerForKey("percentSliderGameSpeed", 10);
            if (!guidance) s.setBoolForKey("guidance", false);
        }
        built = t.build();
        if (built) t.table->humanStarts = humanStarts;
    }

    // Deals human, computer, up-card and the first stock cards in this order,
    // and runs until the deal stands still.
    testing::AssertionResult deal(const Names& human, const Names& cpu, const std::string& up,
                                  const Names& stock) {
        if (!built) return testing::AssertionFailure() << "no table";
        Names top = human;
        top.insert(top.end(), cpu.begin(), cpu.end());
        top.push_back(up);
        top.insert(top.end(), stock.begin(), stock.end());
        t.frame();
        t.tap(h().newGameButton);
        t.frame();
        if (h().gameState != table_state::kDeal) return testing::AssertionFailure() << "no shuffle";
        t.arrangeDeck(top);
        return until(
            [this] { return h().gameState == table_state::kUpCardOffer && !h().CheckAnimations(); },
            "the deal");
    }
    template <class Fn>
    testing::AssertionResult until(Fn done, const char* what) {
        if (t.runUntil(done)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "waited in vain for " << what << " (state "
                                           << h().gameState << ", turn " << h().turn << ")";
    }
    testing::AssertionResult still() {
        return until([this] { return !h().CheckAnimations(); }, "the table to stand still");
    }
    testing::AssertionResult humanToPlay() {
        return until(
            [this] {
                return h().gameState == table_state::kTurns && h().turn == table_side::kHuman &&
                       !h().discardPending && !h().CheckAnimations();
            },
            "the human's turn");
    }
    // The part of a hand card no other card covers.
    void tapCard(const std::string& name) {
        const engine::Vec2 p = t.card(name)->getPosition();
        t.tapAt({p.x - 10, p.y});
    }
    std::string prompt() { return h().promptLabel ? h().promptLabel->getString() : ""; }

    HelloWorld& h() { return *t.table; }
    Table t;
    bool built = false;
};

// The computer starts, passes the up-card, draws 12H and knocks with 1S left;
// the human holds 2C, 6C and 7C that fit its melds (3C 4C 5C, the Sevens).
inline const Names kKnockCpu = {"3C", "4C", "5C", "7D", "7H", "7S", "12C", "12D", "13S", "1S"};
inline const Names kKnockHuman = {"2C", "4D", "6C", "7C", "8H", "9S", "10H", "11H", "11S", "13D"};

// The human passes the up-card, the computer knocks, the human lays off 2C
// and presses Continue: the computer scores 76 - 1 = 75 and the result panel
// is up (two decisions of the human's).
inline void PlayTheComputersKnock(Guided& g) {
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kKnockHuman, kKnockCpu, "9D", {"12H"}));
    ASSERT_TRUE(g.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
    g.t.frame();
    g.t.tap(h.passButton);
    ASSERT_TRUE(
        g.until([&] { return h.gameState == table_state::kLayingOff && Shown(h.continueButton); },
                "knock"));
    ASSERT_TRUE(g.still());
    g.tapCard("2C");  // laid off
    ASSERT_TRUE(g.still());
    g.t.tap(h.continueButton);
    ASSERT_TRUE(
        g.until([&] { return h.gameState == table_state::kDealScored && Shown(h.continueButton); },
                "score"));
    g.t.frame();
}

}  // namespace table_testing
