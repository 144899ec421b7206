// Matches on the deal model alone are the table's matches: the same deals,
// the same moves in the same order, the same points, for every pair of
// levels and the plain strategy, with and without jokers; and the comparison
// that says so names the first move where two matches part. (The model's
// invariants, checked after every move, cost more than the comparison itself
// in the sanitizer build: they are checked in RulesMode below and by the
// simulator's own runs.)
#include <gtest/gtest.h>

#include <string>

#include "tools/human_driver.h"
#include "tools/sim/match_log.h"
#include "tools/sim/match_runner.h"
#include "tools/sim/rules_match.h"

namespace {

sim::MatchSetup compared(int human, int cpu, long index, bool jokers, int speed = 10) {
    sim::MatchSetup s;
    s.humanLevel = human;
    s.cpuLevel = cpu;
    s.jokers = jokers;
    s.speed = speed;
    s.framesPerSecond = 8;
    s.humanStarts = index % 2 == 0;
    s.seed = sim::MatchSeed(1, human, cpu, index);
    return s;
}

// Matches per pair of levels: a few hundred in all under the sanitizers, which
// play a match some thirty times slower; more where they are cheap.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kMatchesPerPair = 4, kMatchesPerPairWithJokers = 3;
#else
constexpr int kMatchesPerPair = 16, kMatchesPerPairWithJokers = 12;
#endif

class BothWays : public ::testing::Test {
  protected:
    static sim::Runner& table() {
        static sim::Runner r;
        return r;
    }
    static sim::RulesRunner& model() {
        static sim::RulesRunner r;
        return r;
    }
    // Plays the match both ways; the first difference, or a fault, in words.
    static std::string Compare(sim::MatchSetup setup, sim::MatchLog& onTable,
                               sim::MatchLog& onModel) {
        onTable.clear();
        onModel.clear();
        setup.log = &onTable;
        const sim::MatchResult t = table().PlayMatch(setup);
        if (!t.fault.empty()) return "the table: " + t.fault;
        setup.log = &onModel;
        const sim::MatchResult m = model().PlayMatch(setup);
        if (!m.fault.empty()) return "the model: " + m.fault;
        if (t.human.matchesWon != m.human.matchesWon || t.turns != m.turns ||
            t.human.matchPoints != m.human.matchPoints || t.cpu.matchPoints != m.cpu.matchPoints)
            return "the tallies differ";
        return sim::FirstDifference(onTable, onModel);
    }
    // Every pair of levels and the plain strategy against each level.
    static void CompareEveryPair(bool jokers, int matchesPerPair) {
        sim::MatchLog onTable, onModel;
        long moves = 0;
        for (int human = -1; human < 5; ++human)
            for (int cpu = 0; cpu < 5; ++cpu)
                for (long m = 0; m < matchesPerPair; ++m) {
                    const std::string d =
                        Compare(compared(human, cpu, m, jokers), onTable, onModel);
                    ASSERT_EQ(d, "")
                        << "human " << human << ", computer " << cpu << ", match " << m;
                    for (const sim::LoggedDeal& deal : onTable.deals())
                        moves += static_cast<long>(deal.moves.size());
                }
        // Whole matches were recorded, not empty logs that agree.
        EXPECT_GT(moves, 30L * matchesPerPair * 40);
    }
};

TEST_F(BothWays, EveryPairOfLevelsPlaysTheTablesMatchesOnTheModel) {
    CompareEveryPair(false, kMatchesPerPair);
}

TEST_F(BothWays, EveryPairOfLevelsPlaysTheTablesMatchesOnTheModelWithJokers) {
    CompareEveryPair(true, kMatchesPerPairWithJokers);
}

// At the slowest game speed the rounds of the computer's lay-offs after the
// person's knock are a second and a half apart: the person waits for the last.
TEST_F(BothWays, TheComputersLayOffsAreWaitedForAtTheSlowestSpeed) {
    sim::MatchLog onTable, onModel;
    for (long m : {6L, 7L})
        EXPECT_EQ(Compare(compared(-1, 0, m, false, 0), onTable, onModel), "") << "match " << m;
}

TEST_F(BothWays, TheMasterPlaysTheTablesMatchesOnTheModel) {
    constexpr int kMaster = human_driver::kMasterLevel;
    sim::MatchLog onTable, onModel;
    EXPECT_EQ(Compare(compared(kMaster, 4, 0, false), onTable, onModel), "");
    EXPECT_EQ(Compare(compared(-1, kMaster, 1, true), onTable, onModel), "");
}

TEST_F(BothWays, TheComparisonNamesTheFirstMoveWhereTwoMatchesPart) {
    sim::MatchLog onTable, onModel;
    ASSERT_EQ(Compare(compared(2, 3, 0, false), onTable, onModel), "");
    ASSERT_GE(onTable.deals().size(), 2u);
    // The same record with one move of the second deal changed.
    sim::MatchLog changed;
    for (std::size_t d = 0; d < onTable.deals().size(); ++d) {
        const sim::LoggedDeal& deal = onTable.deals()[d];
        changed.StartDeal(deal.deck, deal.starter);
        for (std::size_t k = 0; k < deal.moves.size(); ++k) {
            sim::LoggedMove m = deal.moves[k];
            if (d == 1 && k == 3) m.side = 1 - m.side;
            changed.Add(m.side, m.move);
        }
        if (deal.drawn)
            changed.EndDrawn();
        else
            changed.EndScored(deal.scorer, deal.points, deal.matchPoints);
    }
    const std::string d = sim::FirstDifference(onTable, changed);
    EXPECT_EQ(d.rfind("deal 2, move 4: the table ", 0), 0u) << d;
    // Another match is dealt otherwise from its first deal.
    sim::MatchLog other, otherModel;
    ASSERT_EQ(Compare(compared(2, 3, 1, false), other, otherModel), "");
    EXPECT_EQ(sim::FirstDifference(onTable, other).rfind("deal 1: dealt otherwise", 0), 0u);
}

TEST(RulesMode, AMatchIsCheckedAndFollowsFromItsSeed) {
    sim::RulesRunner runner;
    sim::MatchSetup s = compared(4, 0, 3, true);
    s.check = true;
    const sim::MatchResult first = runner.PlayMatch(s);
    ASSERT_EQ(first.fault, "");
    EXPECT_EQ(first.human.matchesWon + first.cpu.matchesWon, 1);
    EXPECT_GE(std::max(first.human.matchPoints, first.cpu.matchPoints), 100);
    EXPECT_EQ(first.frames, 0);
    const sim::MatchResult again = runner.PlayMatch(s);
    EXPECT_EQ(again.turns, first.turns);
    EXPECT_EQ(again.human.matchPoints, first.human.matchPoints);
    // The Hint is the table's: following it needs the table.
    s.humanLevel = human_driver::HumanDriver::kFollowsHint;
    EXPECT_NE(runner.PlayMatch(s).fault.find("Hint"), std::string::npos);
}

TEST(RulesMode, TheChecksSeeAScoreThatDoesNotAddUp) {
    rules::Deal d;
    d.Start(rules::ShuffledDeck(5, false), rules::kHuman);
    const int none[2] = {0, 0}, some[2] = {0, 7};
    EXPECT_EQ(sim::CheckModel(d, none), "");
    EXPECT_NE(sim::CheckModel(d, some).find("points"), std::string::npos);
}

}  // namespace
