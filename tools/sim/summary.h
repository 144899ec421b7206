#pragma once
// The counts of many matches between one pair of levels, and how they are
// told: a text summary, JSON, and the table of match win rates with their
// 95 % Wilson intervals as text and as an SVG chart.
#include <string>
#include <vector>

#include "tools/sim/match_runner.h"

namespace sim {

struct PairSummary {
    int humanLevel = -1;
    int cpuLevel = 0;
    long matches = 0;
    SideTally human, cpu;  // summed over the matches
    long deals = 0, drawnDeals = 0, turns = 0, frames = 0;

    void add(const MatchResult& r);
};

struct Interval {
    double low = 0, high = 0;
};
// The 95 % Wilson score interval of `wins` in `n`.
Interval Wilson(long wins, long n);

std::string LevelName(int level);  // "simple" for -1
std::string SummaryText(const PairSummary& s);
std::string SummaryJson(const std::vector<PairSummary>& pairs, unsigned long long seed, int speed,
                        bool jokers);
// The table of the human side's match win rates (rows: the human's level,
// columns: the computer's): 5 x 5, and a Master row and column when played.
std::string WinRateTable(const std::vector<PairSummary>& pairs);
std::string WinRateSvg(const std::vector<PairSummary>& pairs);

}  // namespace sim
