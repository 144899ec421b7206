/*
 * Plays matches on worker threads, reduces each recorded discard to running sums and solves for
 * one weight per term. TrainMaster hands match numbers to its workers, PlayMatch returns one
 * match's Sums, and these are merged into a total that grows over all rounds. Fit turns that total
 * into weights, which the next round's matches play with, so rounds must run in order while the
 * matches within one may run in parallel. No discard is kept after its match: the fit and its
 * error both come from the sums alone.
 */
#include "tools/master_train.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "ai/card_set.h"
#include "rules/deal.h"

namespace duel {

namespace {

constexpr int kTerms = master_weights::kTerms;

// The sums of the least squares fit: the terms' products, the terms times the
// outcome, the outcome's square.
struct Sums {
    // Row-major and symmetric, with both halves filled. One record with terms (1, 2) and outcome
    // 10 adds 1, 2, 2, 4 here and 10, 20 to byOutcome.
    std::vector<double> products = std::vector<double>(kTerms * kTerms, 0.0);
    std::vector<double> byOutcome = std::vector<double>(kTerms, 0.0);
    double outcome = 0, squares = 0;
    long records = 0;
    // Counts matches, not records: PlayMatch sets it to 0 or 1, and only the merging Add sums it.
    int won = 0;

    void Add(const master_weights::Table& terms, double y) {
        for (int i = 0; i < kTerms; ++i) {
            const double ti = terms[static_cast<std::size_t>(i)];
            // A zero term would add nothing to its row or to byOutcome, so the whole inner loop
            // can be skipped.
            if (ti == 0.0) continue;
            for (int j = 0; j < kTerms; ++j)
                products[static_cast<std::size_t>(i * kTerms + j)] +=
                    ti * terms[static_cast<std::size_t>(j)];
            byOutcome[static_cast<std::size_t>(i)] += ti * y;
        }
        outcome += y;
        squares += y * y;
        ++records;
    }
    void Add(const Sums& other) {
        for (std::size_t k = 0; k < products.size(); ++k)
            products[k] += other.products[k];
        for (std::size_t k = 0; k < byOutcome.size(); ++k)
            byOutcome[k] += other.byOutcome[k];
        outcome += other.outcome;
        squares += other.squares;
        records += other.records;
        won += other.won;
    }
};

// Gives each match its own number before mixing: round 1, opponent 2, match 5 adds 66 * 1000003 +
// 5 = 66000203 to the scaled seed. Numbers stay distinct while there are at most 64 opponents and
// 1000003 matches for each. The xor-shift and multiply steps then spread neighbouring numbers
// apart.
std::uint64_t MatchSeed(std::uint64_t seed, int round, int opponent, int match) {
    std::uint64_t x = seed * 0x9e3779b97f4a7c15ull +
                      static_cast<std::uint64_t>(round * 64 + opponent) * 1000003u +
                      static_cast<std::uint64_t>(match);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// One match's records: each Master seat's discards, paired with its deal's
// outcome when the deal ends.
Sums PlayMatch(const TrainSettings& settings, const MasterTuning& tuning, int round, int opponent,
               int match) {
    Sums sums;
    Table table;
    table.SetSeats({Kind::Master, 4}, settings.against[static_cast<std::size_t>(opponent)]);
    table.SetMasterTuning(tuning);
    // Terms wait here by seat, because a discard's outcome is known only once its deal has ended.
    std::vector<master_weights::Table> pending[2];
    table.onMasterAnswer = [&](int seat, CpuPlayer& cpu, Question q, const TableState& state,
                               const std::string& answer) {
        if (q != Question::Throw) return;
        int bit = -1;
        for (const Card* card : cpu.playerHandAux)
            if (card->name == answer) bit = cardset::BitOf(card);
        // An answer that names no card in the hand leaves no record.
        if (bit < 0) return;
        const MasterView view{cpu.playerHandAux, *state.pile, cpu.opponentTakenCards,
                              cpu.totalPoints, state.otherPoints};
        // A copy: the seat's own worlds stay as its decision left them.
        MasterAI probe;
        probe.tuning = cpu.masterAI.tuning;
        master_weights::Table terms{};
        MasterProbe::LearnedTerms(probe, view, bit, terms);
        pending[seat].push_back(terms);
    };
    table.onDealEnd = [&](const rules::Deal& deal) {
        for (int seat = 0; seat < 2; ++seat) {
            // A deal that ends unscored keeps y at 0, and its discards still count as records. In
            // a scored one the seats get opposite values: 25 points to seat 0 is 25 for it and -25
            // for seat 1, before any match bonus.
            double y = 0;
            if (deal.phase() == rules::Phase::kScored) {
                const int points = deal.score().points;
                y = deal.scorer() == seat ? points : -points;
                const int winner = deal.match().Winner();
                if (winner >= 0) y += winner == seat ? tuning.matchBonus : -tuning.matchBonus;
            }
            for (const master_weights::Table& terms : pending[seat])
                sums.Add(terms, y);
            // Without this the next deal's outcome would be added to these discards as well.
            pending[seat].clear();
        }
    };
    table.Seed(MatchSeed(settings.seed, round, opponent, match));
    sums.won = table.PlayMatch(match % 2).winner == 0;
    return sums;
}

// Least squares with a ridge, by Gaussian elimination with partial pivoting.
master_weights::Table Fit(const Sums& sums, double ridge) {
    const int n = kTerms;
    // Each row holds the n coefficients and, in column n, the right-hand side.
    std::vector<double> a(static_cast<std::size_t>(n * (n + 1)));
    const auto at = [&](int r, int c) -> double& {
        return a[static_cast<std::size_t>(r * (n + 1) + c)];
    };
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            at(r, c) = sums.products[static_cast<std::size_t>(r * n + c)];
        at(r, n) = sums.byOutcome[static_cast<std::size_t>(r)];
        // The products grow with the number of records, so the ridge is scaled by it to keep its
        // pull the same: 1e-4 over 50000 records adds 5. The tiny constant gives a term that was
        // never nonzero a usable pivot, and its weight comes out 0.
        if (r > 0) at(r, r) += ridge * static_cast<double>(sums.records) + 1e-9;
    }
    at(0, 0) += 1e-9;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::fabs(at(r, col)) > std::fabs(at(pivot, col))) pivot = r;
        for (int c = 0; c <= n; ++c)
            std::swap(at(col, c), at(pivot, c));
        const double p = at(col, col);
        if (p == 0.0) continue;
        // Clears the column above the pivot as well as below it, so no back substitution is needed
        // and each weight is one division at the end.
        for (int r = 0; r < n; ++r) {
            if (r == col) continue;
            const double f = at(r, col) / p;
            if (f == 0.0) continue;
            for (int c = col; c <= n; ++c)
                at(r, c) -= f * at(col, c);
        }
    }
    master_weights::Table w{};
    for (int r = 0; r < n; ++r)
        w[static_cast<std::size_t>(r)] =
            at(r, r) != 0.0 ? static_cast<float>(at(r, n) / at(r, r)) : 0.0f;
    return w;
}

// The mean squared error of `w` on the records, from the sums alone.
double MeanSquaredError(const Sums& sums, const master_weights::Table& w) {
    if (sums.records == 0) return 0;
    // Expands the sum of (y - w·x)² into squares - 2 w·byOutcome + w·products·w. With terms (1,
    // 2), outcome 10 and weights (2, 3) that is 100 - 160 + 64 = 4, the square of 10 - 8.
    double e = sums.squares;
    for (int i = 0; i < kTerms; ++i) {
        const double wi = w[static_cast<std::size_t>(i)];
        e -= 2 * wi * sums.byOutcome[static_cast<std::size_t>(i)];
        for (int j = 0; j < kTerms; ++j)
            e += wi * w[static_cast<std::size_t>(j)] *
                 sums.products[static_cast<std::size_t>(i * kTerms + j)];
    }
    return e / static_cast<double>(sums.records);
}

}  // namespace

TrainResult TrainMaster(const TrainSettings& settings, std::FILE* log) {
    TrainResult result;
    // Never reset between rounds, so each fit also covers the earlier rounds' records.
    Sums all;
    MasterTuning tuning = settings.tuning;
    const int opponents = static_cast<int>(settings.against.size());
    const int jobs = settings.jobs > 0 ? settings.jobs : 1;
    for (int round = 0; round < settings.rounds; ++round) {
        tuning.evaluation = round == 0 ? MasterEvaluation::kWeighed : MasterEvaluation::kLearned;
        if (round > 0) tuning.learnedWeights = result.weights;
        for (int opponent = 0; opponent < opponents; ++opponent) {
            // Each match's sums kept apart, then added in the matches' order.
            std::vector<Sums> perMatch(static_cast<std::size_t>(settings.matches));
            // Each increment hands one match number to one worker, which writes only that slot of
            // perMatch, so the results need no lock.
            std::atomic<int> next{0};
            std::vector<std::thread> workers;
            for (int j = 0; j < jobs; ++j)
                workers.emplace_back([&] {
                    for (int m; (m = next++) < settings.matches;)
                        perMatch[static_cast<std::size_t>(m)] =
                            PlayMatch(settings, tuning, round, opponent, m);
                });
            // All workers must have finished before perMatch is read, and before the locals they
            // hold by reference go away.
            for (std::thread& w : workers)
                w.join();
            Sums sums;
            // Floating-point sums depend on the order of adding, so merging as matches finish
            // could change the weights from run to run.
            for (const Sums& s : perMatch)
                sums.Add(s);
            all.Add(sums);
            // Stored round by round: an opponent's share is at round * opponents + opponent.
            result.won.push_back(settings.matches ? static_cast<double>(sums.won) / settings.matches
                                                  : 0.0);
            if (log)
                std::fprintf(log, "round %d against %s: won %d of %d, %ld discards\n", round,
                             settings.against[static_cast<std::size_t>(opponent)].Name().c_str(),
                             sums.won, settings.matches, sums.records);
        }
        result.weights = Fit(all, settings.ridge);
        if (log) {
            const double mean = all.records ? all.outcome / static_cast<double>(all.records) : 0;
            std::fprintf(log, "round %d fit over %ld discards: rms error %.3f (the mean's %.3f)\n",
                         round, all.records, std::sqrt(MeanSquaredError(all, result.weights)),
                         std::sqrt(all.squares / static_cast<double>(all.records) - mean * mean));
            std::fflush(log);
        }
    }
    result.records = all.records;
    if (all.records > 0) {
        const double mean = all.outcome / static_cast<double>(all.records);
        result.meanOutcome = mean;
        result.residual = std::sqrt(MeanSquaredError(all, result.weights));
        // The standard deviation of the outcomes: 10 and -20 have mean -5, and sqrt(250 - 25) =
        // 15. A residual below this means the terms explain part of the outcome.
        result.baseline = std::sqrt(all.squares / static_cast<double>(all.records) - mean * mean);
    }
    return result;
}

}  // namespace duel
