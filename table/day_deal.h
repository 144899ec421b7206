#pragma once
// The deal of the day: one deal dealt from the UTC date, the same cards for
// every player on every platform, against the level the player chose. The
// first try of a day counts; later tries that day are for fun. The results
// are kept with their dates in the store beside the options, and so is the
// streak of consecutive days played. A settings file written before the deal
// of the day existed reads as no day played.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Store;
}

namespace day_deal {

// A calendar day, as a number YYYYMMDD (20261231).
using DateNumber = int32_t;

struct CivilDate {
    int year = 1970, month = 1, day = 1;
};

// The UTC calendar day of a moment (seconds since 1 Jan 1970, UTC); also
// before 1970.
CivilDate UtcDateOf(int64_t seconds);
DateNumber NumberOf(const CivilDate& date);
CivilDate DateOfNumber(DateNumber number);
// Days since 1 Jan 1970: consecutive days differ by one, across months and years.
int64_t DayIndex(DateNumber number);
inline DateNumber UtcDateNumber(int64_t seconds) {
    return NumberOf(UtcDateOf(seconds));
}
// The seed of the day's shuffle: the date itself, so that anyone can deal it again.
uint32_t SeedOf(DateNumber date);
// "31 Dec 2026", as the share text and the table name the day.
std::string DateInWords(DateNumber date);

// The Master opponent plays the day's deal as level 5.
inline constexpr int kMasterLevel = 5;

// How one day's try ended, from the player's side.
struct Result {
    enum class End { kUnfinished, kHumanClosed, kComputerClosed, kDrawn };
    DateNumber date = 0;
    End end = End::kUnfinished;
    int closeType = 0;  // close_type::kKnock, kGin or kBigGin
    bool undercut = false;
    int closerDeadwood = 0;
    int points = 0;  // the player's: above zero when the player scored, below when the computer did
    int level = 0;   // 0 Very Easy to 4 Very Hard, kMasterLevel
    // From the review of the player's moves, when it is known.
    std::optional<int> accuracy;

    bool operator==(const Result&) const = default;
};

// The text of a result that Share hands over: no name, nothing of the player's
// own: "Velantra, 31 Dec 2026: I knocked with 4, +23 against Very Hard, accuracy 86 %".
std::string ShareText(const Result& result);
// The level's name as the share text and the Statistics screen give it.
std::string LevelName(int level);

// Every day played, as kept in the store.
class Record {
  public:
    // At most this many days are kept (the oldest go first); the streak is kept apart.
    static constexpr std::size_t kMaxDays = 400;

    // A damaged entry is dropped with one line naming it; the rest stay.
    static Record Load(engine::Store& store);
    // Writes every key and flushes.
    void Save(engine::Store& store) const;

    // Whether a try on this day would count: the day has not been tried yet.
    bool TryCounts(DateNumber date) const;
    // The counting try of a day begins: the day is played (the streak grows or
    // starts again after a gap) and its result is unfinished until Finish.
    // Nothing for a day already tried.
    void BeginTry(DateNumber date, int level);
    // The counting try's result: kept only for a day begun and not finished yet.
    bool Finish(const Result& result);
    // The review's accuracy for a day's result, once it is known.
    bool SetAccuracy(DateNumber date, int accuracy);
    // The days played in a row up to `today`: still running when the last day
    // played is today or yesterday, else 0.
    int StreakOn(DateNumber today) const;
    int BestStreak() const { return best_; }
    const Result* ResultOf(DateNumber date) const;
    const std::vector<Result>& Days() const { return days_; }

    // One entry of the stored list, "20261231.h.0.4.23.4.86", and back.
    static std::string Encode(const Result& result);
    static bool Decode(const std::string& text, Result& out);

  private:
    Result* Find(DateNumber date);
    std::vector<Result> days_;  // oldest first
    DateNumber lastPlayed_ = 0;
    int streak_ = 0, best_ = 0;
};

}  // namespace day_deal
