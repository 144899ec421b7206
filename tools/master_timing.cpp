// velantra-master-timing: how long the Master opponent takes to decide, on
// whatever runs this program: natively, under node, or in a browser page (the
// browser build compiles it to WebAssembly beside the game, and make web-bench
// runs it in the page). It plays whole matches of the Master against "Very
// Hard" and against the plain strategy, both seats, off the table scene, and
// times every decision the Master makes, one by one.
//
//   velantra-master-timing [--matches N] [--seed S]
//
// Prints one line: the number of decisions and their 50th, 95th and 99th
// percentiles and the longest, in milliseconds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/duel.h"

namespace {

int Fail(const std::string& what) {
    std::fprintf(stderr, "velantra-master-timing: %s\n", what.c_str());
    return 2;
}

bool ReadCount(const char* text, long max, long& out) {
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && !*end && out >= 1 && out <= max;
}

double Percentile(std::vector<double>& v, double q) {
    if (v.empty()) return 0.0;
    const std::size_t k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    long matches = 20, seed = 5;
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--help") {
            std::puts("usage: velantra-master-timing [--matches N] [--seed S]");
            return 0;
        }
        long* field = a == "--matches" ? &matches : a == "--seed" ? &seed : nullptr;
        if (!field) return Fail("unknown option '" + a + "'");
        if (!ReadCount(value, 1000000, *field))
            return Fail(a + " wants a number from 1 to 1000000" +
                        (value ? std::string(", not '") + value + "'" : std::string()));
    }
    duel::Table table;
    table.timeDecisions = true;
    const duel::Seat master{duel::Kind::Master, 4};
    const duel::Seat opponents[] = {{duel::Kind::Level, 4}, {duel::Kind::Simple, 0}};
    for (long m = 0; m < matches; ++m) {
        table.Seed(static_cast<std::uint64_t>(seed) * 1000003u + static_cast<std::uint64_t>(m));
        table.SetSeats(master, opponents[m % 2]);
        table.PlayMatch(static_cast<int>(m / 2 % 2));  // each opponent from both seats
    }
    std::vector<double>& times = table.decisionSeconds;
    const std::size_t count = times.size();
    const double p50 = Percentile(times, 0.50) * 1000, p95 = Percentile(times, 0.95) * 1000,
                 p99 = Percentile(times, 0.99) * 1000, most = Percentile(times, 1.0) * 1000;
    std::printf(
        "master decisions: %zu in %ld matches: p50 %.3f ms, p95 %.3f ms, p99 %.3f ms, max %.3f "
        "ms\n",
        count, matches, p50, p95, p99, most);
    return 0;
}
