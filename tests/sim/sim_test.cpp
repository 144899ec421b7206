// The simulator: whole matches reproducible from their seed, the same at any
// frame rate, the fairness check (and that it can fail), random input, the
// win-rate statistics and the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "table/hello_world.h"
#include "tools/sim/fairness.h"
#include "tools/sim/match_runner.h"
#include "tools/sim/monkey.h"
#include "tools/sim/summary.h"

namespace {

sim::MatchSetup setupFor(int humanLevel, int cpuLevel, uint64_t seed, int fps = 16) {
    sim::MatchSetup s;
    s.humanLevel = humanLevel;
    s.cpuLevel = cpuLevel;
    s.seed = seed;
    s.check = true;
    s.framesPerSecond = fps;
    return s;
}

std::string outcome(const sim::MatchResult& r) {
    return std::to_string(r.human.matchesWon) + " " + std::to_string(r.human.dealsWon) + "-" +
           std::to_string(r.cpu.dealsWon) + " points " + std::to_string(r.human.matchPoints) + "-" +
           std::to_string(r.cpu.matchPoints) + " turns " + std::to_string(r.turns);
}

class Simulator : public ::testing::Test {
  protected:
    static sim::Runner& runner() {
        static sim::Runner r;
        return r;
    }
};

TEST_F(Simulator, PlaysCheckedMatchesForEveryKindOfHumanAndTheSameSeedPlaysTheSameMatch) {
    struct Case {
        int human, cpu;
    };
    // Human 5 always follows the table's Hint.
    for (const Case c : {Case{-1, 0}, Case{0, 4}, Case{2, 2}, Case{4, 1}, Case{5, 3}}) {
        SCOPED_TRACE("human " + std::to_string(c.human) + " cpu " + std::to_string(c.cpu));
        const sim::MatchResult first = runner().PlayMatch(setupFor(c.human, c.cpu, 77));
        ASSERT_EQ(first.fault, "") << "frame " << first.faultFrame;
        EXPECT_EQ(first.human.matchesWon + first.cpu.matchesWon, 1);
        EXPECT_GT(first.deals, 0);
        EXPECT_GE(std::max(first.human.matchPoints, first.cpu.matchPoints), 100);
        const sim::MatchResult again = runner().PlayMatch(setupFor(c.human, c.cpu, 77));
        EXPECT_EQ(outcome(again), outcome(first));
    }
}

TEST_F(Simulator, TheFrameRateChangesTheFramesButNotTheMatch) {
    // 8 frames a second is the simulator's default: the coarsest clock that
    // plays every match as the finer ones do.
    for (int seed : {5, 6, 7}) {
        const sim::MatchResult coarse = runner().PlayMatch(setupFor(-1, 3, seed, 8));
        const sim::MatchResult fine = runner().PlayMatch(setupFor(-1, 3, seed, 64));
        ASSERT_EQ(coarse.fault, "");
        ASSERT_EQ(fine.fault, "");
        EXPECT_EQ(outcome(coarse), outcome(fine));
        EXPECT_GT(fine.frames, 7 * coarse.frames);
    }
}

TEST_F(Simulator, DifferentMatchesOfARunAreDealtDifferently) {
    EXPECT_NE(sim::MatchSeed(1, -1, 2, 0), sim::MatchSeed(1, -1, 2, 1));
    EXPECT_NE(sim::MatchSeed(1, -1, 2, 0), sim::MatchSeed(1, 0, 2, 0));
    EXPECT_NE(sim::MatchSeed(1, -1, 2, 0), sim::MatchSeed(2, -1, 2, 0));
    EXPECT_EQ(sim::MatchSeed(9, 3, 4, 17), sim::MatchSeed(9, 3, 4, 17));
}

TEST_F(Simulator, TheComputerAnswersTheSameWhateverTheHiddenCardsAre) {
    const sim::FairnessResult r = sim::CheckFairness(runner(), 300, 3);
    ASSERT_EQ(r.fault, "");
    EXPECT_EQ(r.positions, 300);
    for (int level = 0; level < 5; ++level)
        EXPECT_GT(r.perLevel[level], 0) << "level " << level;
    EXPECT_EQ(r.differing, 0) << r.firstDifference;
}

TEST_F(Simulator, TheFairnessCheckFindsAComputerThatIsToldTheHumansHand) {
    // The leak: the human's whole hand handed to the computer as if it had
    // seen every card taken from the pile.
    auto leak = [](HelloWorld& h) {
        h.cpu.opponentTakenCards.clear();
        for (Card* c : h.player.playerHand)
            h.cpu.opponentTakenCards.push_back(c);
    };
    const sim::FairnessResult r = sim::CheckFairness(runner(), 300, 3, leak);
    ASSERT_EQ(r.fault, "");
    EXPECT_GT(r.differing, 0);
    EXPECT_NE(r.firstDifference, "");
}

TEST(Monkey, RandomInputBreaksNothing) {
    const sim::MonkeyResult r = sim::RunMonkey(30000, 11, 3, false);
    EXPECT_EQ(r.fault, "") << "frame " << r.faultFrame;
    EXPECT_EQ(r.frames, 30000);
    EXPECT_GT(r.touches, 1000);
    EXPECT_GE(r.tables, 1);
    // It reaches the turns and the options panel, not only the menus.
    EXPECT_GT(r.framesInState[4], 0);
    EXPECT_GT(r.framesInState[10], 0);
}

TEST(WinRates, WilsonIntervalsMatchTheirKnownValues) {
    struct Case {
        long wins, n;
        double low, high;
    };
    for (const Case c : {Case{50, 100, 0.4038, 0.5962}, Case{0, 10, 0.0, 0.2775},
                         Case{10, 10, 0.7225, 1.0}, Case{1000, 2000, 0.4781, 0.5219}}) {
        const sim::Interval w = sim::Wilson(c.wins, c.n);
        EXPECT_NEAR(w.low, c.low, 5e-4) << c.wins << "/" << c.n;
        EXPECT_NEAR(w.high, c.high, 5e-4) << c.wins << "/" << c.n;
    }
}

TEST(WinRates, TheTableAndTheChartShowEveryPair) {
    std::vector<sim::PairSummary> pairs;
    for (int h = 0; h < 5; ++h)
        for (int c = 0; c < 5; ++c) {
            sim::PairSummary p;
            p.humanLevel = h;
            p.cpuLevel = c;
            p.matches = 10;
            p.human.matchesWon = h + 5 - c;
            pairs.push_back(p);
        }
    const std::string table = sim::WinRateTable(pairs);
    EXPECT_NE(table.find("0.500 (0.237-0.763)"), std::string::npos) << table;
    EXPECT_NE(table.find("0.900"), std::string::npos);
    const std::string svg = sim::WinRateSvg(pairs);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    std::size_t bars = 0;
    for (std::size_t at = svg.find("<title>"); at != std::string::npos;
         at = svg.find("<title>", at + 1))
        ++bars;
    EXPECT_EQ(bars, 25u);
    const std::string json = sim::SummaryJson(pairs, 4, 10, false);
    EXPECT_NE(json.find("\"humanWinRate\": 0.5000"), std::string::npos);
}

// Runs the program; gives its exit status and what it printed on standard error.
int runSim(const std::string& args, std::string& err) {
    const std::string cmd = std::string(VELANTRA_SIM_PROGRAM) + " " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buffer[512];
    err.clear();
    while (std::fgets(buffer, sizeof buffer, p))
        err += buffer;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, ABadOptionOrValueIsOneLineNamingItAndStatusTwo) {
    for (const char* args : {"--bogus", "--cpu-level 5", "--cpu-level", "--matches 0",
                             "--speed eleven", "--human clever", "--jobs -1", "--fps 48"}) {
        std::string err;
        EXPECT_EQ(runSim(args, err), 2) << args;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
        const std::string name = std::string(args).substr(0, std::string(args).find(' '));
        EXPECT_NE(err.find(name), std::string::npos) << err;
    }
}

TEST(CommandLine, PlaysMatchesInWorkerProcessesAndSumsThemUp) {
    std::string err;
    const std::string cmd = std::string(VELANTRA_SIM_PROGRAM) +
                            " --matches 6 --jobs 3 --cpu-level 1 --check --seed 8 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p))
        out += buffer;
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_NE(out.find("6 matches"), std::string::npos) << out;
    EXPECT_NE(out.find("with 3 jobs"), std::string::npos) << out;
    EXPECT_EQ(runSim("--help", err), 0);
}

}  // namespace
