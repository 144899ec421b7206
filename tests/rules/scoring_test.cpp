/*
 * Checks the points of a single deal and the totals of a finished match against worked numbers.
 */
#include "rules/scoring.h"

#include <gtest/gtest.h>

namespace {

using rules::CloseType;

TEST(DealScore, KnockGinBigGinAndTheUndercut) {
    // Gin adds 20 and big gin 31 to the difference, so 19 against 0 gives 39 and 50. An undercut
    // adds 10 for the defender: 9 against 3 gives 6 + 10 = 16.
    struct Case {
        CloseType type;
        int closer, defender;
        bool closerScores, undercut;
        int points;
    } cases[] = {
        {CloseType::kKnock, 4, 19, true, false, 15},
        {CloseType::kGin, 0, 19, true, false, 39},
        {CloseType::kBigGin, 0, 19, true, false, 50},
        {CloseType::kKnock, 7, 7, false, true, 10},  // a tie is an undercut
        {CloseType::kKnock, 9, 3, false, true, 16},
        {CloseType::kGin, 0, 0, true, false, 20},  // gin against a defender who laid off all
    };
    for (const Case& c : cases) {
        const rules::DealScore s = rules::ScoreDeal(c.type, c.closer, c.defender);
        EXPECT_EQ(s.closerScores, c.closerScores) << c.closer << " " << c.defender;
        EXPECT_EQ(s.undercut, c.undercut);
        EXPECT_EQ(s.points, c.points);
        EXPECT_EQ(s.points, s.bonus + s.difference);
    }
}

TEST(MatchScore, TheWinnerAddsItsDealsAndTheMatchBonus) {
    EXPECT_FALSE(rules::MatchWonWith(99));
    EXPECT_TRUE(rules::MatchWonWith(100));
    // 304 is 104 + 100 for four deals + 100 more; the loser's three deals add nothing to its 60.
    const rules::MatchScore won = rules::ScoreMatch(104, 60, 4, 3);
    EXPECT_EQ(won.dealsBonus, 100);
    EXPECT_EQ(won.winnerFinal, 304);
    EXPECT_EQ(won.loserFinal, 60);
    // Three deals at 25 make 75, doubled here to 150.
    EXPECT_EQ(rules::ScoreMatch(120, 0, 3, 0).dealsBonus, 150);  // a shutout
}

}  // namespace
