// The deal of the day: its date, the one try that counts, the streak, the
// share text, and the table that plays it without touching the match in play.
#include "tests/table/human_driver.h"

#include <algorithm>
#include <set>

#include "engine/backend/headless/headless_backend.h"
#include "rules/deal.h"
#include "table/day_deal.h"
#include "table/keys.h"

namespace day_test {

using day_deal::Record;
using day_deal::Result;
using table_testing::HumanDriver;
using table_testing::Table;

namespace {

// 31 Dec 2026 at 00:00:00 UTC, in seconds since 1970.
constexpr int64_t kNewYearsEve = 1798675200;

// The cards as dealt: the human's ten, the computer's ten, the up-card.
std::vector<rules::CardId> Dealt(HelloWorld& h) {
    std::vector<rules::CardId> ids;
    for (const Card* c : h.player.playerHand)
        ids.push_back(c->id);
    for (const Card* c : h.cpu.playerHand)
        ids.push_back(c->id);
    if (!h.discardPile.empty()) ids.push_back(h.discardPile.back()->id);
    return ids;
}

void RunToOffer(Table& t) {
    ASSERT_TRUE(t.runUntil([&] {
        return t.table->gameState == table_state::kUpCardOffer && !t.table->CheckAnimations();
    }));
}

// Plays the human side until the day's result shows.
bool PlayToResult(Table& t) {
    HumanDriver human(t);
    HelloWorld& h = *t.table;
    for (int frame = 0; frame < 64 * 60 * 30; ++frame) {
        if (h.gameState == table_state::kDealScored && h.continueButton &&
            h.continueButton->isVisible())
            return true;
        human.act();
        t.frame();
    }
    ADD_FAILURE() << "state " << h.gameState << " turn " << h.turn << " continue "
                  << (h.continueButton && h.continueButton->isVisible());
    return false;
}

bool BuildDay(Table& t, day_deal::DateNumber date) {
    t.table = HelloWorld::createDayScene(date);
    if (!t.table) return false;
    t.t.director().replaceScene(t.table.get());
    return true;
}

// Every stored entry but the deal of the day's own.
std::string WithoutDayKeys(const std::string& text) {
    engine::Store::Entries entries;
    engine::Store::parse(text, entries);
    for (auto it = entries.begin(); it != entries.end();)
        it = it->first.rfind("day", 0) == 0 ? entries.erase(it) : std::next(it);
    return engine::Store::serialize(entries);
}

std::vector<rules::CardId> Sorted(std::vector<rules::CardId> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The program's --seed, set for one test.
struct SeedSet {
    explicit SeedSet(uint32_t seed) {
        HelloWorld::seedSource = [seed] { return seed; };
    }
    ~SeedSet() { HelloWorld::seedSource = nullptr; }
};

std::string StoreText(Table& t) {
    t.t.engine().store().flush();
    std::string bytes, error;
    t.t.backend().readStore(bytes, error);
    return bytes;
}

}  // namespace

TEST(DayDate, TheUtcCalendarDayOfAMoment) {
    const struct {
        int64_t seconds;
        day_deal::DateNumber date;
    } cases[] = {
        {0, 19700101},
        {-1, 19691231},
        {kNewYearsEve - 1, 20261230},
        {kNewYearsEve, 20261231},
        {kNewYearsEve + 86399, 20261231},  // 23:59:59
        {kNewYearsEve + 86400, 20270101},  // midnight: the next day's deal
        {1709164800, 20240229},            // a leap day
        {1709251200, 20240301},
        {4107542400, 21000301},  // 2100 has no 29 February
    };
    for (const auto& c : cases) {
        EXPECT_EQ(day_deal::UtcDateNumber(c.seconds), c.date) << c.seconds;
        EXPECT_EQ(day_deal::DayIndex(c.date) * 86400,
                  c.seconds >= 0 ? c.seconds / 86400 * 86400 : -86400)
            << c.date;
    }
    EXPECT_EQ(day_deal::DateInWords(20261231), "31 Dec 2026");
    EXPECT_EQ(day_deal::DateInWords(20270105), "5 Jan 2027");
}

TEST(DayRecord, OneTryADayCountsAndTheStreakRunsOverConsecutiveDays) {
    const struct {
        std::vector<day_deal::DateNumber> played;
        day_deal::DateNumber today;
        int streak, best;
    } cases[] = {
        {{20261230, 20261231}, 20261231, 2, 2},
        {{20261231, 20270101}, 20270101, 2, 2},  // over the year's end
        {{20240228, 20240229, 20240301}, 20240301, 3, 3},
        {{20250228, 20250301}, 20250301, 2, 2},  // no 29 February that year
        {{20261228, 20261231}, 20261231, 1, 1},  // a gap starts it again
        {{20261229, 20261230}, 20261231, 2, 2},  // yesterday's run still stands today
        {{20261229, 20261230}, 20270101, 0, 2},  // ... and not the day after
        {{20261201, 20261202, 20261203, 20261210}, 20261210, 1, 3},
        {{20261231, 20261231, 20261231}, 20261231, 1, 1},  // the same day again counts once
    };
    for (const auto& c : cases) {
        Record r;
        for (day_deal::DateNumber d : c.played)
            r.BeginTry(d, 2);
        EXPECT_EQ(r.StreakOn(c.today), c.streak) << c.played.back() << " on " << c.today;
        EXPECT_EQ(r.BestStreak(), c.best) << c.played.back();
    }

    Record r;
    EXPECT_TRUE(r.TryCounts(20261231));
    r.BeginTry(20261231, 4);
    EXPECT_FALSE(r.TryCounts(20261231)) << "begun: a second try is for fun";
    EXPECT_TRUE(r.TryCounts(20270101));
    Result won;
    won.date = 20261231;
    won.end = Result::End::kHumanClosed;
    won.closerDeadwood = 4;
    won.points = 23;
    won.level = 4;
    EXPECT_TRUE(r.Finish(won));
    Result again = won;
    again.points = 50;
    EXPECT_FALSE(r.Finish(again)) << "the day's result is its first try's";
    ASSERT_NE(r.ResultOf(20261231), nullptr);
    EXPECT_EQ(r.ResultOf(20261231)->points, 23);
    EXPECT_TRUE(r.SetAccuracy(20261231, 86));
    EXPECT_FALSE(r.SetAccuracy(20261231, 101));
    EXPECT_FALSE(r.SetAccuracy(20261229, 50)) << "no result that day";
    EXPECT_EQ(r.ResultOf(20261231)->accuracy, 86);
}

TEST(DayRecord, KeptInTheStoreAndAnOlderFileWithoutItLoads) {
    testing_support::TestEngine t;
    engine::Store& s = t.engine().store();
    // Settings written before the deal of the day: nothing played, nothing said.
    s.setIntegerForKey("percentAI", 3);
    Record none = Record::Load(s);
    EXPECT_TRUE(none.Days().empty());
    EXPECT_EQ(none.StreakOn(20261231), 0);
    EXPECT_TRUE(none.TryCounts(20261231));
    EXPECT_TRUE(t.backend().logLines().empty());
    none.Save(s);
    EXPECT_TRUE(Record::Load(s).Days().empty()) << "an empty list reads back empty";

    Record r;
    r.BeginTry(20261230, 1);
    r.BeginTry(20261231, 5);
    Result lost;
    lost.date = 20261231;
    lost.end = Result::End::kComputerClosed;
    lost.closeType = close_type::kGin;
    lost.points = -31;
    lost.level = 5;
    lost.accuracy = 40;
    ASSERT_TRUE(r.Finish(lost));
    r.Save(s);
    engine::Store disk(t.backend());
    const Record back = Record::Load(disk);
    ASSERT_EQ(back.Days().size(), 2u);
    EXPECT_EQ(back.Days()[0].end, Result::End::kUnfinished);
    EXPECT_EQ(back.Days()[1], lost);
    EXPECT_EQ(back.StreakOn(20261231), 2);
    EXPECT_FALSE(back.TryCounts(20261231));

    // A damaged entry goes with one line; the others stay.
    s.setStringForKey("dayResults", "20261229.h.0.0.4.23.4.-,2026x.h,20261231.c.1.0.0.-31.5.40");
    const Record damaged = Record::Load(s);
    ASSERT_EQ(damaged.Days().size(), 2u);
    EXPECT_EQ(damaged.Days()[1], lost);
    EXPECT_TRUE(t.backend().logLines().size() == 1 &&
                t.backend().logLines()[0].find("'2026x.h'") != std::string::npos);
}

TEST(DayShare, TheTextSaysTheDayTheCloseThePointsTheLevelAndNothingPersonal) {
    auto make = [](Result::End end, int type, bool undercut, int deadwood, int points, int level,
                   std::optional<int> accuracy) {
        Result r;
        r.date = 20261231;
        r.end = end;
        r.closeType = type;
        r.undercut = undercut;
        r.closerDeadwood = deadwood;
        r.points = points;
        r.level = level;
        r.accuracy = accuracy;
        return r;
    };
    using E = Result::End;
    const struct {
        Result result;
        const char* text;
    } cases[] = {
        {make(E::kHumanClosed, close_type::kKnock, false, 4, 23, 4, 86),
         "Velantra, 31 Dec 2026: I knocked with 4, +23 against Very Hard, accuracy 86 %"},
        {make(E::kHumanClosed, close_type::kGin, false, 0, 45, 0, {}),
         "Velantra, 31 Dec 2026: I went gin, +45 against Very Easy"},
        {make(E::kHumanClosed, close_type::kKnock, true, 9, -12, 2, {}),
         "Velantra, 31 Dec 2026: I knocked with 9 and was undercut, -12 against Normal"},
        {make(E::kComputerClosed, close_type::kBigGin, false, 0, -62, 5, 71),
         "Velantra, 31 Dec 2026: the computer went big gin, -62 against Master, accuracy 71 %"},
        {make(E::kComputerClosed, close_type::kKnock, true, 7, 15, 3, {}),
         "Velantra, 31 Dec 2026: the computer knocked with 7 and I undercut it, +15 against Hard"},
        {make(E::kDrawn, 0, false, 0, 0, 1, {}),
         "Velantra, 31 Dec 2026: a drawn deal, 0 against Easy"},
        {make(E::kUnfinished, 0, false, 0, 0, 1, {}),
         "Velantra, 31 Dec 2026: left unfinished, 0 against Easy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(day_deal::ShareText(c.result), c.text);
        Result back;
        ASSERT_TRUE(Record::Decode(Record::Encode(c.result), back)) << c.text;
        EXPECT_EQ(back, c.result) << Record::Encode(c.result);
    }
}

// The same date deals the same cards on two fresh installations, whatever
// --seed says: the deck's portable shuffle from the date.
TEST(DayTable, TheSameDateDealsTheSameCardsOnTwoFreshStores) {
    std::vector<rules::CardId> first, second, nextDay;
    {
        SeedSet seeded(77);
        Table t;
        ASSERT_TRUE(BuildDay(t, 20261231));
        RunToOffer(t);
        first = Dealt(*t.table);
    }
    {
        Table t;
        t.t.engine().store().setIntegerForKey("percentAI", 4);
        ASSERT_TRUE(BuildDay(t, 20261231));
        RunToOffer(t);
        second = Dealt(*t.table);
    }
    {
        Table t;
        ASSERT_TRUE(BuildDay(t, 20270101));
        RunToOffer(t);
        nextDay = Dealt(*t.table);
    }
    ASSERT_EQ(first.size(), 21u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, nextDay);
    // The rules' own shuffle of the date: what any platform deals.
    const rules::DeckOrder deck = rules::ShuffledDeck(20261231, false);
    EXPECT_EQ(std::multiset<rules::CardId>(first.begin(), first.end()),
              std::multiset<rules::CardId>(deck.cards.begin(), deck.cards.begin() + 21));
    EXPECT_EQ(first.back(), deck.cards[20]) << "the up-card";
}

// A match in play (down to its deal in progress) is kept aside while the day's
// deal is played: the store holds it as it was, and Resume carries it on.
TEST(DayTable, TheDaysDealLeavesTheMatchInPlayForResumeAndCountsOnce) {
    Table t;
    t.t.engine().store().setIntegerForKey("percentSliderGameSpeed", 10);
    ASSERT_TRUE(t.build(5));
    t.dealNewMatch();
    {
        HumanDriver human(t);
        for (int i = 0; i < 64 * 20; ++i) {
            human.act();
            t.frame();
        }
    }
    ASSERT_EQ(t.table->gameState, table_state::kTurns);
    ASSERT_TRUE(t.runUntil([&] { return !t.table->CheckAnimations(); }));
    t.table->SaveDeal();
    const std::vector<rules::CardId> handInPlay = Sorted(Dealt(*t.table));
    const std::string before = StoreText(t);

    ASSERT_TRUE(BuildDay(t, 20261231));
    EXPECT_TRUE(t.table->dayTryCounts);
    ASSERT_TRUE(PlayToResult(t));
    HelloWorld& day = *t.table;
    const Record record = Record::Load(t.t.engine().store());
    const Result* counted = record.ResultOf(20261231);
    ASSERT_NE(counted, nullptr);
    EXPECT_NE(counted->end, Result::End::kUnfinished);
    EXPECT_EQ(counted->level, 1);
    EXPECT_EQ(counted->points,
              day.player.totalPoints > 0 ? day.player.totalPoints : -day.cpu.totalPoints);
    EXPECT_EQ(record.StreakOn(20261231), 1);
    // Share hands over the stored result's text, and the note says it did.
    ASSERT_NE(day.shareButton, nullptr);
    ASSERT_TRUE(day.shareButton->isVisible());
    t.tap(day.shareButton);
    ASSERT_EQ(t.t.backend().sharedTexts().size(), 1u);
    EXPECT_EQ(t.t.backend().sharedTexts()[0], day_deal::ShareText(*counted));
    t.frame();
    EXPECT_EQ(day.dayNoteLabel->getString(), "Ready to paste\nor send");
    // The review's accuracy is known at the result: kept, shown and shared
    // (S shares too); a later one replaces it.
    day.shareAnswer.clear();
    t.frame();
    ASSERT_GT(day.dealReview.decisions, 0);
    const int reviewed = static_cast<int>(review::DealAccuracy(day.dealReview) + 0.5f);
    EXPECT_EQ(counted->accuracy, reviewed) << "kept with the day's result";
    EXPECT_NE(day.dayNoteLabel->getString().find("Accuracy " + std::to_string(reviewed) + " %"),
              std::string::npos)
        << day.dayNoteLabel->getString();
    day.NoteDayAccuracy(86);
    t.frame();
    EXPECT_NE(day.dayNoteLabel->getString().find("Accuracy 86 %"), std::string::npos);
    day.HandleKey(keys::Letter('s'));
    ASSERT_EQ(t.t.backend().sharedTexts().size(), 2u);
    EXPECT_NE(t.t.backend().sharedTexts().back().find(", accuracy 86 %"), std::string::npos);

    EXPECT_EQ(WithoutDayKeys(StoreText(t)), WithoutDayKeys(before))
        << "nothing of the match in play was written";

    // A second try the same day is for fun and says so; the first result stays.
    ASSERT_TRUE(BuildDay(t, 20261231));
    EXPECT_FALSE(t.table->dayTryCounts);
    t.frame();
    EXPECT_NE(t.table->dayLabel->getString().find("For fun"), std::string::npos);
    ASSERT_TRUE(PlayToResult(t));
    t.frame();
    EXPECT_NE(t.table->dayNoteLabel->getString().find("only the\nfirst try counts"),
              std::string::npos);
    const Record after = Record::Load(t.t.engine().store());
    ASSERT_NE(after.ResultOf(20261231), nullptr);
    Result withAccuracy = *counted;
    withAccuracy.accuracy = 86;
    EXPECT_EQ(*after.ResultOf(20261231), withAccuracy);
    EXPECT_EQ(after.StreakOn(20261231), 1);

    // The normal table resumes the match in play, its deal as it was left.
    t.table = HelloWorld::createScene();
    ASSERT_NE(t.table, nullptr);
    t.t.director().replaceScene(t.table.get());
    t.frame();
    ASSERT_TRUE(t.table->resumeButton && t.table->resumeButton->isVisible());
    t.tap(t.table->resumeButton);
    t.run(1);
    EXPECT_EQ(Sorted(Dealt(*t.table)), handInPlay);
}

// A drawn deal of the day has its result too: nobody scores, and Share says so.
TEST(DayTable, ADrawnDealOfTheDayIsKeptAndSharedAsDrawn) {
    Table t;
    ASSERT_TRUE(BuildDay(t, 20270101));
    RunToOffer(t);
    HelloWorld& h = *t.table;
    h.NoteDayDrawn();
    h.gameState = table_state::kDealScored;
    ASSERT_TRUE(t.runUntil([&] { return h.shareButton && h.shareButton->isVisible(); }, 5));
    EXPECT_EQ(h.scoreLabel->getString(), "A drawn deal: nobody scores");
    EXPECT_EQ(h.player.totalPoints + h.cpu.totalPoints, 0);
    const Record record = Record::Load(t.t.engine().store());
    const Result* kept = record.ResultOf(20270101);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->end, Result::End::kDrawn);
    t.tap(h.shareButton);
    ASSERT_EQ(t.t.backend().sharedTexts().size(), 1u);
    EXPECT_EQ(t.t.backend().sharedTexts()[0], "Velantra, 1 Jan 2027: a drawn deal, 0 against Easy");
}

}  // namespace day_test
