// The table's invariants each catch the fault they are for, on a dealt table
// spoiled in one way at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "tests/support/test_engine.h"
#include "tools/table_invariants.h"

namespace {

// A power of two, so the step is exact in binary and 64 steps make exactly one second.
constexpr float kFrame = 1.0f / 64;

// Brings a real table to the up-card offer, with a fixed seed and a checker that has already
// accepted it, so that a later report comes from what the test did.
class DealtTable : public ::testing::Test {
  protected:
    void SetUp() override {
        t.engine().store().setIntegerForKey("percentSliderGameSpeed", 10);
        table = HelloWorld::createScene();
        ASSERT_TRUE(table);
        // Set before the new game is tapped, so every SetUp deals the same cards.
        table->deck.SetSeedSource([] { return 4u; });
        t.director().runWithScene(table.get());
        t.director().step(kFrame);
        const engine::Rect b = table->newGameButton->getBoundingBox();
        const engine::Vec2 centre{b.minX() + b.size.width / 2, b.minY() + b.size.height / 2};
        t.director().touchBegan(centre);
        t.director().touchEnded(centre);
        // Waits for the offer with its animations finished, at most 64 * 30 = 1920 steps or 30
        // seconds of game time; the assertion after the loop catches a table that never gets
        // there.
        for (int i = 0; i < 64 * 30 && !(table->gameState == table_state::kUpCardOffer &&
                                         !table->CheckAnimations());
             ++i)
            t.director().step(kFrame);
        ASSERT_EQ(table->gameState, table_state::kUpCardOffer);
        checker = std::make_unique<table_invariants::Checker>(*table, &t.backend());
        // Besides proving the start sound, this first check gives the checker the state from which
        // it judges the next one, as the report "from 3 to 8" below relies on.
        ASSERT_EQ(checker->check(), "");
    }
    // The checker refers to the table and goes first; then the director lets go of the scene, and
    // last the fixture drops its own reference.
    void TearDown() override {
        checker.reset();
        t.director().releaseScenes();
        table.reset();
    }

    testing_support::TestEngine t{VELANTRA_TEST_ASSET_DIR, true};
    engine::RefPtr<HelloWorld> table;
    std::unique_ptr<table_invariants::Checker> checker;
};

TEST_F(DealtTable, EachSpoiledTableIsReportedWithWhatBroke) {
    struct Case {
        const char* name;
        std::function<void(HelloWorld&, engine::Engine&)> spoil;
        // A part of the expected report, not the whole text.
        const char* report;
    };
    const Case cases[] = {
        {"a stock card also in the computer's hand",
         [](HelloWorld& h, engine::Engine&) { h.cpu.playerHand.pushBack(h.stock.front()); },
         "is in 2 places"},
        {"a card lost from the stock",
         [](HelloWorld& h, engine::Engine&) { h.stock.erase(h.stock.begin()); }, "is in 0 places"},
        {"a twelfth card in the human's hand",
         [](HelloWorld& h, engine::Engine&) {
             h.gameState = table_state::kTurns;
             // Two cards on top of the ten dealt make 12. They are moved, not copied, so no card
             // is lost or doubled.
             for (int i = 0; i < 2; ++i) {
                 h.player.playerHand.pushBack(h.stock.front());
                 h.stock.erase(h.stock.begin());
             }
         },
         "hands of 12 (human)"},
        {"the stock drawn down to one card",
         [](HelloWorld& h, engine::Engine&) {
             while (h.stock.size() > 1) {
                 // The cards go to the discard pile, so each is still in one place and only the
                 // size of the stock is wrong.
                 h.discardPile.push_back(h.stock.front());
                 h.stock.erase(h.stock.begin());
             }
         },
         "drawn down to 1"},
        {"a jump from the up-card offer to the score",
         [](HelloWorld& h, engine::Engine&) { h.gameState = table_state::kMatchStatistics; },
         "from 3 to 8"},
        {"a store that holds other points than the table",
         [](HelloWorld& h, engine::Engine& e) {
             // The table and the store are given different totals, 12 and 11, so the report has to
             // name both.
             h.player.totalPoints = 12;
             e.store().setIntegerForKey("totalPointsPlayer", 11);
             e.store().flush();
         },
         "\"totalPointsPlayer\" is 11 while the table holds 12"},
        {"a table whose cards are not its deal's",
         [](HelloWorld& h, engine::Engine&) {
             Card* held = h.player.playerHand[0];  // every card still in one place
             h.player.playerHand.eraseObject(held);
             h.player.playerHand.pushBack(h.stock.front());
             // front() gives a reference, so the held card takes the slot of the one just put in
             // the hand: a swap that leaves both counts as they were.
             h.stock.front() = held;
         },
         "hand is not the model's"},
        {"a move the rules refused",
         [](HelloWorld& h, engine::Engine&) { h.ApplyMove(rules::MoveKind::kEndLayOffs); },
         "its rules refuse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once. Dealing anew for each case keeps one spoiled
        // table from reaching the next; the framework's own TearDown clears the last.
        TearDown();
        SetUp();
        c.spoil(*table, t.engine());
        const std::string report = checker->check();
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
    }
}

TEST_F(DealtTable, ADealThatGoesOnWithoutEndIsReported) {
    table->gameState = table_state::kTurns;
    std::string report;
    // Runs one turn past the limit at most and stops at the first report. Only the side to move is
    // switched; no card is played.
    for (int turn = 0; turn <= table_invariants::Checker::kMaxTurnsPerDeal && report.empty();
         ++turn) {
        table->turn = 1 - table->turn;
        report = checker->check();
    }
    EXPECT_NE(report.find("more than 200 turns"), std::string::npos) << report;
}

TEST_F(DealtTable, ATableThatStandsStillIsReportedOnlyWhenSomeoneShouldMove) {
    // A second checker on the same table, told that a person plays, so that both judge the same
    // stillness.
    table_invariants::Checker person(*table, &t.backend(), false);
    std::string scripted, byPerson;
    // The offer waits for the human: a person may think; a script may not.
    for (long f = 0; f <= table_invariants::Checker::kMaxStillFrames && scripted.empty(); ++f) {
        scripted = checker->check();
        byPerson = person.check();
    }
    EXPECT_NE(scripted.find("nothing happened"), std::string::npos) << scripted;
    EXPECT_EQ(byPerson, "");
}

TEST(Transitions, OnlyTheRoundStateMachinesOnes) {
    using table_invariants::IsTransition;
    EXPECT_TRUE(IsTransition(0, 1, 0));
    EXPECT_TRUE(IsTransition(0, 2, 0));  // the shuffle step moves on at once
    EXPECT_TRUE(IsTransition(0, 4, 0));  // Resume puts the stored deal back
    EXPECT_TRUE(IsTransition(4, 7, 0));
    EXPECT_TRUE(IsTransition(9, 1, 0));
    EXPECT_TRUE(IsTransition(6, 10, 0));
    // The third argument matters when leaving state 10: having been entered from 6, it may go back
    // to 6 but not on to 4.
    EXPECT_TRUE(IsTransition(10, 6, 6));
    EXPECT_FALSE(IsTransition(10, 4, 6));
    EXPECT_FALSE(IsTransition(3, 7, 0));
    EXPECT_FALSE(IsTransition(7, 9, 0));
    EXPECT_FALSE(IsTransition(2, 1, 0));
    EXPECT_FALSE(IsTransition(8, 1, 0));
}

}  // namespace
