// velantra-duel: the Master opponent against the five levels and the plain
// human strategy, over whole matches in both seats, with the win rate's 95 %
// Wilson interval and the Master decision times.
//
//   velantra-duel --blind N      (the blindness check over N positions)
//   velantra-duel [--me SEAT] [--against LIST] [--matches N] [--seed S] [--jobs N]
//                 [--worlds N] [--feed X] [--keep X] ... (--help lists the knobs)
//                 [--filter N] (follows the deal's history with a particle filter
//                 of N hands, for measuring what it tells of the other hand;
//                 with --filter-plays 1 the Master's discards weigh its hands)
//
// LIST is a comma-separated list of "simple" and levels 0 to 4 (default all);
// SEAT the side measured, "master" unless given (a level, for comparison).
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ai/card_set.h"
#include "tools/duel.h"

namespace {

// Plays matches between the measured seat and each listed opponent on worker threads, merges the
// tallies under a lock and prints a block of rates per opponent, then the decision times of the
// whole run. main reads the options from left to right, so --blind, which runs at once and exits,
// sees just the tuning options before it. Each match is seeded from the run's seed, the opponent's
// place in the list and the match number, whichever worker plays it. FeedSeparation is filled
// under the merge lock of its opponent, while KnockCalibration spans all opponents, is called from
// inside running matches and so has its own lock.
struct Options {
    std::vector<duel::Seat> against;
    duel::Seat me{duel::Kind::Master, 4};
    int matches = 2000;
    std::uint64_t seed = 1;
    int jobs = 6;
    MasterTuning tuning;
    bool knockCalibration = false;
    int filterParticles = 0;  // the history filter, for measuring (0: off)
    float filterMismatch = 0.1f;
    bool filterPlays = false;
};

// How well the Master's worlds and the history filter tell the Master's cards
// that meld in the other hand from the rest: the area under the ROC curve of
// each one's predicted feed rate, and how often the filter's model of the
// other side's play matched it.
class FeedSeparation {
  public:
    // Takes no lock itself: main calls it while holding the merge lock, and calls Print after the
    // workers have been joined.
    void Add(const duel::MatchTally& t) {
        for (std::size_t m = 0; m < 2; ++m)
            for (std::size_t melds = 0; melds < 2; ++melds)
                for (std::size_t b = 0; b < 101; ++b)
                    cards_[m][melds][b] += t.feedRateCards[m][melds][b];
        throws_ += t.modelThrows;
        throwsMatched_ += t.modelThrowsMatched;
        offers_ += t.modelOffers;
        offersMatched_ += t.modelOffersMatched;
    }
    void Print() const {
        // Without recorded throws there is no filter to judge, and returning here leaves out the
        // ROC line of the worlds as well, even if their counts are filled.
        if (throws_ == 0) return;
        std::printf("%-10s the filter's model matched %ld of %ld throws, %ld of %ld offers\n", "",
                    throwsMatched_, throws_, offersMatched_, offers_);
        static const char* const kNames[] = {"the worlds", "the filter"};
        for (std::size_t m = 0; m < 2; ++m) {
            double melding = 0, others = 0, below = 0, pairsBelow = 0;
            double meldingRate = 0, othersRate = 0;
            for (std::size_t b = 0; b < 101; ++b) {
                const double yes = static_cast<double>(cards_[m][1][b]);
                const double no = static_cast<double>(cards_[m][0][b]);
                // Counts the pairs of one melding and one other card in which the melding card got
                // the higher rate, a tie within a bin as half. below must not yet hold this bin,
                // so it grows after this line. If bin 0 has no = 2, yes = 0 and bin 1 has no = 1,
                // yes = 3, the sum is 3 * (2 + 0.5) = 7.5 of 9 pairs, an area of 0.833.
                pairsBelow += yes * (below + 0.5 * no);
                below += no;
                melding += yes;
                others += no;
                // The bin number is the predicted rate in percent, so a card in bin 37 adds 0.37;
                // the division by the card count when printing turns the sum into a mean.
                meldingRate += 0.01 * static_cast<double>(b) * yes;
                othersRate += 0.01 * static_cast<double>(b) * no;
            }
            // The area divides by melding * others and has no value when either kind of card is
            // absent.
            if (melding == 0 || others == 0) continue;
            std::printf(
                "%-10s %s: ROC area %.3f, predicted %.1f%% for the melding cards, "
                "%.1f%% for the others\n",
                "", kNames[m], pairsBelow / (melding * others), 100 * meldingRate / melding,
                100 * othersRate / others);
        }
    }

  private:
    // Indexed by predictor (0 the worlds, 1 the filter), by whether the card melds in the other
    // hand (1) or not (0), and by predicted rate in whole percent, 0 to 100.
    std::array<std::array<std::array<long, 101>, 2>, 2> cards_{};
    long throws_ = 0, throwsMatched_ = 0, offers_ = 0, offersMatched_ = 0;
};

// How well the worlds foresee an undercut: at every position where the Master
// may knock, the share of worlds (grown by 0 to 8 draws) in which the knock
// would be undercut, against whether the real hand would undercut it.
class KnockCalibration {
  public:
    // Several workers may call this at once. The work before the lock touches just the caller's
    // own player and table state; the probe and the shared sums come after it, so calls wait for
    // one another from there on.
    void Add(CpuPlayer& cpu, const duel::TableState& state) {
        // With eleven cards one is still to be laid down, and the undercut test below needs to
        // know which; closing questions with another hand size are not counted.
        if (!cpu.CanClose() || cpu.playerHandAux.size() != 11) return;
        const cardset::CardSet hand = cardset::SetOf(cpu.playerHandAux);
        int laid = -1;
        // Besides the deadwood left, this reports the card laid down in laid. The melds below are
        // built without that card, so that they match the hand as it would be shown.
        const int own = cardset::DeadwoodAfterDiscard(hand, &laid);
        if (own == 0) return;  // gin always closes
        const cardset::CardSet other = cardset::SetOf(*state.otherHand);
        const cardset::Melds melds = cardset::ArrangementOf(hand & ~cardset::Bit(laid));
        // A tie goes to the other side, hence <=. That side may lay off on these melds first:
        // against an own count of 6, a hand of 9 that lays off a 3 comes down to 6 and undercuts.
        const bool undercut = cardset::DeadwoodAfterLayOffs(other, melds) <= own;
        // The view carries the own hand, the pile, the taken cards and the scores, but not the
        // other hand; that one serves here for the true outcome alone.
        const MasterView view{cpu.playerHandAux, *state.pile, cpu.opponentTakenCards,
                              cpu.totalPoints, state.otherPoints};
        std::lock_guard<std::mutex> hold(lock_);
        positions_ += 1;
        undercuts_ += undercut;
        // Taken before any lay-offs, unlike the deadwood in the undercut test above.
        trueDeadwood_ += cardset::Deadwood(other);
        for (std::size_t g = 0; g < kGrowths.size(); ++g) {
            float deadwood = 0;
            const float share =
                duel::MasterProbe::UndercutShare(cpu.masterAI, view, kGrowths[g], &deadwood);
            // A share of 1 would give index 10, past the ten entries, so everything from 0.9 up
            // goes into the last bin. Below that the first decimal picks the bin: 0.37 lands in
            // bin 3.
            const std::size_t bin = share >= 0.9f ? 9 : static_cast<std::size_t>(share * 10);
            rows_[g].asked[bin] += 1;
            rows_[g].undercut[bin] += undercut;
            // undercut counts as 1 or 0 here, so a share of 0.3 adds 0.09 when no undercut follows
            // and 0.49 when one does. Lower is better, and a constant guess of 0.5 would average
            // 0.25.
            rows_[g].brier += (share - undercut) * (share - undercut);
            rows_[g].deadwood += deadwood;
        }
    }
    // Reads the sums without the lock, so it may run only after all workers are joined, as main
    // does.
    void Print() const {
        // Also the case when --knock-calibration is off: nothing was added, nothing is printed,
        // and the divisions below never see a zero.
        if (positions_ == 0) return;
        std::printf(
            "knock calibration: %.0f positions that may knock, %.1f%% would be undercut, "
            "the other hand's mean deadwood %.1f\n",
            positions_, 100 * undercuts_ / positions_, trueDeadwood_ / positions_);
        std::printf(
            "  (per growth: Brier score, the worlds' mean deadwood, then per tenth of "
            "predicted share: positions/undercut rate)\n");
        for (std::size_t g = 0; g < kGrowths.size(); ++g) {
            const Row& r = rows_[g];
            std::printf("  growth %d: Brier %.4f, deadwood %.1f |", kGrowths[g],
                        r.brier / positions_, r.deadwood / positions_);
            // Empty bins are skipped, which also avoids a division by zero. An entry 0.3:40/25%
            // means that 40 positions had a predicted share from 0.3 to below 0.4, and a quarter
            // of them would really be undercut.
            for (std::size_t b = 0; b < 10; ++b)
                if (r.asked[b] > 0)
                    std::printf(" %.1f:%.0f/%.0f%%", 0.1 * static_cast<double>(b), r.asked[b],
                                100 * r.undercut[b] / r.asked[b]);
            std::printf("\n");
        }
    }

  private:
    // rows_ takes its length from this list and uses the same index, so adding a growth here adds
    // its row to the sums and to the printout.
    static constexpr std::array<int, 5> kGrowths = {0, 1, 2, 4, 8};
    // Holds sums, not means. Every counted position adds to each row once, which is why Print can
    // divide brier and deadwood by positions_.
    struct Row {
        double asked[10] = {};
        double undercut[10] = {};
        double brier = 0;
        double deadwood = 0;
    };
    std::mutex lock_;
    std::array<Row, kGrowths.size()> rows_{};
    // The counts are doubles so that the divisions in Print keep their fractions.
    double positions_ = 0;
    double undercuts_ = 0;
    double trueDeadwood_ = 0;
};

// The strategy's knobs, each an option "--name" with a value.
template <typename T>
struct Knob {
    const char* name;
    // A pointer to member: it names a field without a tuning object at hand, and SetFrom applies
    // it to the tuning it is given.
    T MasterTuning::*field;
};

// There is one table per value type because the member pointer's type includes the field's type. A
// new row is enough to make an option parse and appear in the usage text, unless main already
// handles that name before it reaches SetKnob.
constexpr Knob<float> kFloatKnobs[] = {
    {"feed", &MasterTuning::feedPenalty},
    {"keep", &MasterTuning::keptDeadwoodWeight},
    {"match-bonus", &MasterTuning::matchBonus},
    {"pass-evidence", &MasterTuning::passEvidence},
    {"recent-evidence", &MasterTuning::recentEvidence},
    {"taken-meld", &MasterTuning::takenMeldShare},
    {"stock-weighting", &MasterTuning::stockWeighting},
    {"feed-knock", &MasterTuning::feedKnockCost},
};
// The values arrive as doubles and lose their fraction in the cast, so 2.9 sets 2.
constexpr Knob<int> kIntKnobs[] = {
    {"candidates", &MasterTuning::playoutCandidates},
    {"playouts", &MasterTuning::playoutWorlds},
    {"pass-attempts", &MasterTuning::passAttempts},
    {"recent-depth", &MasterTuning::recentDepth},
    {"growth", &MasterTuning::maxGrowth},
    {"close-growth", &MasterTuning::closeGrowth},
};
constexpr Knob<bool> kBoolKnobs[] = {
    {"take-by-worlds", &MasterTuning::weighTakeByWorlds},
    {"learned-knock", &MasterTuning::learnedKnock},
};

// Sets the knob of `knobs` that `option` names to `x` (a bool: nonzero);
// false when it names none of them.
template <typename T, std::size_t N>
bool SetFrom(const Knob<T> (&knobs)[N], const std::string& option, double x, MasterTuning& tuning) {
    for (const Knob<T>& k : knobs) {
        // The tables hold bare names, which Usage prints with its own dashes, so the dashes are
        // added here for the comparison.
        if (option != std::string("--") + k.name) continue;
        tuning.*k.field = static_cast<T>(x);
        return true;
    }
    return false;
}

bool SetKnob(const std::string& option, double x, MasterTuning& tuning) {
    // The || stops at the first table that knows the option, so one field at most is set. False
    // means that no table has the name.
    return SetFrom(kFloatKnobs, option, x, tuning) || SetFrom(kIntKnobs, option, x, tuning) ||
           SetFrom(kBoolKnobs, option, x, tuning);
}

void Usage(std::FILE* out) {
    std::fputs(
        "usage: velantra-duel [--blind N] [--me master|simple|0-4] [--against simple,0,1,2,3,4]\n"
        "                     [--matches N] [--seed S] [--jobs N] [--oracle 0|1] [--worlds N]\n"
        "                     [--knock-calibration 0|1] [--filter N] [--filter-mismatch X]\n"
        "                     [--filter-plays 0|1] [--evaluation weighed|learned]\n"
        "                     and the strategy's knobs:",
        out);
    // The knobs five to a line, from the tables.
    int listed = 0;
    // listed runs on across the three tables, so a line breaks before the first, sixth and
    // eleventh knob and so on, wherever one table ends and the next begins.
    const auto list = [&](const char* name, const char* value) {
        if (listed++ % 5 == 0) std::fputs("\n                    ", out);
        std::fprintf(out, " [--%s %s]", name, value);
    };
    for (const auto& k : kFloatKnobs)
        list(k.name, "X");
    for (const auto& k : kIntKnobs)
        list(k.name, "N");
    for (const auto& k : kBoolKnobs)
        list(k.name, "0|1");
    std::fputc('\n', out);
}

// Accepts the text only if strtod used at least one character and stopped at the very end: "12"
// and "1e3" pass, "12x" and an empty string do not. value is written in either case, so look at
// the result first.
bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// Returns the exit status for bad usage, so that main can write return Fail(...). Status 1 is kept
// for a blindness check that did not hold.
int Fail(const std::string& what) {
    std::fprintf(stderr, "velantra-duel: %s\n", what.c_str());
    return 2;
}

// The same three inputs give the same seed, so a run can be repeated with --seed. opponent is the
// place in the --against list, not the level, so moving an opponent within the list changes its
// seeds. The tuning is no input: runs that differ only in their knobs start each match from the
// same seed and can be compared.
std::uint64_t MatchSeed(std::uint64_t seed, int opponent, int match) {
    std::uint64_t x = seed * 0x9e3779b97f4a7c15ull +
                      static_cast<std::uint64_t>(opponent) * 1000003u +
                      static_cast<std::uint64_t>(match);
    // A multiplication carries changes only towards the higher bits; the shifts bring them back
    // down, so that match numbers that differ by one still give seeds that differ throughout.
    // Unsigned overflow wraps and is wanted here.
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    return x ^ (x >> 27);
}

// Unlike the plain rate plus or minus an error, this interval keeps a width when all matches are
// won or lost: 60 wins of 100 give about 0.502 to 0.691, and 0 of 100 give 0 to 0.037. n must be
// at least 1, which main ensures by refusing a smaller --matches.
void Wilson(int wins, int n, double& low, double& high) {
    const double z = 1.96;
    const double p = n ? static_cast<double>(wins) / n : 0.0;
    const double d = 1 + z * z / n;
    const double centre = (p + z * z / (2.0 * n)) / d;
    // The leading 4.0 makes the whole product a double; n * n as int would overflow at 50000
    // matches.
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / d;
    low = centre - half;
    high = centre + half;
}

// Takes the element of rank q * (size - 1), rounded down: of 200 times, q = 0.95 picks index 189,
// and q = 1 the largest. nth_element reorders the caller's vector instead of sorting it fully;
// later calls are not harmed, as they go by rank and not by position. An empty vector gives 0.
double Percentile(std::vector<double>& v, double q) {
    if (v.empty()) return 0.0;
    const std::size_t k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            Usage(stdout);
            return 0;
        }
        // Every option except --help takes a value, the switches included, so arguments are used
        // up in pairs from here on.
        if (i + 1 >= argc) return Fail("option " + a + " needs a value");
        const char* v = argv[++i];
        double x = 0;
        if (a == "--against") {
            std::stringstream list(v);
            for (std::string item; std::getline(list, item, ',');) {
                duel::Seat seat;
                // ParseSeat also knows the Master, which --me needs, so it is turned away here by
                // its kind.
                if (!duel::ParseSeat(item, seat) || seat.kind == duel::Kind::Master)
                    return Fail("--against: not an opponent: " + item);
                // A repeated --against adds to the list, and an opponent named twice is played
                // twice, with different seeds for each place.
                o.against.push_back(seat);
            }
            continue;
        }
        if (a == "--blind") {
            // The blindness check alone: as dealt, then with a planted leak.
            const int n = std::atoi(v);
            // atoi gives 0 for text without a number, so this also refuses words.
            if (n < 1) return Fail(std::string("--blind: not a count: ") + v);
            // The options before it set the Master's tuning.
            const duel::BlindnessResult r = duel::CheckBlindness(n, 1, o.tuning);
            // Shows that the check can notice a leak at all: with the other hand visible, some
            // answers have to change. The flag is global, so it is set just around this one call.
            duel::plantLeak = true;
            const duel::BlindnessResult leak = duel::CheckBlindness(n, 1, o.tuning);
            duel::plantLeak = false;
            std::printf(
                "blindness: %d positions (take %d, throw %d, close %d; %d with pile cards "
                "held by the other side): %d answers changed\n",
                r.positions, r.asked[0], r.asked[1], r.asked[2], r.withTaken, r.changed);
            std::printf("planted leak: %d positions: %d answers changed\n", leak.positions,
                        leak.changed);
            // Success needs both halves: a check that finds no change even with the leak planted
            // proves nothing and ends with status 1.
            return r.changed == 0 && leak.changed > 0 ? 0 : 1;
        }
        if (a == "--oracle") {
            // For measuring only: the Master is shown the other hand, as by the
            // blindness check's planted leak; the gain bounds what a sharper
            // model of that hand could win.
            // A value above 1 is a mask of the questions it reaches, plus 1
            // (bits: take, throw, close).
            duel::plantLeak = std::atoi(v) != 0;
            // For example 2 gives mask 1, the take alone; 6 gives mask 5, take and close; 8 gives
            // mask 7, all three. With 0 or 1 the mask stays as it was.
            if (std::atoi(v) > 1) duel::leakQuestions = static_cast<unsigned>(std::atoi(v) - 1);
            continue;
        }
        if (a == "--knock-calibration") {
            o.knockCalibration = std::atoi(v) != 0;
            continue;
        }
        if (a == "--evaluation") {
            // The discard's and the knock's evaluation, to measure both on the same deals.
            const std::string e = v;
            if (e != "weighed" && e != "learned")
                return Fail("--evaluation: not weighed or learned: " + e);
            o.tuning.evaluation =
                e == "learned" ? MasterEvaluation::kLearned : MasterEvaluation::kWeighed;
            continue;
        }
        if (a == "--me") {
            if (!duel::ParseSeat(v, o.me)) return Fail(std::string("--me: not a seat: ") + v);
            continue;
        }
        if (!ParseNumber(v, x)) return Fail("option " + a + ": not a number: " + v);
        // The ranges are part of the conditions, so a known option with a value out of range, such
        // as --jobs 0, falls through to SetKnob, is not found there and ends in the same error as
        // an unknown option.
        if (a == "--matches" && x >= 1)
            o.matches = static_cast<int>(x);
        else if (a == "--seed")
            o.seed = static_cast<std::uint64_t>(x);
        else if (a == "--jobs" && x >= 1)
            o.jobs = static_cast<int>(x);
        else if (a == "--worlds" && x >= 1 && x <= 128)
            o.tuning.worlds = static_cast<int>(x);
        else if (a == "--filter" && x >= 0 && x <= 1e6)
            o.filterParticles = static_cast<int>(x);
        else if (a == "--filter-plays")
            o.filterPlays = x != 0;
        else if (a == "--filter-mismatch" && x >= 0 && x <= 1)
            o.filterMismatch = static_cast<float>(x);
        else if (!SetKnob(a, x, o.tuning))
            return Fail("bad option or value: " + a + " " + v);
    }
    // Filled in after all options are read, so that a given --against replaces the default list
    // instead of extending it.
    if (o.against.empty())
        for (const char* name : {"simple", "0", "1", "2", "3", "4"}) {
            duel::Seat seat;
            duel::ParseSeat(name, seat);
            o.against.push_back(seat);
        }

    // Collects the times over all opponents. Opponents are played one after another, so the lock
    // made anew for each of them is enough to guard it.
    std::vector<double> allTimes;
    KnockCalibration calibration;
    std::printf("%-10s %7s %7s %7s  %-16s %7s %7s %6s\n", "opponent", "matches", "won", "rate",
                "95% interval", "deals", "undercut", "gins");
    for (std::size_t opp = 0; opp < o.against.size(); ++opp) {
        // Workers draw match numbers from this counter instead of getting fixed shares, so none
        // sits idle while matches remain.
        std::atomic<int> next{0};
        std::mutex lock;
        // These sums belong to one opponent and change only under lock. In the pairs that count by
        // side, index 0 is the measured side and 1 the opponent.
        int won = 0, dealsWon = 0, dealsLost = 0, undercutAgainst = 0, gins = 0;
        int theirGins = 0, takes[2] = {0, 0}, points[2] = {0, 0};
        int knocks[2] = {0, 0}, undercuts[2] = {0, 0}, drawn = 0, throws = 0, fed = 0;
        double fedByAverage = 0, predicted[2] = {0, 0};
        int predictedCards[2] = {0, 0};
        int closesOnTake[2] = {0, 0}, closesOnLooseTake[2] = {0, 0};
        FeedSeparation separation;
        std::vector<std::thread> workers;
        for (int j = 0; j < o.jobs; ++j) {
            // opp is copied and everything else is captured by reference; the join below comes
            // before any of these locals go out of scope.
            workers.emplace_back([&, opp] {
                std::vector<double> times;
                for (int m; (m = next++) < o.matches;) {
                    // A fresh table for every match: what a computer player
                    // remembers from one match (the triangles it has found)
                    // must not carry into another, or a match would depend on
                    // which worker played which matches before it.
                    duel::Table table;
                    table.SetSeats(o.me, o.against[opp]);
                    table.SetMasterTuning(o.tuning);
                    table.timeDecisions = true;
                    table.filterParticles = o.filterParticles;
                    table.filterMismatch = o.filterMismatch;
                    table.filterPlays = o.filterPlays;
                    // The hook runs on the worker's thread in the middle of a match, before the
                    // merge lock is taken.
                    if (o.knockCalibration)
                        table.onMasterQuestion = [&](CpuPlayer& cpu, duel::Question q,
                                                     const duel::TableState& state) {
                            if (q == duel::Question::Close) calibration.Add(cpu, state);
                        };
                    table.Seed(MatchSeed(o.seed, static_cast<int>(opp), m));
                    // The argument alternates between 0 and 1 with the match number, which splits
                    // the matches evenly between the seats; an odd --matches gives 0 one more.
                    const duel::MatchTally t = table.PlayMatch(m % 2);
                    times.insert(times.end(), table.decisionSeconds.begin(),
                                 table.decisionSeconds.end());
                    // Held only for the adding, after the match is over, so matches themselves run
                    // in parallel.
                    std::lock_guard<std::mutex> guard(lock);
                    won += t.winner == 0;
                    dealsWon += t.dealsWon[0];
                    dealsLost += t.dealsWon[1];
                    undercutAgainst += t.undercuts[1];
                    gins += t.gins[0];
                    theirGins += t.gins[1];
                    for (int k = 0; k < 2; ++k) {
                        takes[k] += t.pileTakes[k];
                        points[k] += t.dealPoints[k];
                        knocks[k] += t.knocks[k];
                        undercuts[k] += t.undercuts[k];
                        closesOnTake[k] += t.closesOnTake[k];
                        closesOnLooseTake[k] += t.closesOnLooseTake[k];
                    }
                    drawn += t.drawn;
                    separation.Add(t);
                    throws += t.throws[0];
                    fed += t.fedThrows[0];
                    fedByAverage += t.fedByAverageCard[0];
                    // Here k is not a side, as it is in the loop above, but tells whether the card
                    // melds in the other hand: 1 if it does.
                    for (int k = 0; k < 2; ++k) {
                        predicted[k] += t.predictedFeeding[k];
                        predictedCards[k] += t.predictedCards[k];
                    }
                }
                // The times are merged once per worker. The guard inside the loop is gone by now,
                // so taking the same mutex again does not deadlock.
                std::lock_guard<std::mutex> guard(lock);
                allTimes.insert(allTimes.end(), times.begin(), times.end());
            });
        }
        for (auto& w : workers)
            w.join();
        double low = 0, high = 0;
        Wilson(won, o.matches, low, high);
        std::printf("%-10s %7d %7d %6.1f%%  [%5.1f%%, %5.1f%%] %3d:%-4d %7d %6d\n",
                    o.against[opp].Name().c_str(), o.matches, won, 100.0 * won / o.matches,
                    100 * low, 100 * high, dealsWon, dealsLost, undercutAgainst, gins);
        // A side that won no deal shows 0.0 points instead of dividing by zero.
        std::printf("%-10s gins %d:%d, pile cards kept %d:%d, points per deal won %.1f:%.1f\n", "",
                    gins, theirGins, takes[0], takes[1],
                    dealsWon ? static_cast<double>(points[0]) / dealsWon : 0.0,
                    dealsLost ? static_cast<double>(points[1]) / dealsLost : 0.0);
        std::printf("%-10s knocks won %d:%d, undercuts scored %d:%d, drawn deals %d\n", "",
                    knocks[0], knocks[1], undercuts[0], undercuts[1], drawn);
        // Both figures divide by the same number of throws, so they compare directly: below the
        // average card's rate means that the discards were chosen well.
        std::printf(
            "%-10s thrown cards that meld in the other hand %.1f%% (an average card %.1f%%)\n", "",
            throws ? 100.0 * fed / throws : 0.0, throws ? 100.0 * fedByAverage / throws : 0.0);
        std::printf(
            "%-10s predicted feed rate of its cards that meld there %.1f%%, of the others %.1f%%\n",
            "", predictedCards[1] ? 100.0 * predicted[1] / predictedCards[1] : 0.0,
            predictedCards[0] ? 100.0 * predicted[0] / predictedCards[0] : 0.0);
        std::printf("%-10s closes on the turn of a pile take %d:%d, with no new meld %d:%d\n", "",
                    closesOnTake[0], closesOnTake[1], closesOnLooseTake[0], closesOnLooseTake[1]);
        separation.Print();
        // Shows each opponent's block as soon as it is done, even when the output goes to a file
        // or a pipe, where it would otherwise wait in the buffer.
        std::fflush(stdout);
    }
    calibration.Print();
    const double p50 = Percentile(allTimes, 0.50) * 1000;
    const double p95 = Percentile(allTimes, 0.95) * 1000;
    const double p99 = Percentile(allTimes, 0.99) * 1000;
    const double most = Percentile(allTimes, 1.0) * 1000;
    std::printf("Master decisions: %zu, p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                allTimes.size(), p50, p95, p99, most);
    return 0;
}
