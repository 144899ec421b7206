// The Master's review at the table: the human's decisions recorded as they are
// made, the Review button at the result and its panel, the deal's accuracy in
// the match's list, the statistics, and the stored reviews read back (and
// older or damaged ones without losing the deal).
#include <fstream>
#include <iterator>

#include "engine/store.h"
#include "table/keys.h"
#include "tests/table/guided_table.h"

using table_testing::Guided;
using table_testing::Shown;

namespace {

TEST(ReviewAtTheTable, TheResultOffersTheReviewOfTheDecisionsMade) {
    Guided g(false);
    HelloWorld& h = g.h();
    table_testing::PlayTheComputersKnock(g);
    ASSERT_EQ(h.reviewRecord.views.size(), 2u);
    EXPECT_EQ(h.reviewRecord.views[0].decision, review::Decision::kUpCard);
    EXPECT_EQ(h.reviewRecord.views[1].decision, review::Decision::kLayOffs);
    EXPECT_EQ(h.dealReview.reviewed, 2) << "ready at the result";
    EXPECT_EQ(h.dealReview.decisions, 2);
    ASSERT_TRUE(Shown(h.reviewButton));
    const std::string result = h.resultDetailLabel->getString();
    g.t.tap(h.reviewButton);
    const std::string shownReview = h.resultDetailLabel->getString();
    EXPECT_EQ(shownReview.rfind("Your accuracy: ", 0), 0u) << shownReview;
    EXPECT_NE(shownReview.find("agrees with " + std::to_string(h.dealReview.agreed) + " of 2)"),
              std::string::npos)
        << shownReview;
    EXPECT_EQ(shownReview, h.ReviewText());
    EXPECT_FALSE(Shown(h.scoreLabel)) << "the review takes the sum's room";
    g.t.tap(h.reviewButton);
    EXPECT_EQ(h.resultDetailLabel->getString(), result) << "the score again";
    EXPECT_TRUE(Shown(h.scoreLabel));
    // V does the same from the keyboard.
    h.HandleKey(keys::Letter('v'));
    EXPECT_EQ(h.resultDetailLabel->getString(), shownReview);
    h.HandleKey(keys::Letter('v'));
    EXPECT_EQ(h.resultDetailLabel->getString(), result);

    // Counted against the level, and kept with the match.
    EXPECT_EQ(h.statistics.reviewedDeals[0], 1);
    EXPECT_EQ(h.statistics.AverageAccuracy(0), static_cast<int>(h.dealReview.Accuracy() + 0.5f));
    engine::Store& s = g.t.t.engine().store();
    EXPECT_EQ(s.getIntegerForKey("statReviewedDeals0", 0), 1);
    const review::DealReview played = h.dealReview;
    g.t.table.reset();
    ASSERT_TRUE(g.t.build());
    const review::DealReview* back = g.h().matchHistory.ReviewOf(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, played);
    EXPECT_EQ(g.h().statistics.reviewedDeals[0], 1);
}

TEST(ReviewAtTheTable, OlderAndDamagedStoredReviewsKeepTheirDeals) {
    struct Case {
        const char* review;  // nullptr: the key is absent, as in older files
        bool kept;
        const char* logged;  // "" for nothing said
    };
    const Case cases[] = {
        {nullptr, false, ""},
        {"r1,4,3,3,0", true, ""},
        {"r1,4,3,9,0", false,
         "match history: the review of deal 1 is damaged (the review's counts do not add up); "
         "the deal is listed without it"},
        {"garbage", false,
         "match history: the review of deal 1 is damaged (the review is not one this game "
         "writes); the deal is listed without it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.review ? c.review : "(none)");
        Guided g;
        engine::Store& s = g.t.t.engine().store();
        s.setIntegerForKey("historyDeals", 1);
        s.setIntegerForKey("historyDeal0", 1050);
        if (c.review) s.setStringForKey("historyReview0", c.review);
        // A sum of accuracies no count of deals can make.
        s.setIntegerForKey("statReviewedDeals2", 1);
        s.setIntegerForKey("statAccuracyTenths2", 4000);
        g.t.table.reset();
        ASSERT_TRUE(g.t.build());
        HelloWorld& h = g.h();
        ASSERT_EQ(h.matchHistory.Deals().size(), 1u) << "the deal is kept";
        EXPECT_EQ(h.matchHistory.ReviewOf(0) != nullptr, c.kept);
        if (*c.logged) {
            EXPECT_TRUE(g.t.logged(c.logged));
        }
        EXPECT_EQ(h.statistics.reviewedDeals[2], 0);
        EXPECT_EQ(h.statistics.AverageAccuracy(2), -1);
        EXPECT_TRUE(g.t.logged(
            "statistics: the stored accuracy against level 2 cannot be; it counts from none"));
    }
}

// A settings file of the game before the review: its five deals are listed,
// none with a review, and the match's list names no accuracy.
TEST(ReviewAtTheTable, AMatchStoredBeforeTheReviewListsItsDeals) {
    std::ifstream in(std::string(VELANTRA_LEGACY_STORE_DIR) + "/closed2.store", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.find("historyReview"), std::string::npos) << "an older file";
    Guided g(true, true, bytes);
    HelloWorld& h = g.h();
    ASSERT_EQ(h.matchHistory.Deals().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(h.matchHistory.ReviewOf(i), nullptr);
    EXPECT_EQ(h.matchHistory.MatchAccuracy(), -1);
    EXPECT_EQ(h.MatchHistoryText().find('%'), std::string::npos) << h.MatchHistoryText();
}

}  // namespace
