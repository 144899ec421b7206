// The match kept across leaving the table: a seeded match left between two
// moves (by Home, or by ending the program) and resumed plays on exactly as the
// same match played without leaving; a scored deal is kept when the player
// leaves at its result; stored deals and matches that cannot be are dropped
// with one line and nothing else is lost.
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/store.h"
#include "tests/table/human_driver.h"

using table_testing::HumanDriver;
using table_testing::Table;

namespace {

constexpr uint32_t kSeed = 5;

std::string Names(const std::vector<Card*>& cards) {
    std::string out;
    for (const Card* c : cards)
        out += c->name + " ";
    return out;
}

std::string Names(const engine::RefVector<Card>& cards) {
    std::string out;
    for (const Card* c : cards)
        out += c->name + " ";
    return out;
}

// Everything of the table a player's next move depends on.
std::string Snapshot(const HelloWorld& h) {
    std::ostringstream s;
    // Whose turn it is means nothing before the deal is dealt.
    const bool dealt = h.gameState >= 3 && h.gameState <= 7;
    s << "state " << h.gameState << " turn " << (dealt ? h.turn : -1) << " | human "
      << Names(h.player.playerHand) << "| cpu " << Names(h.cpu.playerHand) << "| stock "
      << Names(h.stock) << "| pile " << Names(h.discardPile) << "| points " << h.player.totalPoints
      << "-" << h.cpu.totalPoints << " deals " << h.roundsPlayerWon << "-" << h.roundsCpuWon;
    return s.str();
}

// A table whose store holds `bytes` (a settings file of an earlier run), or a
// fresh one at the given level.
std::unique_ptr<Table> NewTable(int level, const std::string& bytes = "") {
    auto t = std::make_unique<Table>();
    if (bytes.empty()) {
        t->t.engine().store().setIntegerForKey("percentAI", level);
        t->t.engine().store().setIntegerForKey("percentSliderGameSpeed", 10);
    } else {
        std::filesystem::create_directories(std::filesystem::path(t->t.storePath()).parent_path());
        std::ofstream(t->t.storePath(), std::ios::binary) << bytes;
    }
    if (!t->build(kSeed)) ADD_FAILURE() << "no table";
    return t;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Plays the human side until `stop` holds or the match is over, recording
// every change of the snapshot.
template <class Stop>
bool PlayOn(Table& t, std::vector<std::string>& trace, Stop stop) {
    HelloWorld& h = *t.table;
    HumanDriver human(t);
    auto record = [&] {
        const std::string s = Snapshot(h);
        if (trace.empty() || trace.back() != s) trace.push_back(s);
    };
    record();
    for (int frame = 0; frame < 64 * 60 * 40; ++frame) {
        if (human.act()) {
            record();
            if (stop()) return true;
        }
        t.frame();
        record();
        if (stop()) return true;
        if (h.gameState == 8) return false;
    }
    ADD_FAILURE() << "the match did not end";
    return false;
}

// Where the match is left.
enum class At {
    TurnPassed,  // each turn passed
    HumanDrew,   // each turn passed and each draw of the human
    DealClosed,  // each deal closed (a knock, gin or big gin)
    DealResult,  // each deal scored, its result on the table
};

// Counts the moments of one kind at which the table is stored.
struct Boundaries {
    At at;
    int count = 0;
    int lastTurn = -1;
    std::size_t lastHand = 0;
    int lastState = 0;
    bool lastResult = false;
    bool passed(const HelloWorld& h) {
        bool hit = false;
        const bool turnPassed =
            h.gameState == 4 && !h.discardPending && h.turn != lastTurn && lastTurn >= 0;
        const bool drew =
            h.gameState == 4 && h.turn == 0 && lastHand == 10 && h.player.playerHand.size() == 11;
        const bool closed = (h.gameState == 6 || h.gameState == 7) && lastState < 5;
        const bool result = h.gameState == 7 && h.continueButton->isVisible();
        switch (at) {
            case At::TurnPassed:
                hit = turnPassed;
                break;
            case At::HumanDrew:
                hit = turnPassed || drew;
                break;
            case At::DealClosed:
                hit = closed;
                break;
            case At::DealResult:
                hit = result && !lastResult;
                break;
        }
        lastTurn = h.gameState == 4 && !h.discardPending ? h.turn : lastTurn;
        if (h.gameState != 4) lastTurn = -1;
        lastHand = h.player.playerHand.size();
        if (h.gameState != 10) lastState = h.gameState;
        lastResult = result;
        count += hit ? 1 : 0;
        return hit;
    }
};

enum class Leave { Home, EndProgram };

struct ResumeCase {
    int level;
    At at;
    int boundary;  // left at the n-th such moment of the match
    Leave leave;
};

class ResumedMatch : public ::testing::TestWithParam<ResumeCase> {
  protected:
    void TearDown() override { HelloWorld::homeScene = nullptr; }
};

TEST_P(ResumedMatch, PlaysOnExactlyAsTheMatchPlayedWithoutLeaving) {
    const ResumeCase& c = GetParam();
    // The match played through.
    std::vector<std::string> whole;
    std::size_t mark = 0;
    {
        auto t = NewTable(c.level);
        Boundaries b{c.at};
        PlayOn(*t, whole, [&] {
            if (b.passed(*t->table) && b.count == c.boundary) mark = whole.size() - 1;
            return false;
        });
        // Left at a deal's result, the match goes on with the next deal.
        if (c.at == At::DealResult)
            while (mark + 1 < whole.size() && whole[mark].rfind("state 1 ", 0) != 0)
                ++mark;
        ASSERT_GT(mark, 0u) << "the match has fewer boundaries than " << c.boundary;
        ASSERT_EQ(t->table->gameState, 8);
    }
    // The same match, left at that boundary and resumed.
    auto t = NewTable(c.level);
    std::vector<std::string> before;
    Boundaries b{c.at};
    ASSERT_TRUE(PlayOn(*t, before, [&] { return b.passed(*t->table) && b.count == c.boundary; }));
    if (c.at != At::DealResult) {
        ASSERT_EQ(before.back(), whole[mark]);
    }
    if (c.leave == Leave::Home) {
        HelloWorld::homeScene = [] { return engine::Scene::create(); };
        t->table->menuCloseCallback(nullptr);
        t->t.director().releaseScenes();
        t->table.reset();
        ASSERT_TRUE(t->build(kSeed));
    } else {
        const std::string bytes = FileBytes(t->t.storePath());
        t.reset();
        t = NewTable(c.level, bytes);
    }
    HelloWorld& h = *t->table;
    t->frame();
    ASSERT_TRUE(h.resumeButton->isVisible());
    t->tap(h.resumeButton);
    for (const auto& line : t->t.backend().logLines())
        EXPECT_EQ(line.find("settings:"), std::string::npos) << line;
    std::vector<std::string> after;
    PlayOn(*t, after, [] { return false; });
    const std::vector<std::string> expected(whole.begin() + static_cast<long>(mark), whole.end());
    std::size_t same = 0;
    while (same < after.size() && same < expected.size() && after[same] == expected[same])
        ++same;
    ASSERT_EQ(same, expected.size())
        << "differs at step " << same << " of " << expected.size() << "\nexpected "
        << (same < expected.size() ? expected[same] : "the end") << "\nresumed  "
        << (same < after.size() ? after[same] : "the end");
    EXPECT_EQ(after.size(), expected.size());
}

std::string CaseName(const ::testing::TestParamInfo<ResumeCase>& info) {
    static const char* const moments[] = {"TurnPassed", "HumanDrew", "DealClosed", "DealResult"};
    const ResumeCase& c = info.param;
    return "Level" + std::to_string(c.level) + moments[static_cast<int>(c.at)] +
           std::to_string(c.boundary) + (c.leave == Leave::Home ? "ByHome" : "ByEndingTheProgram");
}

INSTANTIATE_TEST_SUITE_P(Leaving, ResumedMatch,
                         ::testing::Values(ResumeCase{4, At::TurnPassed, 3, Leave::Home},
                                           ResumeCase{4, At::TurnPassed, 3, Leave::EndProgram},
                                           ResumeCase{4, At::TurnPassed, 40, Leave::EndProgram},
                                           ResumeCase{3, At::HumanDrew, 25, Leave::EndProgram},
                                           ResumeCase{2, At::HumanDrew, 12, Leave::Home},
                                           ResumeCase{1, At::TurnPassed, 30, Leave::EndProgram},
                                           ResumeCase{0, At::HumanDrew, 17, Leave::EndProgram},
                                           ResumeCase{4, At::DealClosed, 1, Leave::EndProgram},
                                           ResumeCase{3, At::DealClosed, 2, Leave::Home},
                                           ResumeCase{1, At::DealClosed, 3, Leave::EndProgram},
                                           ResumeCase{4, At::DealResult, 1, Leave::EndProgram},
                                           ResumeCase{2, At::DealResult, 2, Leave::Home}),
                         CaseName);

}  // namespace
