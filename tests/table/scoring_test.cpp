// Scoring a deal: the eight rows of who scores what, the result texts, the
// match end past 99 points, the statistics and the matches won.
#include "tests/table/human_driver.h"

using table_testing::Table;

namespace {

// Swaps the whole hand for the named cards and analyses it at once, so that the deadwood read
// later belongs to these cards. The cards are looked up in the deck but not taken out of it, so a
// test can ask for the same name again. An empty list gives a hand with a deadwood of 0.
void giveHand(Table& t, Player& p, const std::vector<std::string>& names) {
    p.playerHand.clear();
    for (const std::string& n : names)
        p.playerHand.pushBack(t.card(n));
    p.FindBestPlay();
}

// One closed deal and its expected score. The closer is 0 for the human and 1 for the computer;
// closeType is 0 for a knock, 1 for gin and 2 for big gin. The points are those of this deal
// alone, without the totals held before it.
struct Row {
    int closer, closeType;
    std::vector<std::string> human, cpu;
    bool humanScores;
    int points;
    const char* text;
};

TEST(Scoring, EveryRowOfTheTable) {
    // No hand here holds a meld, so its deadwood is the plain sum of its cards: an ace counts 1
    // and a court card 10. 10C, 11D and 1H give 10 + 10 + 1 = 21.
    const std::vector<std::string> h6{"6C"}, c21{"10C", "11D", "1H"}, h8{"8C"}, c5{"5D"},
        h10{"10H"}, c10{"10D"}, none{}, c30{"10S", "12D", "13H"},
        h42{"10C", "11D", "12H", "13S", "2C"};
    // The result is the loser's deadwood minus the winner's, plus any bonus. A knocker who is not
    // strictly lower loses to an undercut, so the tie at 10 still pays 10 - 10 + 10 = 10 to the
    // other side.
    const Row rows[] = {
        {0, 1, none, c30, true, 50, "30 - 0 + Gin(20) = 50"},
        {0, 2, none, c30, true, 61, "30 - 0 + Big Gin(31) = 61"},
        {0, 0, h6, c21, true, 15, "21 - 6 = 15"},
        {0, 0, h8, c5, false, 13, "8 - 5 + Undercut(10) = 13"},
        {0, 0, h10, c10, false, 10, "10 - 10 + Undercut(10) = 10"},
        {1, 1, h42, none, false, 62, "42 - 0 + Gin(20) = 62"},
        {1, 2, h42, none, false, 73, "42 - 0 + Big Gin(31) = 73"},
        {1, 0, c21, h6, false, 15, "21 - 6 = 15"},
        {1, 0, h6, h8, true, 12, "8 - 6 + Undercut(10) = 12"},
    };
    for (const Row& r : rows) {
        Table t;
        ASSERT_TRUE(t.build());
        HelloWorld& h = *t.table;
        giveHand(t, h.player, r.human);
        giveHand(t, h.cpu, r.cpu);
        h.closer = r.closer;
        h.closeType = r.closeType;
        // Unequal totals above zero show that points are added, not assigned, and to the right
        // side: after a human win of 15 they must read 20 and 7.
        h.player.totalPoints = 5;
        h.cpu.totalPoints = 7;
        h.CalculateRoundPoints();
        EXPECT_EQ(h.scoreLabel->getString(), r.text);
        Player& scorer =
            r.humanScores ? static_cast<Player&>(h.player) : static_cast<Player&>(h.cpu);
        EXPECT_EQ(scorer.roundPoints, r.points) << r.text;
        EXPECT_EQ(h.player.totalPoints, 5 + (r.humanScores ? r.points : 0)) << r.text;
        EXPECT_EQ(h.cpu.totalPoints, 7 + (r.humanScores ? 0 : r.points)) << r.text;
        EXPECT_EQ(h.roundsPlayerWon, r.humanScores ? 1 : 0) << r.text;
        EXPECT_EQ(h.roundsCpuWon, r.humanScores ? 0 : 1) << r.text;
        // The flags name the side that undercut, which is the one that did not close: a human
        // knock that fails sets undercutByCpu.
        const bool undercut = std::string(r.text).find("Undercut") != std::string::npos;
        EXPECT_EQ(h.undercutByCpu, undercut && r.closer == table_side::kHuman) << r.text;
        EXPECT_EQ(h.undercutByHuman, undercut && r.closer == table_side::kComputer) << r.text;
        EXPECT_EQ(h.pointsLabelPlayer->getString(), std::to_string(h.player.totalPoints));
    }
}

TEST(Scoring, TheClosersDeadwoodStaysWhatItWasWhenTheDealClosed) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    // The computer knocked with 4S 5S 6S and 8S loose among its melds.
    giveHand(t, h.cpu, {"4S", "5S", "6S", "8S", "2C", "2D", "2H", "9C", "9D", "9H"});
    giveHand(t, h.player, {"7S", "13C", "13D", "1C", "3H", "5C", "7D", "9S", "11H", "12C"});
    h.closer = table_side::kComputer;
    h.closeType = close_type::kKnock;
    // Must run before the lay-off changes the hand: it records the 8 of the loose 8S, which
    // DeadwoodOf goes on returning.
    h.FixCloserDeadwood();
    ASSERT_EQ(h.DeadwoodOf(1), 8);
    // The human lays 7S off onto the run; the computer's analysis would now meld 8S too.
    h.cpu.playerHand.pushBack(t.card("7S"));
    h.cpu.FindBestPlay();
    h.player.playerHand.eraseObject(t.card("7S"));
    h.player.FindBestPlay();
    // The run is now 4S to 8S and the live deadwood is 0. Without this difference the next check
    // could not tell the recorded value from a fresh one.
    ASSERT_EQ(h.cpu.GetDeadwood(), 0);
    EXPECT_EQ(h.DeadwoodOf(1), 8);
    h.ShowDeadwoodLabels();
    EXPECT_EQ(h.deadwoodLabelCpu->getString(), "8");
    h.CalculateRoundPoints();
    // The human's side is counted after the lay-off: the nine cards left hold no meld and sum to
    // 65, so the text reads 65 - 8 = 57.
    const int humanDeadwood = h.player.GetDeadwood();
    EXPECT_EQ(h.scoreLabel->getString(),
              std::to_string(humanDeadwood) + " - 8 = " + std::to_string(humanDeadwood - 8));
}

TEST(Scoring, AMatchEndsPastNinetyNineNotAt) {
    // The human wins 5 in both rounds of the loop: 94 + 5 = 99 plays on, while 95 + 5 = 100 ends
    // the match.
    for (int start : {94, 95}) {
        Table t;
        ASSERT_TRUE(t.build());
        HelloWorld& h = *t.table;
        giveHand(t, h.player, {"1C"});
        giveHand(t, h.cpu, {"6D"});
        h.player.totalPoints = start;
        h.closer = table_side::kHuman;
        h.closeType = close_type::kKnock;
        h.gameState = table_state::kDealScored;
        t.frame();  // scores the deal (1 - 6: the human wins 5)
        ASSERT_TRUE(h.continueButton->isVisible());
        t.tap(h.continueButton);
        if (start + 5 > 99) {
            EXPECT_EQ(h.gameState, table_state::kMatchStatistics) << start;
            EXPECT_EQ(h.totalWinMatchesPlayer, 1);
            // A second store on the same backend sees what was written out, not just the table's
            // own counter.
            engine::Store disk(t.t.backend());
            EXPECT_EQ(disk.getIntegerForKey("totalWinMatchesPlayer", 0), 1);
        } else {
            EXPECT_EQ(h.gameState, table_state::kShuffle) << start;
            EXPECT_EQ(h.totalWinMatchesPlayer, 0);
        }
    }
}

TEST(Scoring, StatisticsBonusesAndLabels) {
    struct Case {
        int won, lost, bonus;
    };
    // The bonus is 5 x 50 = 250 when the loser won no round and 5 x 25 = 125 when it won two.
    for (const Case& c : {Case{5, 0, 250}, Case{5, 2, 125}}) {
        Table t;
        ASSERT_TRUE(t.build());
        HelloWorld& h = *t.table;
        h.matchWinner = 0;
        h.roundsPlayerWon = c.won;
        h.roundsCpuWon = c.lost;
        h.player.totalPoints = 104;
        h.cpu.totalPoints = 40;
        h.SetStatsGameOver();
        EXPECT_EQ(h.roundsBonus, c.bonus);
        // The last 100 is for winning the match: 104 + 250 + 100 = 454 in the first case and 329
        // in the second. The loser keeps its bare points.
        EXPECT_EQ(h.finalScorePlayer, 104 + c.bonus + 100);
        EXPECT_EQ(h.finalScoreCpu, 40);
        // The human's five texts come first, then the computer's: rounds won, points, match bonus,
        // rounds bonus and final score.
        const std::string texts[10] = {std::to_string(c.won),
                                       "104",
                                       "100",
                                       std::to_string(c.bonus),
                                       std::to_string(204 + c.bonus),
                                       std::to_string(c.lost),
                                       "40",
                                       "0",
                                       "0",
                                       "40"};
        for (std::size_t k = 0; k < 10; ++k) {
            EXPECT_EQ(h.statsLabels[k]->getString(), texts[k]) << k;
            EXPECT_TRUE(h.statsLabels[k]->isVisible());
        }
        // Columns at +40 and +164 of the panel, rows 50 apart from 100 above its centre.
        EXPECT_EQ(h.statsLabels[0]->getPosition(), engine::Vec2(608, 420));
        // The last label is one column right and four rows down from the first: 608 + 124 = 732
        // and 420 - 4 x 50 = 220.
        EXPECT_EQ(h.statsLabels[9]->getPosition(), engine::Vec2(732, 220));
    }
}

TEST(Scoring, MatchesWonSurviveANewTable) {
    Table t;
    ASSERT_TRUE(t.build());
    t.table->totalWinMatchesCpu = 3;
    t.table->SaveMatches();
    // The director holds the running scene too, so both owners must let go before the second
    // build; the new table can then know the 3 only from the store.
    t.t.director().releaseScenes();
    t.table.reset();
    ASSERT_TRUE(t.build());
    EXPECT_EQ(t.table->totalWinMatchesCpu, 3);
    t.table->ShowTotalWins();
    EXPECT_EQ(t.table->winsLabelCpu->getString(), "3");
}

}  // namespace
