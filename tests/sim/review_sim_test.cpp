// The review over whole deals on the deal model: a deal played by the Hint
// agrees at every decision, and the review is blind to the cards the person
// cannot see (a planted leak is caught).
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/review.h"
#include "tools/sim/fairness.h"
#include "tools/sim/model_human.h"
#include "tools/sim/rules_match.h"

namespace {

TEST(ReviewOnTheModel, ADealPlayedByTheHintScoresFullAccuracy) {
    sim::RulesRunner runner;
    sim::MatchSetup setup;
    setup.humanLevel = sim::kAdviceLevel;
    setup.cpuLevel = 3;
    setup.seed = 11;
    review::DealRecord record;
    std::vector<review::DealReview> reviews;
    const auto person = [&](const rules::Deal& deal, const rules::Move* move) {
        if (move) {
            review::Note(deal, *move, record);
            return;
        }
        reviews.push_back(review::ReviewDeal(record, runner.cards()));
        record.views.clear();
    };
    // One deal is enough: the match ends at the computer's first decision after it.
    const auto stop = [&](const rules::Deal&, ai::ComputerSeat&) { return !reviews.empty(); };
    const sim::MatchResult r = runner.PlayMatch(setup, stop, person);
    ASSERT_EQ(r.fault, "");
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_GE(reviews[0].decisions, 3);
    EXPECT_EQ(reviews[0].agreed, reviews[0].decisions);
    EXPECT_TRUE(reviews[0].findings.empty());
    EXPECT_FLOAT_EQ(reviews[0].Accuracy(), 100.0f);
}

TEST(ReviewOnTheModel, ExchangingHiddenCardsNeverChangesAReview) {
    sim::RulesRunner runner;
    const sim::ReviewFairnessResult blind = sim::CheckReviewFairness(runner, 8, 21);
    ASSERT_EQ(blind.fault, "");
    EXPECT_EQ(blind.decisions, 8);
    EXPECT_EQ(blind.differing, 0) << blind.firstDifference;

    // The planted leak: the computer's hidden cards read into the view as if
    // the person had seen them taken.
    const sim::ReviewLeak leak = [](const rules::Deal& deal, review::View& view) {
        for (rules::CardId c : deal.hand(rules::kComputer))
            if (std::find(view.taken.begin(), view.taken.end(), c) == view.taken.end())
                view.taken.push_back(c);
    };
    const sim::ReviewFairnessResult leaky = sim::CheckReviewFairness(runner, 8, 21, leak);
    ASSERT_EQ(leaky.fault, "");
    EXPECT_GT(leaky.differing, 0);
    EXPECT_FALSE(leaky.firstDifference.empty());
}

}  // namespace
