/*
 * Turns UTC time into calendar days and keeps the record of daily results in the engine's store. A
 * day travels as a YYYYMMDD number and becomes a day count only when gaps between days matter. A
 * record is loaded, changed by BeginTry, then Finish or SetAccuracy, and saved again; BeginTry
 * must come first, since the other two change only a day already listed. The list stays in
 * ascending date order with one entry per day. Share texts are built from a single result.
 */
#include "table/day_deal.h"

#include <algorithm>
#include <charconv>

#include "engine/engine.h"
#include "engine/store.h"
#include "engine/translate.h"
#include "table/table_names.h"

namespace day_deal {

namespace {

// Load falls back to its defaults under a changed key, so renaming one loses what players have
// stored.
constexpr const char* kLastKey = "dayLastPlayed";
constexpr const char* kStreakKey = "dayStreak";
constexpr const char* kBestKey = "dayBestStreak";
constexpr const char* kDaysKey = "dayResults";

// Days since 1 Jan 1970 of a proleptic Gregorian date, and back: the usual
// arithmetic on 400-year eras, which starts the year in March so that the leap
// day comes last.
int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted by 399 first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months count from March as 0: 1 March gives 0, 1 January (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Check: 1 Jan 1970 has era 4 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On an era's last day, 146096,
    // they give 145999 / 365 = 399; without the last term it would be year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February (mp 10 and 11) belong to the next calendar year, undoing the shift in
    // DaysFromCivil.
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}

// The round trip catches days a month lacks: 20260230 comes back as 20260302 and is refused.
bool ValidNumber(DateNumber n) {
    const CivilDate d = DateOfNumber(n);
    return n > 0 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 &&
           NumberOf(CivilFromDays(DaysFromCivil(d.year, d.month, d.day))) == n;
}

// to_string writes the minus itself, so only a gain needs a sign added; zero stays bare.
std::string Signed(int points) {
    return points > 0 ? "+" + std::to_string(points) : std::to_string(points);
}

// What happened, as one clause of the share text.
std::string Outcome(const Result& r) {
    const std::string deadwood = std::to_string(r.closerDeadwood);
    switch (r.end) {
        case Result::End::kUnfinished:
            return engine::tr("left unfinished");
        case Result::End::kDrawn:
            return engine::tr("a drawn deal");
        case Result::End::kHumanClosed:
            if (r.closeType == close_type::kGin) return engine::tr("I went gin");
            if (r.closeType == close_type::kBigGin) return engine::tr("I went big gin");
            if (r.undercut)
                return engine::Substitute(engine::tr("I knocked with {0} and was undercut"),
                                          {deadwood});
            return engine::Substitute(engine::tr("I knocked with {0}"), {deadwood});
        case Result::End::kComputerClosed:
            if (r.closeType == close_type::kGin) return engine::tr("the computer went gin");
            if (r.closeType == close_type::kBigGin) return engine::tr("the computer went big gin");
            if (r.undercut)
                return engine::Substitute(
                    engine::tr("the computer knocked with {0} and I undercut it"), {deadwood});
            return engine::Substitute(engine::tr("the computer knocked with {0}"), {deadwood});
    }
    return {};
}

// The whole text must be one number: "4x" stops before the end and fails, and so does an empty
// field. `out` may already be written on failure, so callers must check the result.
template <class T>
bool ReadNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && at == end && !text.empty();
}

}  // namespace

CivilDate UtcDateOf(int64_t seconds) {
    // Rounds down before 1970 too: -1 gives day -1, 31 Dec 1969, where plain division would give
    // day 0.
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    return CivilFromDays(days);
}

// With the year in the highest digits, valid numbers sort as their dates do; the record's ordering
// relies on this.
DateNumber NumberOf(const CivilDate& d) {
    return d.year * 10000 + d.month * 100 + d.day;
}

CivilDate DateOfNumber(DateNumber n) {
    return {n / 10000, n / 100 % 100, n % 100};
}

// 20261231 and 20270101 are 8870 apart as numbers but 1 apart here.
int64_t DayIndex(DateNumber number) {
    const CivilDate d = DateOfNumber(number);
    return DaysFromCivil(d.year, d.month, d.day);
}

uint32_t SeedOf(DateNumber date) {
    return static_cast<uint32_t>(date);
}

std::string DateInWords(DateNumber date) {
    static const char* const months[] = {N_("Jan"), N_("Feb"), N_("Mar"), N_("Apr"),
                                         N_("May"), N_("Jun"), N_("Jul"), N_("Aug"),
                                         N_("Sep"), N_("Oct"), N_("Nov"), N_("Dec")};
    const CivilDate d = DateOfNumber(date);
    // Keeps the table index in range even for date 0, whose month is 0.
    const int m = std::clamp(d.month, 1, 12);
    return engine::Substitute(
        engine::tr("{0} {1} {2}"),
        {std::to_string(d.day), engine::tr(months[m - 1]), std::to_string(d.year)});
}

std::string LevelName(int level) {
    static const char* const names[] = {N_("Very Easy"), N_("Easy"),      N_("Normal"),
                                        N_("Hard"),      N_("Very Hard"), N_("Master")};
    return engine::tr(names[std::clamp(level, 0, kMasterLevel)]);
}

std::string ShareText(const Result& r) {
    const std::string date = DateInWords(r.date), what = Outcome(r), points = Signed(r.points),
                      level = LevelName(r.level);
    // Tests whether an accuracy is present, not its value, so 0 % is still told.
    if (r.accuracy)
        return engine::Substitute(engine::tr("Velantra, {0}: {1}, {2} against {3}, accuracy {4} %"),
                                  {date, what, points, level, std::to_string(*r.accuracy)});
    return engine::Substitute(engine::tr("Velantra, {0}: {1}, {2} against {3}"),
                              {date, what, points, level});
}

// Eight fields joined by dots: date, end, close type, undercut, closer's deadwood, points, level,
// accuracy, as in "20261231.h.0.0.4.23.4.86". `ends` follows the order of Result::End and must
// match the letters in Decode. No field may hold a dot or a comma, as Load splits entries at
// commas.
std::string Record::Encode(const Result& r) {
    static const char ends[] = {'n', 'h', 'c', 'd'};
    std::string out = std::to_string(r.date);
    out += '.';
    out += ends[static_cast<int>(r.end)];
    for (int n : {r.closeType, r.undercut ? 1 : 0, r.closerDeadwood, r.points, r.level})
        out += '.' + std::to_string(n);
    out += '.' + (r.accuracy ? std::to_string(*r.accuracy) : std::string("-"));
    return out;
}

bool Record::Decode(const std::string& text, Result& out) {
    std::vector<std::string_view> fields;
    std::string_view rest = text;
    for (std::size_t dot; (dot = rest.find('.')) != std::string_view::npos;) {
        fields.push_back(rest.substr(0, dot));
        rest.remove_prefix(dot + 1);
    }
    // The last field has no dot after it, so the loop leaves it in `rest`.
    fields.push_back(rest);
    // The length check also makes the [0] below valid for an empty second field.
    if (fields.size() != 8 || fields[1].size() != 1) return false;
    Result r;
    const std::string_view ends = "nhcd";
    const std::size_t end = ends.find(fields[1][0]);
    int undercut = 0;
    if (!ReadNumber(fields[0], r.date) || !ValidNumber(r.date) || end == std::string_view::npos ||
        !ReadNumber(fields[2], r.closeType) || !ReadNumber(fields[3], undercut) ||
        !ReadNumber(fields[4], r.closerDeadwood) || !ReadNumber(fields[5], r.points) ||
        !ReadNumber(fields[6], r.level))
        return false;
    r.end = static_cast<Result::End>(end);
    r.undercut = undercut == 1;
    if (r.closeType < 0 || r.closeType > 2 || undercut < 0 || undercut > 1 ||
        r.closerDeadwood < 0 || r.closerDeadwood > 200 || r.points < -300 || r.points > 300 ||
        r.level < 0 || r.level > kMasterLevel)
        return false;
    if (fields[7] != "-") {
        int accuracy = 0;
        if (!ReadNumber(fields[7], accuracy) || accuracy < 0 || accuracy > 100) return false;
        r.accuracy = accuracy;
    }
    // `out` is written only once every field has passed; a refused entry leaves it untouched.
    out = r;
    return true;
}

Record Record::Load(engine::Store& store) {
    Record record;
    const DateNumber last = store.getIntegerForKey(kLastKey, 0);
    record.lastPlayed_ = ValidNumber(last) ? last : 0;
    // Without a valid last day there is nothing to continue, so the streak drops to 0, while the
    // best one is still read.
    record.streak_ = record.lastPlayed_ ? std::max(0, store.getIntegerForKey(kStreakKey, 0)) : 0;
    record.best_ = std::max(record.streak_, store.getIntegerForKey(kBestKey, 0));
    std::string list = store.getStringForKey(kDaysKey, "");
    if (list == "-") list.clear();
    std::size_t from = 0;
    while (from < list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        const std::string entry = list.substr(from, comma - from);
        Result r;
        // Requiring a later date than the previous entry drops duplicates and misplaced days,
        // which keeps the order BeginTry's upper_bound needs.
        if (Decode(entry, r) && (record.days_.empty() || record.days_.back().date < r.date))
            record.days_.push_back(r);
        else
            engine::log("settings: the day's result '" + entry +
                        "' cannot be read; it is dropped, everything else is kept");
        from = comma + 1;
    }
    return record;
}

void Record::Save(engine::Store& store) const {
    store.setIntegerForKey(kLastKey, lastPlayed_);
    store.setIntegerForKey(kStreakKey, streak_);
    store.setIntegerForKey(kBestKey, best_);
    std::string list;
    for (const Result& r : days_) {
        if (!list.empty()) list += ',';
        list += Encode(r);
    }
    // An empty text cannot be stored: a lone dash stands for no day yet.
    store.setStringForKey(kDaysKey, list.empty() ? "-" : list);
    store.flush();
}

// Both checks matter: the last day counts as tried even if its entry was dropped on loading, and
// the list covers earlier days.
bool Record::TryCounts(DateNumber date) const {
    return lastPlayed_ != date && !ResultOf(date);
}

void Record::BeginTry(DateNumber date, int level) {
    if (!TryCounts(date)) return;
    // Only the very next day continues a streak: after 20261231, 20270101 turns 4 into 5, while
    // 20270102 starts again at 1.
    const bool running = lastPlayed_ != 0 && DayIndex(date) - DayIndex(lastPlayed_) == 1;
    streak_ = running ? streak_ + 1 : 1;
    best_ = std::max(best_, streak_);
    if (lastPlayed_ < date) lastPlayed_ = date;
    Result r;
    r.date = date;
    r.level = level;
    // Kept in date order: a clock put back adds its day where it belongs.
    days_.insert(std::upper_bound(days_.begin(), days_.end(), r,
                                  [](const Result& a, const Result& b) { return a.date < b.date; }),
                 r);
    if (days_.size() > kMaxDays) days_.erase(days_.begin());
}

// The first finish stands; a second call for the same day returns false and changes nothing.
bool Record::Finish(const Result& result) {
    Result* day = Find(result.date);
    if (!day || day->end != Result::End::kUnfinished) return false;
    // SetAccuracy also works on an unfinished day, so an accuracy noted before the finish is
    // carried over unless the result brings its own.
    const std::optional<int> known = day->accuracy;
    *day = result;
    if (!day->accuracy) day->accuracy = known;
    return true;
}

bool Record::SetAccuracy(DateNumber date, int accuracy) {
    Result* day = Find(date);
    // The same range as in Decode, which would refuse the whole entry at the next load.
    if (!day || accuracy < 0 || accuracy > 100) return false;
    day->accuracy = accuracy;
    return true;
}

int Record::StreakOn(DateNumber today) const {
    if (!lastPlayed_) return 0;
    const int64_t since = DayIndex(today) - DayIndex(lastPlayed_);
    // Yesterday still counts because today's deal can yet be played. A `today` before the last day
    // played gives a negative gap, hence 0.
    return since == 0 || since == 1 ? streak_ : 0;
}

// The pointer leads into days_, so a later BeginTry can invalidate it.
const Result* Record::ResultOf(DateNumber date) const {
    for (const Result& r : days_)
        if (r.date == date) return &r;
    return nullptr;
}

// Casting const away is valid here because the record itself is not const in this method.
Result* Record::Find(DateNumber date) {
    return const_cast<Result*>(static_cast<const Record*>(this)->ResultOf(date));
}

}  // namespace day_deal
