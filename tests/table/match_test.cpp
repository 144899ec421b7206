// Whole matches against every level, the human side played by touches.
#include "tests/table/human_driver.h"

using table_testing::HumanDriver;
using table_testing::Table;

namespace {

// One match setup. The level, the jokers flag and the master flag go into the store, the seed goes
// to the table's build. A case that leaves out master plays the plain level.
struct MatchCase {
    int level;
    bool jokers;
    uint32_t seed;
    bool master = false;
};

class FullMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FullMatch, PlaysToItsEndWithEveryCardAccountedForInEveryFrame) {
    const MatchCase& c = GetParam();
    Table t;
    engine::Store& s = t.t.engine().store();
    // The settings have to be in the store before the table is built; the deck size checked below,
    // 54 cards with jokers and 52 without, shows that the build read them.
    s.setIntegerForKey("percentAI", c.level);
    s.setIntegerForKey("percentSliderGameSpeed", 10);
    s.setBoolForKey("jokers", c.jokers);
    s.setBoolForKey("Master opponent", c.master);
    ASSERT_TRUE(t.build(c.seed));
    HelloWorld& h = *t.table;
    ASSERT_EQ(h.deck.numberOfCards, c.jokers ? 54 : 52);
    HumanDriver human(t);
    table_invariants::Checker invariants(h, &t.t.backend());
    int deals = 0;
    int previousState = 0;
    bool finished = false;
    // The bound of 230400 frames makes a match that stalls fail at the assertion after the loop
    // instead of running for ever.
    for (int frame = 0; frame < 64 * 60 * 60 && !finished; ++frame) {
        human.act();
        t.frame();
        const std::string fault = table_testing::cardsAccountedFor(h);
        ASSERT_EQ(fault, "") << "frame " << frame << " state " << h.gameState;
        ASSERT_EQ(invariants.check(), "") << "frame " << frame << " state " << h.gameState;
        // The score stays up over many frames, so a deal is counted only on entering the state.
        // This needs previousState to be updated after the comparison.
        if (h.gameState == table_state::kDealScored && previousState != 7) ++deals;
        finished = h.gameState == table_state::kMatchesWon;
        previousState = h.gameState;
    }
    ASSERT_TRUE(finished) << "the match did not end; deals scored: " << deals;
    EXPECT_GT(deals, 0);
    EXPECT_EQ(h.totalWinMatchesPlayer + h.totalWinMatchesCpu, 1);
    // The count of matches won was stored at once.
    engine::Store disk(t.t.backend());
    // A new store on the same backend reads what was written, not the values the table holds in
    // memory. Either side may have won, so the sum is checked.
    EXPECT_EQ(disk.getIntegerForKey("totalWinMatchesPlayer", 0) +
                  disk.getIntegerForKey("totalWinMatchesCpu", 0),
              1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FullMatch,
    ::testing::Values(MatchCase{0, false, 11}, MatchCase{1, false, 12}, MatchCase{2, false, 13},
                      MatchCase{3, false, 14}, MatchCase{4, false, 15}, MatchCase{0, true, 21},
                      MatchCase{1, true, 24}, MatchCase{2, true, 22}, MatchCase{3, true, 25},
                      MatchCase{4, true, 23}, MatchCase{1, false, 31, true},
                      MatchCase{1, true, 32, true}),
    [](const ::testing::TestParamInfo<MatchCase>& p) {
        // Test names must be unique within the suite. A master case leaves out its level, so a
        // second master case with the same jokers setting would clash with the first.
        return (p.param.master ? std::string("Master") : "Level" + std::to_string(p.param.level)) +
               (p.param.jokers ? "WithJokers" : "");
    });

}  // namespace
