// The review of the person's decisions: a discard the Master would have kept
// is listed with its alternative and its cost, agreement is counted, the
// lay-offs left on the table cost their points, and the accuracy and the
// stored form hold.
#include "ai/review.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/ai/ai_test_support.h"

namespace {

using rules::MoveKind;

// The test deck as the review reads it: a Card per id.
struct Deck {
    ai_test::Cards cards;
    ai::CardsById byId{};
    Deck() {
        for (int id = 0; id < rules::kCardsWithJokers; ++id)
            byId[static_cast<std::size_t>(id)] = cards(rules::NameOf(id));
    }
};

std::vector<rules::CardId> Ids(std::string_view names) {
    std::vector<rules::CardId> out;
    std::istringstream words{std::string(names)};
    for (std::string word; words >> word;)
        out.push_back(rules::IdOfName(word));
    return out;
}

// Eleven cards, a run of hearts and three fours melded, a king and a queen loose.
review::View DiscardView(const char* thrown) {
    review::View v;
    v.decision = review::Decision::kDiscard;
    v.hand = Ids("7H 8H 9H 4C 4D 4S 13C 12D 2S 3D 1C");
    v.pile = Ids("6C 11S 10D");
    v.chosen = {MoveKind::kDiscard, rules::IdOfName(thrown)};
    return v;
}

TEST(Review, AMeldedCardThrownIsListedWithTheMastersDiscard) {
    const Deck deck;
    review::DealRecord record;
    record.views.push_back(DiscardView("8H"));   // breaks the run
    record.views.push_back(DiscardView("12D"));  // the queen, what the Master throws
    const review::DealReview r = review::ReviewDeal(record, deck.byId);
    EXPECT_EQ(r.decisions, 2);
    EXPECT_EQ(r.agreed, 1);
    ASSERT_EQ(r.findings.size(), 1u);
    const review::Finding& f = r.findings[0];
    EXPECT_EQ(f.index, 0);
    EXPECT_EQ(f.decision, review::Decision::kDiscard);
    EXPECT_EQ(f.chosen, (rules::Move{MoveKind::kDiscard, rules::IdOfName("8H")}));
    // With the jack of spades and the ten of diamonds gone, the queen is the
    // loosest card.
    EXPECT_EQ(f.master, (rules::Move{MoveKind::kDiscard, rules::IdOfName("12D")}));
    // The Master's learned evaluation prices a discard in points of the deal.
    EXPECT_EQ(f.unit, review::Unit::kDealPoints);
    EXPECT_GT(f.cost, 10.0f);  // a run broken: far more deadwood to come, and a worse deal
    EXPECT_LT(r.Accuracy(), 50.0f);
}

TEST(Review, LayOffsLeftOnTheTableCostTheirPointsOfTheDeal) {
    const Deck deck;
    review::View v;
    v.decision = review::Decision::kLayOffs;
    v.chosen = {MoveKind::kEndLayOffs};
    v.missed = Ids("5H");
    v.mayClose = true;  // there was something to lay off
    v.closerDeadwood = 8;
    v.deadwood = 15;
    v.bestDeadwood = 5;  // laid off, the knock is undercut
    review::Finding f;
    bool counted = false;
    ASSERT_TRUE(review::Judge(v, deck.byId, f, counted));
    EXPECT_TRUE(counted);
    EXPECT_EQ(f.master, (rules::Move{MoveKind::kLayOff, rules::IdOfName("5H")}));
    EXPECT_EQ(f.unit, review::Unit::kDealPoints);
    // Lost by 7 as played; with the lay-off an undercut won by 3 and its bonus.
    const rules::DealScore undercut = rules::ScoreDeal(rules::CloseType::kKnock, 8, 5);
    EXPECT_FLOAT_EQ(f.cost, static_cast<float>(7 + undercut.points));
    // Nothing missed: the lay-offs agree.
    v.missed.clear();
    v.bestDeadwood = v.deadwood;
    EXPECT_FALSE(review::Judge(v, deck.byId, f, counted));
    EXPECT_TRUE(counted);
}

TEST(Review, AccuracyIsFullWhenAllAgreeAndFallsWithTheCost) {
    struct Case {
        int agreed;
        std::vector<float> costs;
        float accuracy;
    };
    const Case cases[] = {
        {0, {}, 100.0f},               // nothing reviewed
        {12, {}, 100.0f},              // every decision agrees
        {9, {0.0f}, 90.0f},            // one lost, at no measured cost
        {9, {5.0f}, 100.0f * 9 / 11},  // one lost, and one more for 5 points
        {8, {2.5f, 2.5f}, 100.0f * 8 / 11},
        {0, {3.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        review::DealReview r;
        r.agreed = c.agreed;
        r.decisions = c.agreed + static_cast<int>(c.costs.size());
        for (float cost : c.costs) {
            review::Finding f;
            f.cost = cost;
            r.findings.push_back(f);
        }
        EXPECT_NEAR(r.Accuracy(), c.accuracy, 0.01f) << c.agreed << " agreed";
        EXPECT_FLOAT_EQ(review::DealAccuracy(r), r.Accuracy());
    }
}

TEST(Review, TheStoredFormReadsBackAndADamagedOneIsRefused) {
    review::DealReview r;
    r.reviewed = 14;
    r.decisions = 13;
    r.agreed = 11;
    r.findings.push_back({2,
                          review::Decision::kDiscard,
                          {MoveKind::kDiscard, 20},
                          {MoveKind::kDiscard, 12},
                          3.25f,
                          review::Unit::kDeadwood});
    r.findings.push_back({9,
                          review::Decision::kDiscard,
                          {MoveKind::kDiscard, 4},
                          {MoveKind::kClose, rules::kNoCard},
                          11.5f,
                          review::Unit::kDealPoints});
    review::DealReview back;
    std::string why;
    const std::string stored = review::Serialise(r);
    EXPECT_EQ(stored.find(' '), std::string::npos) << "one word, as the store keeps texts";
    ASSERT_TRUE(review::Deserialise(stored, back, &why)) << why;
    EXPECT_EQ(back, r);
    const std::string damaged[] = {
        "",
        "r2,1,1,1,0",
        "r1,3,2,1,0",                     // the counts do not add up
        "r1,3,2,1,1,0,2,3",               // a decision cut short
        "r1,3,2,1,1,0,2,3,99,3,4,100,0",  // no card 99
        "r1,3,2,1,1,0,2,3,4,3,5,-1,0",    // a negative cost
        "r1,1,1,1,0,7",                   // more than its decisions
        "r1,1 1,1,0",                     // a blank inside
    };
    for (const std::string& line : damaged) {
        review::DealReview kept = r;
        EXPECT_FALSE(review::Deserialise(line, kept, &why)) << line;
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(kept, r) << line;
    }
}

}  // namespace
