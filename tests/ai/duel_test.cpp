// The duel harness plays on the rules model: a deal of pile trades alone is
// drawn as the table draws it, a move the model refuses stops the match with
// the model's reason, and whole matches of every kind of seat make none.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "rules/deal.h"
#include "tools/duel.h"

namespace {

using rules::MoveKind;
using rules::Phase;

// Seats whose moves come from the test: each takes the pile's top card and
// throws it back, so the stock is never drawn from.
rules::Move TradeThePile(int seat, const rules::Deal& deal) {
    switch (deal.phase()) {
        case Phase::kUpCardOffer:
        case Phase::kDraw:
            return {MoveKind::kTakePile};
        case Phase::kDiscard:
            return {MoveKind::kDiscard, deal.hand(seat).back()};
        case Phase::kAfterDiscard:
            return {MoveKind::kEndTurn};
        default:
            ADD_FAILURE() << "no move in the " << rules::PhaseName(deal.phase());
            return {MoveKind::kEndLayOffs};
    }
}

TEST(DuelHarness, ADealOfPileTradesAloneIsDrawnAfterTwentyTurns) {
    duel::Table table;
    table.SetSeats({duel::Kind::Level, 4}, {duel::Kind::Simple, 0});
    int turnsEnded = 0;
    table.script = [&turnsEnded](int seat, const rules::Deal& deal) {
        const rules::Move move = TradeThePile(seat, deal);
        turnsEnded += move.kind == MoveKind::kEndTurn;
        return move;
    };
    duel::MatchTally tally;
    table.PlayDeal(rules::ShuffledDeck(7, false), 1, tally);
    const rules::Deal& deal = table.deal();
    EXPECT_EQ(deal.phase(), Phase::kDrawn);
    EXPECT_EQ(turnsEnded, rules::kPileTurnsForDraw);
    EXPECT_EQ(deal.pileTurns(), rules::kPileTurnsForDraw);
    EXPECT_EQ(deal.stock().size(), std::size_t{rules::kDealtPlaces - 2 * rules::kHandSize - 1});
    EXPECT_EQ(tally.drawn, 1);
    EXPECT_EQ(tally.dealsWon[0] + tally.dealsWon[1], 0);
    EXPECT_EQ(deal.match().points[0] + deal.match().points[1], 0);
}

// Seat 0 is the person's side: the up-card both seats passed on is not its
// first draw, and the harness stops rather than play on.
TEST(DuelHarness, AMoveTheRulesRefuseStopsTheDealWithTheReason) {
    duel::Table table;
    table.SetSeats({duel::Kind::Simple, 0}, {duel::Kind::Simple, 0});
    table.script = [](int, const rules::Deal& deal) {
        return rules::Move{deal.phase() == Phase::kUpCardOffer ? MoveKind::kPass
                                                               : MoveKind::kTakePile};
    };
    duel::MatchTally tally;
    std::string why;
    try {
        table.PlayDeal(rules::ShuffledDeck(7, false), 0, tally);
    } catch (const std::logic_error& e) {
        why = e.what();
    }
    EXPECT_NE(why.find("seat 0"), std::string::npos) << why;
    EXPECT_NE(why.find("take the pile"), std::string::npos) << why;
    EXPECT_NE(why.find("passed on"), std::string::npos) << why;
    EXPECT_EQ(table.deal().phase(), Phase::kDraw);
    EXPECT_EQ(table.deal().hand(0).size(), std::size_t{rules::kHandSize});
}

constexpr const char* kSeats[] = {"simple", "0", "1", "2", "3", "4"};

// Whole matches of one kind of seat 0 against the levels and the plain
// strategy in seat 1, six of each pairing, starting in turn: the model would
// refuse any move against the rules (the harness then throws), and every
// match adds up. The six kinds together play 216 matches. (The Master plays
// through the harness in the blindness check, master_ai_test.)
class WholeMatches : public testing::TestWithParam<int> {};

TEST_P(WholeMatches, MakeNoMoveTheRulesRefuse) {
    const auto kind = static_cast<std::uint64_t>(GetParam());
    duel::Seat a;
    ASSERT_TRUE(duel::ParseSeat(kSeats[kind], a));
    int deals = 0;
    for (int m = 0; m < 36; ++m) {
        duel::Seat b;
        duel::ParseSeat(kSeats[m % 6], b);
        duel::Table table;
        table.SetSeats(a, b);
        table.Seed(36 * kind + static_cast<std::uint64_t>(m) + 1);
        duel::MatchTally t;
        try {
            t = table.PlayMatch(m / 6 % 2);
        } catch (const std::logic_error& e) {
            FAIL() << a.Name() << " against " << b.Name() << ", match " << m << ": " << e.what();
        }
        deals += t.deals;
        ASSERT_TRUE(t.winner == 0 || t.winner == 1);
        EXPECT_GE(t.points[t.winner], rules::kMatchPoints);
        EXPECT_LT(t.points[1 - t.winner], rules::kMatchPoints);
        EXPECT_EQ(t.dealsWon[0] + t.dealsWon[1] + t.drawn, t.deals);
        EXPECT_EQ(
            t.gins[0] + t.gins[1] + t.knocks[0] + t.knocks[1] + t.undercuts[0] + t.undercuts[1],
            t.dealsWon[0] + t.dealsWon[1]);
        EXPECT_EQ(t.dealPoints[0], t.points[0]);
        EXPECT_EQ(t.dealPoints[1], t.points[1]);
    }
    EXPECT_GT(deals, 3 * 36);
}

INSTANTIATE_TEST_SUITE_P(DuelHarness, WholeMatches, testing::Range(0, 6));

}  // namespace
