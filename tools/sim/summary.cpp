/*
 * Adds up match results for each pairing of levels and turns them into plain text, JSON, a table
 * of win rates and an SVG chart. PairSummary::add does the summing and the writers just read the
 * sums. Each of them gives the human side's share of matches won with its Wilson interval. The
 * table and the chart walk fixed lists of levels and look each pairing up, so the order of the
 * pairs does not matter there and a pairing not played leaves a gap; the JSON keeps the caller's
 * order.
 */
#include "tools/sim/summary.h"

#include <cmath>
#include <cstdio>

#include "tools/human_driver.h"

namespace sim {

namespace {

// A new count in SideTally has to be added here and in sideJson, or it stays at its start value
// and out of the JSON.
void addSide(SideTally& to, const SideTally& from) {
    to.matchesWon += from.matchesWon;
    to.dealsWon += from.dealsWon;
    to.gins += from.gins;
    to.bigGins += from.bigGins;
    to.knocks += from.knocks;
    to.undercuts += from.undercuts;
    to.pointsWon += from.pointsWon;
    to.matchPoints += from.matchPoints;
}

// Gives 0 when there is nothing to divide by, so a side that won no deals shows 0.0 points per
// deal.
double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// The pattern may use up to three values, each as a floating-point one, since all are passed as
// double; values it does not use are ignored. Text past 127 characters is cut off.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

std::string sideJson(const SideTally& t) {
    return "{\"matchesWon\": " + std::to_string(t.matchesWon) +
           ", \"dealsWon\": " + std::to_string(t.dealsWon) +
           ", \"gins\": " + std::to_string(t.gins) + ", \"bigGins\": " + std::to_string(t.bigGins) +
           ", \"knocks\": " + std::to_string(t.knocks) +
           ", \"undercuts\": " + std::to_string(t.undercuts) +
           ", \"pointsWon\": " + std::to_string(t.pointsWon) +
           ", \"matchPoints\": " + std::to_string(t.matchPoints) + "}";
}

// The sides a table of win rates can show, in their order: the plain
// strategy, the five levels and the Master (the Hint follower has no row).
constexpr int kRows[] = {-1, 0, 1, 2, 3, 4, human_driver::kMasterLevel};
// The computer's side has no plain strategy, so -1 is missing here.
constexpr int kColumns[] = {0, 1, 2, 3, 4, human_driver::kMasterLevel};

// The two named levels become JSON strings and the others bare numbers, so a reader has to accept
// both.
std::string levelJson(int level) {
    if (level < 0) return "\"simple\"";
    if (level == human_driver::kMasterLevel) return "\"master\"";
    return std::to_string(level);
}

// The first match wins if a pairing is listed twice. The pointer leads into `pairs` and holds as
// long as that vector is unchanged.
const PairSummary* find(const std::vector<PairSummary>& pairs, int human, int cpu) {
    for (const PairSummary& p : pairs)
        if (p.humanLevel == human && p.cpuLevel == cpu) return &p;
    return nullptr;
}

}  // namespace

// The levels are not compared: the caller must bring each result to the summary of its own
// pairing.
void PairSummary::add(const MatchResult& r) {
    ++matches;
    addSide(human, r.human);
    addSide(cpu, r.cpu);
    deals += r.deals;
    drawnDeals += r.drawnDeals;
    turns += r.turns;
    frames += r.frames;
}

// The 95 % Wilson interval, which keeps a sensible width for few matches and for rates of 0 or 1:
// 5 wins of 10 give about 0.237 to 0.763, and 10 of 10 about 0.722 to 1. Without matches it is the
// whole range, as nothing is known.
Interval Wilson(long wins, long n) {
    if (n <= 0) return {0, 1};
    const double z = 1.959963984540054, p = static_cast<double>(wins) / static_cast<double>(n);
    const double nn = static_cast<double>(n), z2 = z * z;
    const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
    const double half = z * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / (1 + z2 / nn);
    // Rounding could push an end just past 0 or 1.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string LevelName(int level) {
    static const char* const names[] = {"Very Easy", "Easy", "Normal", "Hard", "Very Hard"};
    // The Hint follower and the Master must be tested before the range below, which calls every
    // level outside 0 to 4 "simple".
    if (level == 5) return "following the Hint";
    if (level == human_driver::kMasterLevel) return "Master";
    if (level < 0 || level > 4) return "simple";
    return std::to_string(level) + " " + names[level];
}

std::string SummaryText(const PairSummary& s) {
    const double m = static_cast<double>(s.matches);
    // `deals` holds the scored deals alone, so the drawn ones are added for the total.
    const double allDeals = static_cast<double>(s.deals + s.drawnDeals);
    const Interval w = Wilson(s.human.matchesWon, s.matches);
    std::string t = "human " + LevelName(s.humanLevel) + " against computer " +
                    LevelName(s.cpuLevel) + ": " + std::to_string(s.matches) + " matches\n";
    // Pads the label to 24 characters. A longer one would make the subtraction wrap, so labels
    // must stay within that; the lines written without `row` carry the same width by hand.
    auto row = [&](const char* what, double human, double cpu, const char* pattern) {
        t += std::string("  ") + what;
        t.append(std::string(24 - std::string(what).size(), ' '));
        t += format(pattern, human, cpu) + "\n";
    };
    row("matches won", s.human.matchesWon, s.cpu.matchesWon, "human %5.0f   computer %5.0f");
    t += format("  human win rate          %.3f (95 %% interval %.3f to %.3f)\n",
                ratio(s.human.matchesWon, m), w.low, w.high);
    row("deals won", s.human.dealsWon, s.cpu.dealsWon, "human %5.0f   computer %5.0f");
    row("gins", s.human.gins, s.cpu.gins, "human %5.0f   computer %5.0f");
    row("big gins", s.human.bigGins, s.cpu.bigGins, "human %5.0f   computer %5.0f");
    row("knocks", s.human.knocks, s.cpu.knocks, "human %5.0f   computer %5.0f");
    row("undercuts made", s.human.undercuts, s.cpu.undercuts, "human %5.0f   computer %5.0f");
    // Divided by the deals that side won, while the next row divides by all the matches, won or
    // lost.
    row("points per deal won", ratio(s.human.pointsWon, s.human.dealsWon),
        ratio(s.cpu.pointsWon, s.cpu.dealsWon), "human %5.1f   computer %5.1f");
    row("points per match", ratio(s.human.matchPoints, m), ratio(s.cpu.matchPoints, m),
        "human %5.1f   computer %5.1f");
    t += format("  drawn deals             %.0f of %.0f deals\n", static_cast<double>(s.drawnDeals),
                allDeals);
    t += format("  turns per deal          %.1f\n", ratio(static_cast<double>(s.turns), allDeals));
    // Matches on the deal model alone have no frames.
    if (s.frames > 0)
        t += format("  frames per match        %.0f\n", ratio(static_cast<double>(s.frames), m));
    return t;
}

std::string SummaryJson(const std::vector<PairSummary>& pairs, unsigned long long seed, int speed,
                        bool jokers) {
    std::string j = "{\n  \"seed\": " + std::to_string(seed) +
                    ",\n  \"speed\": " + std::to_string(speed) +
                    ",\n  \"jokers\": " + (jokers ? "true" : "false") + ",\n  \"pairs\": [";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const PairSummary& s = pairs[i];
        // A pairing without matches gives a rate of 0 and the interval 0 to 1, so the numbers stay
        // valid JSON.
        const Interval w = Wilson(s.human.matchesWon, s.matches);
        j += std::string(i ? "," : "") + "\n    {\"human\": " + levelJson(s.humanLevel) +
             ", \"cpu\": " + levelJson(s.cpuLevel) + ", \"matches\": " + std::to_string(s.matches) +
             format(", \"humanWinRate\": %.4f, \"wilson95\": [%.4f, %.4f]",
                    ratio(s.human.matchesWon, static_cast<double>(s.matches)), w.low, w.high) +
             ", \"deals\": " + std::to_string(s.deals) +
             ", \"drawnDeals\": " + std::to_string(s.drawnDeals) +
             ", \"turns\": " + std::to_string(s.turns) +
             ", \"frames\": " + std::to_string(s.frames) +
             ",\n     \"humanSide\": " + sideJson(s.human) +
             ",\n     \"cpuSide\": " + sideJson(s.cpu) + "}";
    }
    return j + "\n  ]\n}\n";
}

namespace {

// Whether any pair has the computer at level `cpu`: the Master's column
// shows only when it was played.
bool columnPlayed(const std::vector<PairSummary>& pairs, int cpu) {
    for (const PairSummary& p : pairs)
        if (p.cpuLevel == cpu) return true;
    return false;
}

// Levels 0 to 4 keep their columns even when not played, so a column's place equals its level and
// the Master, if present, comes last. WinRateSvg relies on this for its colours.
std::vector<int> columnsOf(const std::vector<PairSummary>& pairs) {
    std::vector<int> columns;
    for (int c : kColumns)
        if (c != human_driver::kMasterLevel || columnPlayed(pairs, c)) columns.push_back(c);
    return columns;
}

std::string columnName(int level) {
    return level == human_driver::kMasterLevel ? "Master" : std::to_string(level);
}

}  // namespace

std::string WinRateTable(const std::vector<PairSummary>& pairs) {
    const std::vector<int> columns = columnsOf(pairs);
    std::string t =
        "human's match win rate (95 % Wilson interval); rows: human level, columns: "
        "computer level\n";
    t += "human \\ cpu ";
    // Each column is 22 characters wide: the bar, a space and 20 more. A filled cell such as "|
    // 0.500 (0.237-0.763) " has the same width, and so has the blank one; change them together.
    for (int c : columns)
        t += "| " + columnName(c) + std::string(20 - columnName(c).size(), ' ');
    t += "\n";
    // A level with no pairing in any column gets no row.
    for (int hl : kRows) {
        bool any = false;
        std::string row = hl < 0 ? "simple" : columnName(hl);
        row.append(12 - row.size(), ' ');
        for (int c : columns) {
            const PairSummary* p = find(pairs, hl, c);
            if (!p) {
                row += "| " + std::string(20, ' ');
                continue;
            }
            any = true;
            const Interval w = Wilson(p->human.matchesWon, p->matches);
            row +=
                format("| %.3f (%.3f-%.3f) ",
                       ratio(p->human.matchesWon, static_cast<double>(p->matches)), w.low, w.high);
        }
        if (any) t += row + "\n";
    }
    return t;
}

// One group of bars per human level, one bar per computer level, each with
// its interval drawn as a whisker.
std::string WinRateSvg(const std::vector<PairSummary>& pairs) {
    // One colour per column by its place; columnsOf gives at most six.
    const char* colours[] = {"#4c9a2a", "#2a7ab0", "#d9a400", "#d35400", "#8e2c9a", "#222222"};
    const std::vector<int> columns = columnsOf(pairs);
    const int left = 60, top = 40, plotH = 300, barW = 22;
    // Each bar takes 26 with its gap, and 20 more separate the groups: five columns make 150, six
    // make 176.
    const int groupW = static_cast<int>(columns.size()) * (barW + 4) + 20;
    // The groups are counted ahead because the width and the legend's place depend on them. The
    // test must agree with the drawing loop below, which skips the same rows.
    int groups = 0;
    for (int hl : kRows)
        for (int c : columns)
            if (find(pairs, hl, c)) {
                ++groups;
                break;
            }
    // The extra 170 is for the legend on the right, the 70 for the names under the bars. Two
    // groups of five columns give 60 + 300 + 170 = 530 by 410.
    const int width = left + groups * groupW + 170, height = top + plotH + 70;
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                    "\" height=\"" + std::to_string(height) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += "<text x=\"" + std::to_string(left) +
         "\" y=\"20\" font-size=\"14\">Human side's match win rate against each computer level "
         "(95 % Wilson interval)</text>\n";
    for (int k = 0; k <= 4; ++k) {
        // SVG counts y downwards, so a higher rate has a smaller y: the line for 0.25 lies at 340
        // - 75 = 265.
        const int y = top + plotH - plotH * k / 4;
        s += "<line x1=\"" + std::to_string(left) + "\" x2=\"" +
             std::to_string(left + groups * groupW) + "\" y1=\"" + std::to_string(y) + "\" y2=\"" +
             std::to_string(y) + "\" stroke=\"#ddd\"/>\n";
        s += "<text x=\"" + std::to_string(left - 8) + "\" y=\"" + std::to_string(y + 4) +
             "\" text-anchor=\"end\">" + format("%.2f", k / 4.0) + "</text>\n";
    }
    // Counts the groups drawn, not the rows tried, so a level without matches leaves no hole.
    int g = 0;
    for (int hl : kRows) {
        bool any = false;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const PairSummary* p = find(pairs, hl, columns[k]);
            if (!p) continue;
            any = true;
            const double rate = ratio(p->human.matchesWon, static_cast<double>(p->matches));
            const Interval w = Wilson(p->human.matchesWon, p->matches);
            // The place comes from the column and not from the bars drawn so far, so a missing
            // pairing leaves its slot empty. The third bar of the second group, with five columns,
            // starts at 60 + 150 + 10 + 52 = 272.
            const int x = left + g * groupW + 10 + static_cast<int>(k) * (barW + 4);
            // Rounded to the nearest pixel: 0.333 gives 99.9, so 100 above the base line at 340,
            // which is 240.
            auto yOf = [&](double v) { return top + plotH - static_cast<int>(v * plotH + 0.5); };
            s += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(yOf(rate)) +
                 "\" width=\"" + std::to_string(barW) + "\" height=\"" +
                 std::to_string(top + plotH - yOf(rate)) + "\" fill=\"" + colours[k] +
                 "\"><title>" + format("%.3f (%.3f to %.3f)", rate, w.low, w.high) +
                 "</title></rect>\n";
            // The whisker is drawn after its bar, since SVG paints later shapes on top and the bar
            // would cover its lower half.
            const int mid = x + barW / 2;
            s += "<line x1=\"" + std::to_string(mid) + "\" x2=\"" + std::to_string(mid) +
                 "\" y1=\"" + std::to_string(yOf(w.low)) + "\" y2=\"" +
                 std::to_string(yOf(w.high)) + "\" stroke=\"black\"/>\n";
        }
        // Leaves before `g` is raised, so the next level takes this place.
        if (!any) continue;
        s += "<text x=\"" + std::to_string(left + g * groupW + groupW / 2) + "\" y=\"" +
             std::to_string(top + plotH + 18) + "\" text-anchor=\"middle\">human " + LevelName(hl) +
             "</text>\n";
        ++g;
    }
    // The legend starts 20 to the right of the last group.
    const int lx = left + groups * groupW + 20;
    s += "<text x=\"" + std::to_string(lx) + "\" y=\"" + std::to_string(top) +
         "\">computer level</text>\n";
    // Lists every column, also one without a bar, with the same index into `colours` as the bars.
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const int y = top + 14 + 20 * static_cast<int>(k);
        s += "<rect x=\"" + std::to_string(lx) + "\" y=\"" + std::to_string(y) +
             "\" width=\"12\" height=\"12\" fill=\"" + colours[k] + "\"/>\n";
        s += "<text x=\"" + std::to_string(lx + 18) + "\" y=\"" + std::to_string(y + 11) + "\">" +
             LevelName(columns[k]) + "</text>\n";
    }
    return s + "</svg>\n";
}

}  // namespace sim
