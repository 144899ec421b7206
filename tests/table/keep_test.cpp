// The match kept across leaving the table: a seeded match left between two
// moves (by Home, or by ending the program) and resumed plays on exactly as the
// same match played without leaving; a scored deal is kept when the player
// leaves at its result; stored deals and matches that cannot be are dropped
// with one line and nothing else is lost; a store that cannot be written is
// said once on the table and loses nothing it held.
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>

#include "engine/store.h"
#include "tests/table/human_driver.h"

// Its own namespace: the suite builds several test files as one unit.
namespace keep_test {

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
    const bool dealt =
        h.gameState >= table_state::kUpCardOffer && h.gameState <= table_state::kDealScored;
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
        if (h.gameState == table_state::kMatchStatistics) return false;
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
    int lastState = table_state::kStartScreen;
    bool lastResult = false;
    bool passed(const HelloWorld& h) {
        bool hit = false;
        const bool turnPassed = h.gameState == table_state::kTurns && !h.discardPending &&
                                h.turn != lastTurn && lastTurn >= 0;
        const bool drew = h.gameState == table_state::kTurns && h.turn == table_side::kHuman &&
                          lastHand == 10 && h.player.playerHand.size() == 11;
        const bool closed =
            (h.gameState == table_state::kLayingOff || h.gameState == table_state::kDealScored) &&
            lastState < table_state::kHumanCloses;
        const bool result =
            h.gameState == table_state::kDealScored && h.continueButton->isVisible();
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
        lastTurn = h.gameState == table_state::kTurns && !h.discardPending ? h.turn : lastTurn;
        if (h.gameState != table_state::kTurns) lastTurn = -1;
        lastHand = h.player.playerHand.size();
        if (h.gameState != table_state::kOptionsOpen) lastState = h.gameState;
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

// A moment of a match: the n-th boundary of its kind.
struct Moment {
    At at;
    int boundary;
};

// The match played through, and where in it each moment is; left at a deal's
// result, the match goes on with the next deal.
std::vector<std::size_t> PlayWholeMatch(int level, const std::vector<Moment>& moments,
                                        std::vector<std::string>& whole) {
    auto t = NewTable(level);
    std::vector<Boundaries> counts;
    for (const Moment& m : moments)
        counts.push_back(Boundaries{m.at});
    std::vector<std::size_t> marks(moments.size(), 0);
    PlayOn(*t, whole, [&] {
        for (std::size_t i = 0; i < moments.size(); ++i)
            if (counts[i].passed(*t->table) && counts[i].count == moments[i].boundary)
                marks[i] = whole.size() - 1;
        return false;
    });
    for (std::size_t i = 0; i < moments.size(); ++i) {
        if (moments[i].at == At::DealResult)
            while (marks[i] + 1 < whole.size() && whole[marks[i]].rfind("state 1 ", 0) != 0)
                ++marks[i];
        EXPECT_GT(marks[i], 0u) << "the match has fewer boundaries than " << moments[i].boundary;
    }
    EXPECT_EQ(t->table->gameState, table_state::kMatchStatistics);
    return marks;
}

// Resume pressed on a table built from a store: it plays on as `whole` did from `mark`.
void ExpectResumedPlayOn(Table& t, const std::vector<std::string>& whole, std::size_t mark) {
    HelloWorld& h = *t.table;
    t.frame();
    ASSERT_TRUE(h.resumeButton->isVisible());
    t.tap(h.resumeButton);
    for (const auto& line : t.t.backend().logLines())
        EXPECT_EQ(line.find("settings:"), std::string::npos) << line;
    std::vector<std::string> after;
    PlayOn(t, after, [] { return false; });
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

TEST_P(ResumedMatch, PlaysOnExactlyAsTheMatchPlayedWithoutLeaving) {
    const ResumeCase& c = GetParam();
    std::vector<std::string> whole;
    const std::size_t mark = PlayWholeMatch(c.level, {{c.at, c.boundary}}, whole)[0];
    ASSERT_GT(mark, 0u);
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
    ExpectResumedPlayOn(*t, whole, mark);
}

// The settings file of the game before the deal was one record: its deal, kept
// as about a hundred numbers at these moments of these matches, still resumes
// and plays on exactly as the match played without leaving. Its first move
// stores the deal as one record.
std::string LegacyBytes(const std::string& name) {
    return FileBytes(std::string(VELANTRA_LEGACY_STORE_DIR) + "/" + name + ".store");
}

TEST(KeptDeal, ADealStoredAsNumbersByTheGameBeforeResumesAndPlaysOnExactly) {
    struct Case {
        int level;
        At at;
        int boundary;
        const char* file;
    } cases[] = {{4, At::TurnPassed, 3, "turn3"},
                 {4, At::DealClosed, 1, "closed1"},
                 {3, At::HumanDrew, 25, "drew25"},
                 {3, At::DealClosed, 2, "closed2"},
                 {2, At::DealResult, 2, "result2"}};
    // Each level's match is played through once, and its cases' moments marked in it.
    for (int level : {4, 3, 2}) {
        std::vector<const Case*> ofLevel;
        std::vector<Moment> moments;
        for (const Case& c : cases)
            if (c.level == level) {
                ofLevel.push_back(&c);
                moments.push_back({c.at, c.boundary});
            }
        std::vector<std::string> whole;
        const std::vector<std::size_t> marks = PlayWholeMatch(level, moments, whole);
        for (std::size_t i = 0; i < ofLevel.size(); ++i) {
            SCOPED_TRACE(ofLevel[i]->file);
            ASSERT_GT(marks[i], 0u);
            const std::string bytes = LegacyBytes(ofLevel[i]->file);
            ASSERT_NE(bytes.find("i dealDeckCount"), std::string::npos) << "an older file";
            auto t = NewTable(level, bytes);
            ExpectResumedPlayOn(*t, whole, marks[i]);
            EXPECT_NE(engine::Store(t->t.backend()).getStringForKey("deal", ""), "");
        }
    }
}

std::string CaseText(const ResumeCase& c) {
    static const char* const moments[] = {"TurnPassed", "HumanDrew", "DealClosed", "DealResult"};
    return "Level" + std::to_string(c.level) + moments[static_cast<int>(c.at)] +
           std::to_string(c.boundary) + (c.leave == Leave::Home ? "ByHome" : "ByEndingTheProgram");
}

std::string CaseName(const ::testing::TestParamInfo<ResumeCase>& info) {
    return CaseText(info.param);
}

// Test listings show a case by its name, not by its raw bytes.
void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << CaseText(c);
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
                                           ResumeCase{1, At::DealClosed, 1, Leave::EndProgram},
                                           ResumeCase{4, At::DealResult, 1, Leave::EndProgram},
                                           ResumeCase{2, At::DealResult, 2, Leave::Home}),
                         CaseName);

// Lines of the log that speak of the settings.
int SettingsLines(Table& t, const std::string& part) {
    int n = 0;
    for (const auto& line : t.t.backend().logLines())
        n += line.rfind("settings:", 0) == 0 && line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

int StoredInt(Table& t, const std::string& key, int absent = -12345) {
    engine::Store disk(t.t.backend());
    return disk.getIntegerForKey(key, absent);
}

// The settings file of a match at 20 to 0 with its second deal dealt.
std::string StoredDealBytes() {
    auto t = NewTable(1);
    t->dealNewMatch();
    t->table->player.totalPoints = 20;
    t->table->roundsPlayerWon = 1;
    t->table->SaveDeal();
    t->table->SavePoints();
    return FileBytes(t->t.storePath());
}

void Damage(Table& t, const std::string& bytes, const std::function<void(engine::Store&)>& damage) {
    std::filesystem::create_directories(std::filesystem::path(t.t.storePath()).parent_path());
    std::ofstream(t.t.storePath(), std::ios::binary) << bytes;
    damage(t.t.engine().store());
}

// Drops the stored deal and deals a new one, the points of the match kept.
void ExpectDroppedWithOneLine(const std::string& bytes,
                              const std::function<void(engine::Store&)>& damage) {
    Table t;
    Damage(t, bytes, damage);
    ASSERT_TRUE(t.build(kSeed));
    HelloWorld& h = *t.table;
    t.frame();
    ASSERT_TRUE(h.resumeButton->isVisible());
    EXPECT_EQ(h.pointsLabelPlayer->getString(), "20");
    t.tap(h.resumeButton);
    EXPECT_EQ(SettingsLines(t, "the stored deal does not add up"), 1);
    EXPECT_EQ(h.gameState, table_state::kShuffle);
    ASSERT_TRUE(t.runUntil(
        [&] { return h.gameState == table_state::kUpCardOffer && !h.CheckAnimations(); }));
    EXPECT_EQ(h.stock.size(), 31u);
    EXPECT_EQ(h.player.playerHand.size(), 10u);
    EXPECT_EQ(table_testing::cardsAccountedFor(h), "");
    EXPECT_EQ(h.player.totalPoints, 20);
    EXPECT_EQ(h.roundsPlayerWon, 1);
    EXPECT_EQ(StoredInt(t, "totalPointsPlayer"), 20);
    EXPECT_EQ(StoredInt(t, "percentAI"), 1);
    EXPECT_EQ(SettingsLines(t, ""), 1);
}

// The record with one field's value replaced.
std::function<void(engine::Store&)> RecordWith(const std::string& field,
                                               std::function<std::string(std::string)> change) {
    return [field, change](engine::Store& s) {
        std::string record = s.getStringForKey("deal", "");
        const std::size_t at = record.find(field);
        ASSERT_NE(at, std::string::npos) << field << " in " << record;
        const std::size_t from = at + field.size();
        const std::size_t end = std::min(record.find_first_of(",;", from), record.size());
        record.replace(from, end - from, change(record.substr(from, end - from)));
        ASSERT_TRUE(s.setStringForKey("deal", record));
    };
}

TEST(KeptDeal, ADealRecordThatDoesNotAddUpIsDroppedWithOneLineAndTheMatchPointsKept) {
    const std::string bytes = StoredDealBytes();
    ASSERT_EQ(bytes.find("i dealDeckCount"), std::string::npos) << "one record, no numbers";
    struct Case {
        const char* what;
        std::function<void(engine::Store&)> damage;
    };
    const Case cases[] = {
        {"a card twice", RecordWith(",H=", [](std::string v) { return v.substr(0, 9) + v[0]; })},
        {"a letter of no card", RecordWith(",P=", [](std::string) { return "?"; })},
        {"a card missing", RecordWith(",H=", [](std::string v) { return v.substr(1); })},
        {"another deck", RecordWith(",D=", [](std::string v) { return v.substr(2); })},
        {"a turn of nobody", RecordWith(",t=", [](std::string) { return "7"; })},
        {"a state that is not the deal's", RecordWith(",s=", [](std::string) { return "6"; })},
        {"a shown hand of other cards",
         RecordWith(",h=", [](std::string v) { return std::string(v.rbegin(), v.rend()) + "A"; })},
        {"another version", RecordWith("deal", [](std::string v) { return "9" + v; })},
        {"no view of the table",
         [](engine::Store& s) {
             const std::string r = s.getStringForKey("deal", "");
             ASSERT_TRUE(s.setStringForKey("deal", r.substr(0, r.find(';'))));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectDroppedWithOneLine(bytes, c.damage);
    }
}

TEST(KeptDeal, ADealStoredAsNumbersThatDoesNotAddUpIsDroppedWithOneLine) {
    // The same match stored by the game before the record.
    const std::string bytes = LegacyBytes("dealt");
    struct Case {
        const char* what;
        std::function<void(engine::Store&)> damage;
    };
    const Case cases[] = {
        {"a card twice",
         [](engine::Store& s) {
             s.setIntegerForKey("dealStock0", s.getIntegerForKey("dealHuman0", 0));
         }},
        {"an unknown card", [](engine::Store& s) { s.setIntegerForKey("dealPile0", 999); }},
        {"a card missing", [](engine::Store& s) { s.setIntegerForKey("dealHumanCount", 9); }},
        {"a count past the deck",
         [](engine::Store& s) { s.setIntegerForKey("dealStockCount", 60); }},
        {"another deck", [](engine::Store& s) { s.setIntegerForKey("dealDeckCount", 50); }},
        {"orders of different cards",
         [](engine::Store& s) {
             s.setIntegerForKey("dealHumanSorted0", s.getIntegerForKey("dealCpu0", 0));
         }},
        {"a turn of nobody", [](engine::Store& s) { s.setIntegerForKey("dealTurn", 7); }},
        {"a taken card the human does not hold",
         [](engine::Store& s) {
             s.setIntegerForKey("dealTakenCount", 1);
             s.setIntegerForKey("dealTaken0", s.getIntegerForKey("dealCpu0", 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectDroppedWithOneLine(bytes, c.damage);
    }
}

// A settings file from before the deal was kept: its match resumes with a new deal.
TEST(KeptDeal, AnOlderSettingsFileStillLoadsAndResumesWithANewDeal) {
    Table t;
    Damage(t,
           "velantra-store 1\ni percentAI 3\ni roundsCpuWon 2\ni totalPointsCpu 37\n"
           "i totalWinMatchesPlayer 4\n",
           [](engine::Store&) {});
    ASSERT_TRUE(t.build(kSeed));
    HelloWorld& h = *t.table;
    t.frame();
    ASSERT_TRUE(h.resumeButton->isVisible());
    EXPECT_EQ(h.pointsLabelCpu->getString(), "37");
    t.tap(h.resumeButton);
    ASSERT_TRUE(t.runUntil(
        [&] { return h.gameState == table_state::kUpCardOffer && !h.CheckAnimations(); }));
    EXPECT_EQ(h.stock.size(), 31u);
    EXPECT_EQ(h.cpu.totalPoints, 37);
    EXPECT_EQ(h.cpu.aiLevel, 3);
    EXPECT_EQ(h.totalWinMatchesPlayer, 4);
    EXPECT_EQ(SettingsLines(t, ""), 0);
}

// The first deal of a match has no points yet, and is kept all the same.
TEST(KeptDeal, TheFirstDealOfAMatchIsOfferedForResume) {
    auto first = NewTable(1);
    first->dealNewMatch();
    const std::string human = Names(first->table->player.playerHand);
    const std::string bytes = FileBytes(first->t.storePath());
    first.reset();
    auto t = NewTable(1, bytes);
    t->frame();
    ASSERT_TRUE(t->table->resumeButton->isVisible());
    t->tap(t->table->resumeButton);
    EXPECT_EQ(t->table->gameState, table_state::kUpCardOffer);
    EXPECT_EQ(Names(t->table->player.playerHand), human);
}

struct ScoredCase {
    int humanPointsBefore;
    bool endsMatch;
};

// Left at the result of a deal: the deal is stored the moment it is scored.
// A deal that ends the match counts the match won at once, and only once.
TEST(KeptDeal, AScoredDealIsStoredWhenItIsScored) {
    for (const ScoredCase& c : {ScoredCase{30, false}, ScoredCase{95, true}}) {
        SCOPED_TRACE(c.humanPointsBefore);
        std::string bytes;
        {
            auto t = NewTable(1);
            HelloWorld& h = *t->table;
            for (const char* name : {"1C"})
                h.player.playerHand.pushBack(t->card(name));
            h.cpu.playerHand.pushBack(t->card("6D"));
            h.player.FindBestPlay();
            h.cpu.FindBestPlay();
            h.player.totalPoints = c.humanPointsBefore;
            h.roundsPlayerWon = 3;
            h.closer = table_side::kHuman;
            h.closeType = close_type::kKnock;
            h.gameState = table_state::kDealScored;
            t->frame();  // scores the deal: the human wins 5
            ASSERT_TRUE(h.continueButton->isVisible());
            EXPECT_EQ(StoredInt(*t, "totalPointsPlayer"),
                      c.endsMatch ? 0 : c.humanPointsBefore + 5);
            EXPECT_EQ(StoredInt(*t, "roundsPlayerWon"), c.endsMatch ? 0 : 4);
            EXPECT_EQ(StoredInt(*t, "totalWinMatchesPlayer", 0), c.endsMatch ? 1 : 0);
            EXPECT_EQ(StoredInt(*t, "dealStored"), c.endsMatch ? 0 : 1);
            bytes = FileBytes(t->t.storePath());
            if (c.endsMatch) {
                t->tap(h.continueButton);
                EXPECT_EQ(h.gameState, table_state::kMatchStatistics);
                EXPECT_EQ(h.totalWinMatchesPlayer, 1);
                EXPECT_EQ(StoredInt(*t, "totalWinMatchesPlayer"), 1);
            }
        }
        // The program ended at the result, and started again.
        auto t = NewTable(1, bytes);
        HelloWorld& h = *t->table;
        t->frame();
        EXPECT_EQ(h.totalWinMatchesPlayer, c.endsMatch ? 1 : 0);
        ASSERT_EQ(h.resumeButton->isVisible(), !c.endsMatch);
        if (c.endsMatch) continue;
        EXPECT_EQ(h.pointsLabelPlayer->getString(), "35");
        t->tap(h.resumeButton);
        EXPECT_FALSE(h.humanStarts);  // the human closed the deal: the computer starts the next
        ASSERT_TRUE(t->runUntil([&] { return h.gameState == table_state::kUpCardOffer; }));
        EXPECT_EQ(h.turn, 1);
        EXPECT_EQ(h.player.totalPoints, 35);
        EXPECT_EQ(h.roundsPlayerWon, 4);
    }
}

// Stored totals and counts no real match can reach: the unfinished match is
// dropped with one line; the options and the matches won stay.
TEST(StoredMatch, NumbersNoMatchCanReachDropTheUnfinishedMatch) {
    struct Case {
        const char* key;
        int value;
        bool dropped;
    };
    for (const Case& c : {Case{"totalPointsPlayer", 2147483600, true},
                          Case{"totalPointsCpu", 100, true}, Case{"totalPointsPlayer", -5, true},
                          Case{"roundsCpuWon", 31, true}, Case{"roundsPlayerWon", -1, true},
                          Case{"totalPointsCpu", 99, false}, Case{"roundsCpuWon", 30, false}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        Table t;
        engine::Store& s = t.t.engine().store();
        s.setIntegerForKey("percentAI", 3);
        s.setIntegerForKey("totalWinMatchesPlayer", 4);
        s.setIntegerForKey("totalPointsCpu", 30);
        s.setIntegerForKey("roundsCpuWon", 2);
        s.setIntegerForKey("dealStored", 1);
        s.setIntegerForKey(c.key, c.value);
        ASSERT_TRUE(t.build(kSeed));
        HelloWorld& h = *t.table;
        t.frame();
        EXPECT_EQ(SettingsLines(t, "the stored match cannot be"), c.dropped ? 1 : 0);
        EXPECT_EQ(h.resumeButton->isVisible(), !c.dropped);
        EXPECT_EQ(h.cpu.aiLevel, 3);
        EXPECT_EQ(h.totalWinMatchesPlayer, 4);
        if (!c.dropped) continue;
        EXPECT_EQ(h.player.totalPoints + h.cpu.totalPoints + h.roundsPlayerWon + h.roundsCpuWon, 0);
        EXPECT_EQ(h.pointsLabelCpu->getString(), "0");
        EXPECT_EQ(StoredInt(t, c.key), 0);
        EXPECT_EQ(StoredInt(t, "dealStored"), 0);
        EXPECT_EQ(StoredInt(t, "percentAI"), 3);
        EXPECT_EQ(StoredInt(t, "totalWinMatchesPlayer"), 4);
    }
}

TEST(StoredMatch, CountsOfMatchesWonNeitherGoBelowZeroNorOverflow) {
    Table t;
    engine::Store& s = t.t.engine().store();
    s.setIntegerForKey("totalWinMatchesCpu", -3);
    s.setIntegerForKey("totalWinMatchesPlayer", std::numeric_limits<int32_t>::max());
    s.setIntegerForKey("totalPointsCpu", 12);
    s.setIntegerForKey("roundsCpuWon", 1);
    ASSERT_TRUE(t.build(kSeed));
    HelloWorld& h = *t.table;
    EXPECT_EQ(h.totalWinMatchesCpu, 0);
    EXPECT_EQ(SettingsLines(t, "totalWinMatchesCpu -3"), 1);
    EXPECT_EQ(h.cpu.totalPoints, 12);  // the match is not touched
    h.CountMatchWon(0);
    h.SaveMatches();
    EXPECT_EQ(h.totalWinMatchesPlayer, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(StoredInt(t, "totalWinMatchesPlayer"), std::numeric_limits<int32_t>::max());
}

// Plays the human side a frame at a time until `done` holds; the frames it took, or -1 when a
// minute of table time was not enough.
template <class Done>
int PlayUntil(Table& t, HumanDriver& human, Done done) {
    for (int frame = 0; frame < 64 * 60; ++frame) {
        if (done()) return frame;
        human.act();
        t.frame();
    }
    return done() ? 64 * 60 : -1;
}

// The settings file cannot be written (a full disk; in the browser, its storage at the quota):
// the table says so once in one line, every later move tries again and the file keeps what
// it held; the first write that works stores the game as it is then and ends the line, and a
// new run of failures is said again.
TEST(UnsavedProgress, TheTableSaysItOnceAndTheNextWriteThatWorksStoresTheMoves) {
    auto t = NewTable(2);
    HelloWorld& h = *t->table;
    t->dealNewMatch();
    ASSERT_NE(h.saveNotice, nullptr);
    EXPECT_FALSE(h.saveNotice->Showing());
    HumanDriver human(*t);
    engine::HeadlessBackend& backend = t->t.backend();
    const std::string path = t->t.storePath();
    const std::string old = FileBytes(path);
    auto oneMoreWrite = [&] {
        const long writes = backend.storeWrites();
        EXPECT_GE(PlayUntil(*t, human, [&] { return backend.storeWrites() > writes; }), 0);
        t->frame();
    };
    auto playFor = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64); ++i) {
            human.act();
            t->frame();
        }
    };

    backend.setStoreFull(true);
    oneMoreWrite();
    ASSERT_TRUE(h.saveNotice->Showing());
    EXPECT_EQ(h.saveNotice->Text(),
              "Your progress cannot be saved: the settings file cannot be written");
    EXPECT_EQ(FileBytes(path), old);
    const long failed = backend.storeWrites();
    playFor(SaveNotice::kSeconds - 0.25f);
    EXPECT_TRUE(h.saveNotice->Showing());
    playFor(0.5f);
    EXPECT_FALSE(h.saveNotice->Showing());
    oneMoreWrite();
    EXPECT_GT(backend.storeWrites(), failed + 1) << "every later write tries again";
    EXPECT_FALSE(h.saveNotice->Showing()) << "said once, not at every write that fails";
    EXPECT_EQ(FileBytes(path), old) << "what was stored is kept";

    backend.setStoreFull(false);
    oneMoreWrite();
    engine::Store& store = t->t.engine().store();
    EXPECT_FALSE(store.saveFailing());
    const std::string kept = FileBytes(path);
    EXPECT_NE(kept, old);
    engine::Store::Entries entries;
    EXPECT_EQ(engine::Store::parse(kept, entries), 0);
    for (const auto& [key, entry] : entries) {
        if (entry.type == 's')
            EXPECT_EQ(store.getStringForKey(key, ""), entry.text) << key;
        else
            EXPECT_EQ(store.getIntegerForKey(key, -12345), entry.value) << key;
    }
    ASSERT_EQ(entries.count("deal"), 1u);
    const std::string& record = entries.at("deal").text;
    const std::size_t shown = record.find(",h=") + 3;
    EXPECT_EQ(record.find(',', shown) - shown, h.player.playerHand.size());

    backend.setStoreFull(true);
    oneMoreWrite();
    EXPECT_TRUE(h.saveNotice->Showing()) << "a new run of failures is said again";
    backend.setStoreFull(false);
    const long writes = backend.storeWrites();
    const int frames = PlayUntil(*t, human, [&] { return backend.storeWrites() > writes; });
    t->frame();
    ASSERT_GE(frames, 0);
    ASSERT_LT(frames + 1, static_cast<int>(SaveNotice::kSeconds * 64));
    EXPECT_FALSE(h.saveNotice->Showing()) << "gone as soon as a write works";
}

}  // namespace

}  // namespace keep_test
