// The simulator: whole matches reproducible from their seed, the same at any
// frame rate, the fairness check (and that it can fail), random input, the
// win-rate statistics and the command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "table/hello_world.h"
#include "tools/human_driver.h"
#include "tools/sim/fairness.h"
#include "tools/sim/match_runner.h"
#include "tools/sim/monkey.h"
#include "tools/sim/rules_match.h"
#include "tools/sim/summary.h"

namespace {

// Plays whole matches through one shared runner and compares them as short text, then tests the
// fairness check, random input, the win-rate reports and the finished program. The setups made
// here have checking switched on, and a match that breaks a rule comes back with a non-empty
// fault, which the tests look at before they trust the other numbers. Replays use the same setup
// and must give the same outcome. The command-line tests start the program through a shell and
// judge its exit status and output.
sim::MatchSetup setupFor(int humanLevel, int cpuLevel, uint64_t seed, int fps = 16) {
    sim::MatchSetup s;
    s.humanLevel = humanLevel;
    s.cpuLevel = cpuLevel;
    s.seed = seed;
    s.check = true;
    s.framesPerSecond = fps;
    return s;
}

// Leaves out the frame count, so that runs at different frame rates can be equal. The human's
// match count is enough for both sides, since one match has one winner. A result reads like "1 4-2
// points 110-60 turns 57".
std::string outcome(const sim::MatchResult& r) {
    return std::to_string(r.human.matchesWon) + " " + std::to_string(r.human.dealsWon) + "-" +
           std::to_string(r.cpu.dealsWon) + " points " + std::to_string(r.human.matchPoints) + "-" +
           std::to_string(r.cpu.matchPoints) + " turns " + std::to_string(r.turns);
}

class Simulator : public ::testing::Test {
  protected:
    // The runner is built at the first call and kept for the later tests in the same process. A
    // replay therefore also shows that matches played before it leave nothing behind that changes
    // the outcome.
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
        // A match is over only when its better side has at least 100 points.
        EXPECT_GE(std::max(first.human.matchPoints, first.cpu.matchPoints), 100);
        const sim::MatchResult again = runner().PlayMatch(setupFor(c.human, c.cpu, 77));
        EXPECT_EQ(outcome(again), outcome(first));
    }
}

TEST_F(Simulator, TheMasterPlaysCheckedMatchesOnEitherSideOfTheTable) {
    constexpr int kMaster = human_driver::kMasterLevel;
    struct Case {
        int human, cpu;
    };
    for (const Case c : {Case{-1, kMaster}, Case{kMaster, 4}, Case{kMaster, kMaster}}) {
        SCOPED_TRACE("human " + std::to_string(c.human) + " cpu " + std::to_string(c.cpu));
        bool masterAtTable = true;
        auto computerIsTheMaster = [&](HelloWorld& h) {
            // Gathers the answer over all calls: one mismatch keeps it false to the end. Both
            // flags must be set when the computer is the Master and both clear when it is level 4.
            masterAtTable = masterAtTable && h.masterOpponent == (c.cpu == kMaster) &&
                            h.cpu.masterOpponent == (c.cpu == kMaster);
            return false;
        };
        const sim::MatchResult first =
            runner().PlayMatch(setupFor(c.human, c.cpu, 91), computerIsTheMaster);
        ASSERT_EQ(first.fault, "") << "frame " << first.faultFrame;
        EXPECT_TRUE(masterAtTable) << "the table's computer is the Master exactly when asked";
        EXPECT_EQ(first.human.matchesWon + first.cpu.matchesWon, 1);
        EXPECT_GE(std::max(first.human.matchPoints, first.cpu.matchPoints), 100);
        if (c.human == c.cpu) {  // one replay shows that a Master match follows from its seed
            // The replay runs without the hook, so an equal outcome also shows that the hook only
            // watches.
            EXPECT_EQ(outcome(runner().PlayMatch(setupFor(c.human, c.cpu, 91))), outcome(first));
        }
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
        // The same match at 64 frames a second needs about eight times the frames it needs at 8.
        // Asking for more than seven leaves room for waits that are rounded to whole frames.
        EXPECT_GT(fine.frames, 7 * coarse.frames);
    }
}

// Every move on a card made by dragging the card where it goes is the move its
// tap makes: the whole match comes out the same, frame for frame.
TEST_F(Simulator, AMatchPlayedByDragsIsTheMatchPlayedByTaps) {
    struct Case {
        int human, cpu;
    };
    for (const Case c : {Case{-1, 2}, Case{5, 3}}) {
        SCOPED_TRACE("human " + std::to_string(c.human) + " cpu " + std::to_string(c.cpu));
        sim::MatchSetup dragging = setupFor(c.human, c.cpu, 33, 8);
        dragging.drags = true;
        const sim::MatchResult dragged = runner().PlayMatch(dragging);
        const sim::MatchResult tapped = runner().PlayMatch(setupFor(c.human, c.cpu, 33, 8));
        ASSERT_EQ(dragged.fault, "") << "frame " << dragged.faultFrame;
        EXPECT_EQ(outcome(dragged), outcome(tapped));
        EXPECT_EQ(dragged.frames, tapped.frames);
    }
}

TEST_F(Simulator, DifferentMatchesOfARunAreDealtDifferently) {
    // Each of these three lines changes a single argument: the last, the second, then the first.
    EXPECT_NE(sim::MatchSeed(1, -1, 2, 0), sim::MatchSeed(1, -1, 2, 1));
    EXPECT_NE(sim::MatchSeed(1, -1, 2, 0), sim::MatchSeed(1, 0, 2, 0));
    EXPECT_NE(sim::MatchSeed(1, -1, 2, 0), sim::MatchSeed(2, -1, 2, 0));
    // Equal arguments must give an equal seed, or a match could not be played again.
    EXPECT_EQ(sim::MatchSeed(9, 3, 4, 17), sim::MatchSeed(9, 3, 4, 17));
}

// The leak: the human's whole hand handed to the computer as if it had seen
// every card taken from the pile.
void tellTheHumansHand(const rules::Deal& position, ai::ComputerSeat& seat) {
    seat.player().opponentTakenCards.clear();
    for (rules::CardId c : position.hand(rules::kHuman))
        seat.player().opponentTakenCards.push_back(seat.CardOf(c));
}

sim::RulesRunner& modelRunner() {
    static sim::RulesRunner r;
    return r;
}

TEST_F(Simulator, TheComputerAnswersTheSameWhateverTheHiddenCardsAre) {
    // Enough positions to reach the fifth match, Very Hard's.
    const sim::FairnessResult r = sim::CheckFairness(modelRunner(), 400, 3);
    ASSERT_EQ(r.fault, "");
    EXPECT_EQ(r.positions, 400);
    for (int level = 0; level < 5; ++level)
        EXPECT_GT(r.perLevel[level], 0) << "level " << level;
    EXPECT_EQ(r.differing, 0) << r.firstDifference;
}

// Asking changes nothing: the positions the check asks on as dealt are those
// of the same matches played with nobody asking, move for move (the levels
// with a play style that every discard question moves, and the Master).
TEST_F(Simulator, AskingTheComputerTwiceDoesNotChangeTheMatch) {
    constexpr uint64_t kSeed = 7;
    for (const int level : {3, 4, human_driver::kMasterLevel}) {
        SCOPED_TRACE("computer " + sim::LevelName(level));
        const std::size_t n = level == human_driver::kMasterLevel ? 40 : 200;
        std::vector<std::string> asked;
        bool asDealt = true;  // each position is asked as dealt, then exchanged
        auto look = [&](const rules::Deal& position, ai::ComputerSeat&) {
            if (asDealt) asked.push_back(position.Serialise());
            asDealt = !asDealt;
        };
        const sim::FairnessResult r =
            sim::CheckFairness(modelRunner(), static_cast<long>(n), kSeed, look, {level});
        ASSERT_EQ(r.fault, "");
        EXPECT_EQ(r.differing, 0) << r.firstDifference;
        std::vector<std::string> played;
        auto record = [&](const rules::Deal& deal, ai::ComputerSeat&) {
            played.push_back(deal.Serialise());
            return played.size() >= n;
        };
        for (long match = 0; played.size() < n; ++match) {
            sim::MatchSetup s;
            s.cpuLevel = level;
            s.humanStarts = match % 2 == 0;
            s.seed = sim::MatchSeed(kSeed, -2, level, match);
            ASSERT_EQ(modelRunner().PlayMatch(s, record).fault, "");
        }
        ASSERT_EQ(asked.size(), n);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(asked[i], played[i]) << "position " << i;
    }
}

TEST_F(Simulator, TheFairnessCheckFindsAComputerThatIsToldTheHumansHand) {
    // The levels that weigh what the human took (card knowledge), where a
    // leak shows in a few hundred positions whatever the deals.
    const sim::FairnessResult r =
        sim::CheckFairness(modelRunner(), 300, 3, tellTheHumansHand, {2, 3, 4});
    ASSERT_EQ(r.fault, "");
    EXPECT_GT(r.differing, 0);
    EXPECT_NE(r.firstDifference, "");
}

// The Master: its answers do not move when the hidden cards do,
// and the same check catches it when the human's hand is fed to it.
TEST_F(Simulator, TheMasterAnswersTheSameWhateverTheHiddenCardsAreAndTheCheckSeesALeak) {
    const std::vector<int> master = {human_driver::kMasterLevel};
    const sim::FairnessResult r = sim::CheckFairness(modelRunner(), 100, 5, {}, master);
    ASSERT_EQ(r.fault, "");
    EXPECT_EQ(r.perLevel[human_driver::kMasterLevel], 100);
    EXPECT_EQ(r.differing, 0) << r.firstDifference;
    const sim::FairnessResult leaked =
        sim::CheckFairness(modelRunner(), 100, 5, tellTheHumansHand, master);
    ASSERT_EQ(leaked.fault, "");
    EXPECT_GT(leaked.differing, 0) << "of " << leaked.positions;
    EXPECT_NE(leaked.firstDifference.find("computer Master"), std::string::npos)
        << leaked.firstDifference;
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
    // It drags cards too, and some of them where they make a move.
    EXPECT_GT(r.drags, 50);
    EXPECT_GT(r.dragMoves, 10);
}

TEST(WinRates, WilsonIntervalsMatchTheirKnownValues) {
    struct Case {
        long wins, n;
        double low, high;
    };
    // With no wins in 10 the upper bound is 3.84 / (10 + 3.84) = 0.2775, and ten wins in ten
    // mirror it. The two even cases show the interval narrowing with more matches: about 0.19 wide
    // at 100 and 0.044 at 2000.
    for (const Case c : {Case{50, 100, 0.4038, 0.5962}, Case{0, 10, 0.0, 0.2775},
                         Case{10, 10, 0.7225, 1.0}, Case{1000, 2000, 0.4781, 0.5219}}) {
        const sim::Interval w = sim::Wilson(c.wins, c.n);
        // The expected values are rounded to four decimals, hence the tolerance.
        EXPECT_NEAR(w.low, c.low, 5e-4) << c.wins << "/" << c.n;
        EXPECT_NEAR(w.high, c.high, 5e-4) << c.wins << "/" << c.n;
    }
}

TEST(WinRates, TheMastersRowAndColumnStandBesideTheLevels) {
    constexpr int kMaster = human_driver::kMasterLevel;
    std::vector<sim::PairSummary> pairs;
    auto add = [&](int human, int cpu, int won) {
        sim::PairSummary p;
        p.humanLevel = human;
        p.cpuLevel = cpu;
        p.matches = 10;
        p.human.matchesWon = won;
        pairs.push_back(p);
    };
    // Seven wins in ten give the Master's row 0.700 against levels 0 to 4.
    for (int c = 0; c < 5; ++c)
        add(kMaster, c, 7);
    // Starts at -1, the simple strategy, so six humans meet the Master and each wins 0.200.
    for (int h = -1; h < 5; ++h)
        add(h, kMaster, 2);
    add(kMaster, kMaster, 5);
    const std::string table = sim::WinRateTable(pairs);
    const std::size_t header = table.find("| Master");
    const std::size_t row = table.find("\nMaster      | 0.700");
    EXPECT_NE(header, std::string::npos) << table;
    EXPECT_NE(row, std::string::npos) << table;
    // The level columns of a row without them stay empty; the Master's is the sixth.
    const std::size_t simple = table.find("\nsimple ");
    ASSERT_NE(simple, std::string::npos) << table;
    // Counts characters from the line break: 1 for the break itself, 12 for the padded name and 5
    // empty columns of 22, so the cell must start 123 further on. A change of column width has to
    // be made here too.
    EXPECT_EQ(table.find("| 0.200", simple), simple + 1 + 12 + 5 * 22) << table;
    EXPECT_NE(table.find("| 0.500 (0.237-0.763)", row), std::string::npos)
        << "the Master against itself";
    const std::string svg = sim::WinRateSvg(pairs);
    std::size_t bars = 0;
    // Each bar carries one title, so counting titles counts bars. Searching from at + 1 steps past
    // the one just found.
    for (std::size_t at = svg.find("<title>"); at != std::string::npos;
         at = svg.find("<title>", at + 1))
        ++bars;
    // Five pairs in the Master's row, six in its column and one against itself.
    EXPECT_EQ(bars, 12u);
    EXPECT_NE(svg.find("human Master"), std::string::npos);
    EXPECT_NE(svg.find(">Master</text>"), std::string::npos) << "the legend names its column";
    const std::string json = sim::SummaryJson(pairs, 4, 10, false);
    // Numbered levels are written as bare numbers, the Master and the simple strategy as quoted
    // names.
    EXPECT_NE(json.find("{\"human\": \"master\", \"cpu\": 0,"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"human\": \"simple\", \"cpu\": \"master\","), std::string::npos);
}

TEST(WinRates, TheTableAndTheChartShowEveryPair) {
    std::vector<sim::PairSummary> pairs;
    for (int h = 0; h < 5; ++h)
        for (int c = 0; c < 5; ++c) {
            sim::PairSummary p;
            p.humanLevel = h;
            p.cpuLevel = c;
            p.matches = 10;
            // Runs from 1 win (level 0 against 4) to 9 (level 4 against 0), with 5 for equal
            // levels. That gives the 0.900 and 0.500 looked for below and keeps every count within
            // the ten matches.
            p.human.matchesWon = h + 5 - c;
            pairs.push_back(p);
        }
    const std::string table = sim::WinRateTable(pairs);
    EXPECT_NE(table.find("0.500 (0.237-0.763)"), std::string::npos) << table;
    EXPECT_NE(table.find("0.900"), std::string::npos);
    const std::string svg = sim::WinRateSvg(pairs);
    // Searching backwards from position 0 can match only at the very start, so the chart must
    // begin with its tag.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    std::size_t bars = 0;
    for (std::size_t at = svg.find("<title>"); at != std::string::npos;
         at = svg.find("<title>", at + 1))
        ++bars;
    EXPECT_EQ(bars, 25u);
    const std::string json = sim::SummaryJson(pairs, 4, 10, false);
    EXPECT_NE(json.find("\"humanWinRate\": 0.5000"), std::string::npos);
}

// Runs a shell command line; gives its exit status and what it printed on
// standard output.
int runCommand(const std::string& cmd, std::string& out) {
    out.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p))
        out += buffer;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program; gives its exit status and what it printed on standard error.
int runSim(const std::string& args, std::string& err) {
    return runCommand(std::string(VELANTRA_SIM_PROGRAM) + " " + args + " 2>&1 >/dev/null", err);
}

TEST(CommandLine, ABadOptionOrValueIsOneLineNamingItAndStatusTwo) {
    for (const char* args :
         {"--bogus", "--cpu-level 5", "--cpu-level", "--matches 0", "--speed eleven",
          "--human clever", "--jobs -1", "--fps 48", "--cpu-level Master", "--human-level masters",
          "--master", "--rules --human hint", "--rules --speed 3", "--rules --compare",
          "--compare --monkey 5", "--rules --fairness 3"}) {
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
    // This is the raw status from pclose, which is 0 only when the program exited with status 0.
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_NE(out.find("6 matches"), std::string::npos) << out;
    EXPECT_NE(out.find("with 3 jobs"), std::string::npos) << out;
    EXPECT_EQ(runSim("--help", err), 0);
}

// Runs the program; gives its exit status and what it printed on standard output.
int runSimOut(const std::string& args, std::string& out) {
    return runCommand(std::string(VELANTRA_SIM_PROGRAM) + " " + args + " 2>/dev/null", out);
}

// The summary of a run without its frames and its timing: what the matches were.
std::string matchesOf(const std::string& out) {
    std::string kept, line;
    for (char c : out) {
        line += c;
        if (c != '\n') continue;
        if (line.find("frames per match") == std::string::npos &&
            line.find(" matches in ") == std::string::npos)
            kept += line;
        line.clear();
    }
    return kept;
}

TEST(CommandLine, TheDealModelPlaysTheTablesMatchesOnThreadsAndTheComparisonSaysSo) {
    const std::string run = "--matches 6 --jobs 3 --cpu-level 1 --seed 8";
    std::string table, model, compared;
    ASSERT_EQ(runSimOut(run, table), 0);
    ASSERT_EQ(runSimOut("--rules --check " + run, model), 0) << model;
    EXPECT_NE(model.find("6 matches in "), std::string::npos) << model;
    EXPECT_NE(model.find("with 3 threads on the deal model, the model's invariants checked"),
              std::string::npos)
        << model;
    EXPECT_EQ(model.find("frames per match"), std::string::npos) << model;
    EXPECT_EQ(matchesOf(model), matchesOf(table));
    EXPECT_NE(matchesOf(model).find("matches won"), std::string::npos);
    ASSERT_EQ(runSimOut("--compare --human-level 3 " + run, compared), 0) << compared;
    EXPECT_NE(compared.find("6 matches played on the table and on the deal model"),
              std::string::npos)
        << compared;
    EXPECT_NE(compared.find(": no difference"), std::string::npos) << compared;
}

TEST(CommandLine, TheMasterIsNamedForEitherSideAndForTheFairnessCheck) {
    struct Case {
        const char* args;
        const char* printed;
        const char* notPrinted = "answers changed\n  first";
    };
    const Case cases[] = {
        {"--cpu-level master --matches 1 --jobs 1 --check --seed 3",
         "human simple against computer Master: 1 matches"},
        {"--human master --cpu-level 1 --matches 2 --jobs 2 --check --seed 3",
         "human Master against computer 1 Easy: 2 matches"},
        {"--fairness 20 --cpu-level master", "fairness: 20 positions (Master: 20), 0 answers"},
        // Enough positions to reach the sixth match, the Master's.
        {"--fairness 450 --master", ", Master: ", ", Master: 0)"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(runSimOut(c.args, out), 0) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.printed), std::string::npos) << c.args << "\n" << out;
        EXPECT_EQ(out.find(c.notPrinted), std::string::npos) << c.args << "\n" << out;
    }
}

// Runs `command` with `args`; gives its exit status and what it printed on either stream.
int runTool(const std::string& command, const std::string& args, std::string& out, std::string& err,
            const std::string& folder) {
    const std::string errFile = folder + "/said";
    const int status = runCommand(command + " " + args + " 2>" + errFile, out);
    std::ifstream said(errFile);
    err.assign(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);
    return status;
}

// A folder to write into that does not exist, or a file in its place, is a usage error said in
// one line before anything is played or drawn, for every tool that writes files.
TEST(CommandLine, AnOutputFolderThatCannotTakeFilesIsOneLineAndStatusTwo) {
    const std::string folder = testing::TempDir() + "velantra-out-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::string missing = folder + "/missing";
    const std::string file = folder + "/a-file";
    std::ofstream(file) << "kept\n";
    struct Case {
        std::string program, args, named;
    };
    const std::string sim = VELANTRA_SIM_PROGRAM;
    const Case cases[] = {
        {sim, "--shots " + missing + " --matches 1 --jobs 1", missing},
        {sim, "--shots " + file + " --matches 1 --jobs 1", file},
        {sim, "--json " + missing + "/summary.json --matches 1 --jobs 1", missing},
        {sim, "--json " + file + "/summary.json --matches 1 --jobs 1", file},
        {sim, "--json " + folder + " --matches 1 --jobs 1", folder},
        {VELANTRA_SHOTS_PROGRAM, missing, missing},
        {VELANTRA_SHOTS_PROGRAM, file, file},
        {VELANTRA_SCREENS_PROGRAM, missing, missing},
        {VELANTRA_SCREENS_PROGRAM, file + " --seed 3", file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.args);
        std::string out, err;
        EXPECT_EQ(runTool(c.program, c.args, out, err, folder), 2);
        EXPECT_EQ(out, "");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("'" + c.named + "'"), std::string::npos) << err;
    }
    std::ifstream kept(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
              "kept\n");
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::filesystem::remove_all(folder);
}

}  // namespace
