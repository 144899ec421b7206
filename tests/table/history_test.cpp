// The deals of the match and the player's statistics: recorded when a deal is
// scored and when a match ends, kept in the store across a restart, and read
// back from a damaged store without losing what is sound.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/store.h"
#include "tests/table/guided_table.h"

using table_testing::Guided;
using table_testing::Names;
using table_testing::Shown;

namespace {

// Reads the file in binary, so the bytes come back exactly as stored, with no newline translation.
// A file that cannot be opened gives an empty string, which Guided takes as no stored settings
// rather than as a damaged file.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A deal is kept as one decimal number: scorer times 100000, closer times 10000, kind times 1000,
// then the points. So 13010 is scorer 0, closer 1, kind 3 (undercut), 10 points. Sides are 0 for
// the human and 1 for the computer. Decode must also refuse numbers whose parts are in range but
// contradict each other: an undercut goes to the side that did not close, the other three kinds to
// the closer.
TEST(History, DealRecordsReadBackOnlyWhatADealCanGive) {
    struct Case {
        int32_t code;
        bool valid;
        DealRecord want;
    };
    const Case cases[] = {
        {110075, true, {1, 1, CloseKind::Knock, 75}},
        {1050, true, {0, 0, CloseKind::Gin, 50}},
        {2073, true, {0, 0, CloseKind::BigGin, 73}},
        {13010, true, {0, 1, CloseKind::Undercut, 10}},
        {103012, true, {1, 0, CloseKind::Undercut, 12}},
        {-1, false, {}},
        {4000, false, {}},    // no fifth way to close
        {200000, false, {}},  // no third side
        {110999, false, {}},  // more points than a deal has
        {3010, false, {}},    // an undercut scored by the closer
        {100075, false, {}},  // a knock scored by the side that did not close
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        DealRecord d;
        const bool ok = DealRecord::Decode(c.code, d);
        ASSERT_EQ(ok, c.valid);
        // A refused code leaves nothing to compare, so d is read only after a successful Decode.
        if (!ok) continue;
        EXPECT_EQ(d.scorer, c.want.scorer);
        EXPECT_EQ(d.closer, c.want.closer);
        EXPECT_EQ(d.kind, c.want.kind);
        EXPECT_EQ(d.points, c.want.points);
        // Encoding again must give the same number, or a record would change each time it is
        // loaded and saved.
        EXPECT_EQ(d.Encode(), c.code);
    }
}

TEST(History, TheResultPanelShowsItsWorkAndTheDealIsKeptAcrossARestart) {
    std::string bytes;
    {
        Guided g(false);
        HelloWorld& h = g.h();
        table_testing::PlayTheComputersKnock(g);
        // The human's ten cards count 76; laying off the 2C leaves 74, against the computer's
        // loose ace.
        EXPECT_EQ(h.scoreLabel->getString(), "74 - 1 = 73");
        ASSERT_TRUE(Shown(h.resultPanel));
        EXPECT_TRUE(Shown(h.resultDetailLabel));
        EXPECT_EQ(h.resultDetailLabel->getString(),
                  "The computer knocked\n"
                  "Computer's deadwood: 1\n"
                  "Your deadwood: 74 (laid off 2\xE2\x99\xA3)\n"
                  "Difference: 73\n"
                  "The computer scores 73");
        ASSERT_EQ(h.matchHistory.Deals().size(), 1u);
        EXPECT_EQ(h.statistics.dealsWon, 0);
        EXPECT_EQ(h.statistics.knocks, 0) << "the computer's knocks are not the player's";
        // Read while the first table still exists, so the scored deal must already be in the file
        // at the result, not first written when the table is taken down.
        bytes = FileBytes(g.t.t.storePath());
    }
    // The program ended at the result; started again, the deal is still listed.
    Guided again(false, true, bytes);
    HelloWorld& h = again.h();
    ASSERT_EQ(h.matchHistory.Deals().size(), 1u);
    const DealRecord d = h.matchHistory.Deals()[0];
    EXPECT_EQ(d.scorer, 1);
    EXPECT_EQ(d.closer, 1);
    EXPECT_EQ(d.kind, CloseKind::Knock);
    EXPECT_EQ(d.points, 73);
    // ... with the Master's review of it.
    const review::DealReview* r = h.matchHistory.ReviewOf(0);
    ASSERT_NE(r, nullptr);
    // Adding 0.5 before the cast rounds to the nearest whole percent instead of cutting the
    // fraction off. With a single deal, the match's accuracy is the same figure as the deal's, so
    // one string serves for both places.
    const std::string accuracy = std::to_string(static_cast<int>(r->Accuracy() + 0.5f));
    EXPECT_EQ(h.MatchHistoryText(),
              "1. CPU, Knock: -73 " + accuracy + "%\nHints used: 0\nAccuracy: " + accuracy + " %");
    // A new match starts a new list.
    again.t.frame();
    again.t.tap(h.newGameButton);
    EXPECT_TRUE(h.matchHistory.Deals().empty());
    // The default of -1 tells a stored 0 from a missing key: the new match has to write its empty
    // count, or a restart would bring the old deals back.
    EXPECT_EQ(again.t.t.engine().store().getIntegerForKey("historyDeals", -1), 0);
}

// Each way to close names itself and its bonus on a line of its own, before the total.
TEST(History, TheResultTextNamesTheCloseAndEachBonus) {
    Guided g(false);
    HelloWorld& h = g.h();
    // The close is played once, and the cases below then only swap the close type and the
    // arguments. The hands on the table stay the same, so the difference line reads 73 in each
    // case, whatever points are passed in.
    table_testing::PlayTheComputersKnock(g);
    struct Case {
        int closeType;
        bool undercut;
        int scorer, points;
        const char* first;
        const char* bonus;  // "" for none
    };
    // The undercut adds its 10 to the difference, 73 + 10 = 83. The two gins add their bonus to
    // the human's full 74, since a gin leaves the closer no deadwood: 74 + 20 = 94 and 74 + 31 =
    // 105.
    const Case cases[] = {
        {0, false, 1, 73, "The computer knocked", ""},
        {0, true, 0, 83, "The computer knocked: you undercut", "Undercut bonus: 10"},
        {1, false, 1, 94, "The computer went gin", "Gin bonus: 20"},
        {2, false, 1, 105, "The computer went big gin", "Big gin bonus: 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        h.closeType = c.closeType;
        const std::string text = h.DealResultText(c.scorer, c.undercut, c.points);
        // rfind from position 0 can match only at the very start, so this tests a prefix.
        EXPECT_EQ(text.rfind(std::string(c.first) + "\n", 0), 0u) << text;
        EXPECT_NE(text.find("Difference: 73\n"), std::string::npos) << text;
        const std::string total =
            std::string(c.scorer == 0 ? "You score " : "The computer scores ") +
            std::to_string(c.points);
        // Compares the tail of the text, so the total may not be followed by a line break or
        // anything else.
        EXPECT_EQ(text.substr(text.size() - total.size()), total) << "the total comes last";
        if (*c.bonus)
            EXPECT_NE(text.find(std::string("\n") + c.bonus + "\n"), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("bonus"), std::string::npos) << text;
    }
}

TEST(History, AMatchWonIsCountedAtItsLevelWithItsScoreAndItsDealsListed) {
    Guided g(false);
    HelloWorld& h = g.h();
    table_testing::PlayTheComputersKnock(g);
    // The computer's 73 is made a winning total: Continue ends the match.
    h.cpu.totalPoints = 120;
    g.t.tap(h.continueButton);
    ASSERT_EQ(h.gameState, table_state::kMatchStatistics);
    EXPECT_EQ(h.statistics.matchesLost[0], 1);
    EXPECT_EQ(h.statistics.matchesWon[0], 0);
    // The lost match counts as scored although the human made no points in it, which is why the
    // best score stays 0 beside a count of 1.
    EXPECT_EQ(h.statistics.scoredMatches, 1);
    EXPECT_EQ(h.statistics.bestScore, 0);
    engine::Store& s = g.t.t.engine().store();
    EXPECT_EQ(s.getIntegerForKey("statMatchesLost0", 0), 1);
    ASSERT_TRUE(g.until([&] { return Shown(h.statsPanel); }, "the match statistics"));
    g.t.frame();
    EXPECT_TRUE(Shown(h.historyPanel));
    // The deal's accuracy by the Master's review beside it, and the match's under the list.
    const review::DealReview* r = h.matchHistory.ReviewOf(0);
    ASSERT_NE(r, nullptr);
    const std::string accuracy = std::to_string(static_cast<int>(r->Accuracy() + 0.5f));
    EXPECT_EQ(h.historyLabel->getString(),
              "1. CPU, Knock: -73 " + accuracy + "%\nHints used: 0\nAccuracy: " + accuracy + " %");
    // Statistics are not match data: Continue starts a new match and keeps them.
    g.t.tap(h.continueButton);
    EXPECT_EQ(s.getIntegerForKey("statMatchesLost0", 0), 1);
    EXPECT_EQ(s.getIntegerForKey("historyDeals", -1), 0);
}

TEST(History, ALongMatchListsItsLatestDealsWithinThePanel) {
    Guided g;
    HelloWorld& h = g.h();
    EXPECT_EQ(h.MatchHistoryText(), "No deal scored\nHints used: 0");
    // Each deal's points equal its number in the list, so a line shows at once which deal it
    // stands for. The deals are added without a review, so no accuracy appears.
    for (int i = 0; i < 20; ++i)
        h.matchHistory.Add({0, 0, CloseKind::Knock, i + 1});
    const std::string text = h.MatchHistoryText();
    // Sixteen lines: one for the 6 earlier deals, fourteen for deals 7 to 20, and one for the
    // hints.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15);
    EXPECT_EQ(text.rfind("(6 earlier deals)\n7. You, Knock: +7\n", 0), 0u) << text;
    EXPECT_NE(text.find("20. You, Knock: +20\nHints used: 0"), std::string::npos) << text;
}

TEST(History, ADamagedStoreDropsOnlyWhatCannotBeAndSaysSo) {
    Guided g;
    engine::Store& s = g.t.t.engine().store();
    struct Stored {
        const char* key;
        int32_t value;
    };
    // Deals 0 and 2 decode to a gin of 50 and a computer's knock of 20; 999999 names no side that
    // exists. The statistics mix one negative value with two sound ones.
    const Stored stored[] = {
        {"historyDeals", 3},      {"historyDeal0", 1050}, {"historyDeal1", 999999},
        {"historyDeal2", 110020}, {"statDealsWon", -4},   {"statGins", 7},
        {"statMatchesWon2", 3},
    };
    for (const Stored& v : stored)
        s.setIntegerForKey(v.key, v.value);
    // The stored values are read when a table is built, so the old one is dropped and a new one
    // made over the same store.
    g.t.table.reset();
    ASSERT_TRUE(g.t.build());
    HelloWorld& h = g.h();
    ASSERT_EQ(h.matchHistory.Deals().size(), 2u);
    EXPECT_EQ(h.matchHistory.Deals()[0].kind, CloseKind::Gin);
    // The damaged record leaves no gap: what was stored as deal 2 is now the second in the list.
    EXPECT_EQ(h.matchHistory.Deals()[1].points, 20);
    EXPECT_TRUE(
        g.t.logged("match history: stored 'historyDeal1' is damaged; that deal is not listed"));
    EXPECT_EQ(h.statistics.dealsWon, 0);
    EXPECT_TRUE(g.t.logged("statistics: stored 'statDealsWon' is negative (-4); it counts from 0"));
    EXPECT_EQ(h.statistics.gins, 7);
    EXPECT_EQ(h.statistics.matchesWon[2], 3);

    // An impossible count condemns the whole list, even the deals that read well a moment ago,
    // since nothing tells how many of them belong to the match.
    s.setIntegerForKey("historyDeals", 5000);
    g.t.table.reset();
    ASSERT_TRUE(g.t.build());
    // Asked through g.h() again, because h refers to the table that was just destroyed.
    EXPECT_TRUE(g.h().matchHistory.Deals().empty());
    EXPECT_TRUE(g.t.logged(
        "match history: stored count 5000 cannot be; the deals of this match are not listed"));
    EXPECT_EQ(g.h().statistics.gins, 7) << "the rest of the store is kept";
}

// A gin gets its own moment before the result panel comes up.
TEST(History, AGinIsAnnouncedBeforeTheResult) {
    Guided g;
    HelloWorld& h = g.h();
    // Runs of 3C to 6C, three Sevens and three Queens use all ten cards: deadwood 0 before any
    // draw, so the gin button is offered as soon as the human's turn comes.
    const Names human = {"3C", "4C", "5C", "6C", "7D", "7H", "7S", "12C", "12D", "12H"};
    const Names cpu = {"2D", "4D", "9C", "8H", "9S", "10H", "11H", "11S", "13D", "2S"};
    ASSERT_TRUE(g.deal(human, cpu, "13S", {"5H", "3H", "8D", "9D", "10S"}));
    g.t.tap(h.passButton);
    ASSERT_TRUE(g.humanToPlay());
    g.t.frame();
    ASSERT_TRUE(Shown(h.ginButton));
    g.t.tap(h.ginButton);
    ASSERT_TRUE(g.until([&] { return h.gameState == table_state::kDealScored; }, "the close"));
    g.t.frame();
    EXPECT_EQ(h.statusLabel->getString(), "GIN!");
    EXPECT_TRUE(Shown(h.statusLabel));
    EXPECT_FALSE(Shown(h.resultPanel)) << "the panel waits for the moment";
    ASSERT_TRUE(g.until([&] { return Shown(h.resultPanel); }, "the result"));
    EXPECT_FALSE(Shown(h.statusLabel));
    EXPECT_EQ(h.resultDetailLabel->getString().rfind("You went gin\n", 0), 0u);
    EXPECT_NE(h.resultDetailLabel->getString().find("\nGin bonus: 20\n"), std::string::npos);
    EXPECT_EQ(h.statistics.gins, 1);
    EXPECT_EQ(h.statistics.dealsWon, 1);
    // A gin counts as a deal won and as a gin, but not as a knock too.
    EXPECT_EQ(h.statistics.knocks, 0);
}

// The Master opponent has no level: its matches go on a row of their own, and
// a level's row never sees them.
TEST(History, AMatchAgainstTheMasterCountsOnTheMastersRowOnly) {
    Guided g(false);
    HelloWorld& h = g.h();
    table_testing::PlayTheComputersKnock(g);
    h.SetMasterOpponent(true);  // the opponent of the match's last deal
    h.cpu.totalPoints = 120;
    g.t.tap(h.continueButton);
    ASSERT_EQ(h.gameState, table_state::kMatchStatistics);
    engine::Store& s = g.t.t.engine().store();
    EXPECT_EQ(h.statistics.masterLost, 1);
    EXPECT_EQ(h.statistics.masterWon, 0);
    EXPECT_EQ(s.getIntegerForKey("statMasterMatchesLost", 0), 1);
    // A default of 0 lets a key that was never written pass as well as a stored zero; what matters
    // is that no level shows a loss.
    for (int level = 0; level < PlayerStatistics::kLevels; ++level) {
        EXPECT_EQ(h.statistics.matchesLost[static_cast<std::size_t>(level)], 0) << level;
        EXPECT_EQ(s.getIntegerForKey("statMatchesLost" + std::to_string(level), 0), 0) << level;
    }
    EXPECT_EQ(h.statistics.MatchesPlayed(), 1);

    struct Case {
        bool master;
        int winner;
        int32_t masterWon, masterLost, levelWon;
    };
    // Counted on from the lost match above, against the level the table keeps.
    const Case cases[] = {{true, 0, 1, 1, 0}, {false, 0, 1, 1, 1}, {true, 1, 1, 2, 1}};
    const std::size_t level = static_cast<std::size_t>(h.cpu.aiLevel);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.master ? "Master" : "level") + " winner " +
                     std::to_string(c.winner));
        h.SetMasterOpponent(c.master);
        h.RecordMatchEnd(c.winner);
        EXPECT_EQ(h.statistics.masterWon, c.masterWon);
        EXPECT_EQ(h.statistics.masterLost, c.masterLost);
        EXPECT_EQ(h.statistics.matchesWon[level], c.levelWon);
        EXPECT_EQ(s.getIntegerForKey("statMasterMatchesWon", -1), c.masterWon);
        EXPECT_EQ(s.getIntegerForKey("statMasterMatchesLost", -1), c.masterLost);
    }
    EXPECT_EQ(h.statistics.matchesLost[level], 0);
    // The Master's 1 won and 2 lost plus the level's 1 won: both kinds of row go into the matches
    // played.
    EXPECT_EQ(h.statistics.MatchesPlayed(), 4);
}

TEST(History, TheMastersRowReadsAsZeroFromAnOlderFileAndFromADamagedValue) {
    {
        // Written before the Master opponent existed.
        Guided g(false, true, "velantra-store 1\ni statMatchesWon2 3\ni statGins 4\n");
        const PlayerStatistics& st = g.h().statistics;
        EXPECT_EQ(st.masterWon, 0);
        EXPECT_EQ(st.masterLost, 0);
        EXPECT_EQ(st.matchesWon[2], 3);
        EXPECT_EQ(st.gins, 4);
        EXPECT_EQ(st.MatchesPlayed(), 3);
    }
    Guided g(false, true,
             "velantra-store 1\ni statMasterMatchesWon -2\ni statMasterMatchesLost 5\n"
             "i statMatchesWon2 3\n");
    const PlayerStatistics& st = g.h().statistics;
    EXPECT_EQ(st.masterWon, 0);
    EXPECT_TRUE(
        g.t.logged("statistics: stored 'statMasterMatchesWon' is negative (-2); it counts from 0"));
    EXPECT_EQ(st.masterLost, 5) << "the sound value beside it is kept";
    EXPECT_EQ(st.matchesWon[2], 3);
    // 0 + 5 + 3: the refused -2 adds nothing, where taking it as it stands would give 6.
    EXPECT_EQ(st.MatchesPlayed(), 8);
}
