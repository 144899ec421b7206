// velantra-sim: whole matches headless on the real table, the human side
// played by taps as a person plays, the computer side the game's own; the
// summary of each pair of levels, the win-rate table of all of them, the
// table's invariants, the fairness check and random input.
//
// Matches run in parallel in worker processes (--jobs): the engine is one per
// process (`Engine::current()`), so a process, not a thread, holds each table.
// On the deal model alone (--rules) there is no engine: the matches run on
// threads. --compare plays every match both ways, in the worker processes.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ai/review.h"
#include "tools/human_driver.h"
#include "tools/out_folder.h"
#include "tools/sim/fairness.h"
#include "tools/sim/match_log.h"
#include "tools/sim/match_runner.h"
#include "tools/sim/model_human.h"
#include "tools/sim/monkey.h"
#include "tools/sim/rules_match.h"
#include "tools/sim/summary.h"

namespace {

// Turns the command line into `Options` and runs the fairness check, the review, the random input
// or a list of matches. Each match is a `Job`, and `setupOf` derives its seed and starting side
// from the job and the options alone, so its setup is the same whichever worker plays it. Jobs run
// in this process, in forked workers that send a `Record` back through a pipe, or with --rules on
// threads, and faultless results are added to the summary of their pair of levels. A fault stops a
// match run and is printed with a replay command. The exit status is 2 for bad options and 1 for a
// fault, a difference or a file that cannot be written.
const char* const kUsage =
    "usage: velantra-sim [options]\n"
    "Plays whole matches headless on the game table and prints a summary per pair of levels.\n"
    "  --human-level N   the human side plays the computer's strategy of level N (0-4),\n"
    "                    or 'master': the Master opponent's\n"
    "  --human simple    the human side plays the plain strategy (the default)\n"
    "  --human hint      the human side always follows the table's Hint\n"
    "  --human master    the same as --human-level master\n"
    "  --cpu-level N     the computer's level, 0 Very Easy to 4 Very Hard (default 2),\n"
    "                    or 'master': the Master opponent\n"
    "  --all-levels      every pair of levels (5 x 5) and the plain strategy against each\n"
    "                    level; the win-rate table and, with --json, an SVG chart beside it\n"
    "  --master          with --all-levels, the Master's row and column besides (both\n"
    "                    seats, and the Master against itself); with --fairness, the\n"
    "                    Master's positions among the levels'\n"
    "  --matches N       matches per pair of levels (default 100)\n"
    "  --match M         play only match M of the run (to replay one)\n"
    "  --seed S          the run's seed: the same seed deals the same matches (default 1)\n"
    "  --speed 0-10      the game speed (default 10)\n"
    "  --fps N           frames per second of table time, a power of two (default 8)\n"
    "  --jokers          a deck with the two jokers\n"
    "  --jobs N          matches in parallel, in N worker processes (default: all cores)\n"
    "                    (with --rules, on N threads)\n"
    "  --check           check the table's invariants every frame and after every tap\n"
    "                    (with --rules, the deal model's after every move)\n"
    "  --rules           play on the deal model alone, without the table: the same\n"
    "                    matches, far faster (not with --human hint, --speed, --fps,\n"
    "                    --drags or --shots)\n"
    "  --compare         play every match on the table and on the deal model, and\n"
    "                    name the first match, deal and move where they differ\n"
    "  --drags           the human side drags its cards where they go instead of tapping\n"
    "                    them (the same moves)\n"
    "  --json FILE       write the summary as JSON\n"
    "  --shots DIR       a PNG of the table each time its state changes (DIR must exist)\n"
    "  --fairness N      ask the computer N positions twice, the hidden cards exchanged\n"
    "                    (positions of matches played on the deal model)\n"
    "  --monkey N        N frames of random input, the invariants checked\n"
    "  --review N        N matches on the deal model for each strategy of the human side\n"
    "                    (plain, each level, the Master, the Hint's advice) against\n"
    "                    --cpu-level; every deal reviewed by the Master: the mean accuracy\n"
    "  --help            this text\n"
    "The player's own settings file is never read nor written: the store is in memory.\n";

// The value -1 means "not asked" for `onlyMatch`, `fairness`, `monkey` and `review`, while for
// `humanLevel` it is the plain strategy. `jobs` stays 0 only until `parse` puts the number of
// cores there.
struct Options {
    int humanLevel = -1;
    int cpuLevel = 2;
    bool allLevels = false;
    bool master = false;
    long matches = 100;
    long onlyMatch = -1;
    unsigned long long seed = 1;
    int speed = 10;
    int fps = 8;
    bool jokers = false;
    bool drags = false;
    int jobs = 0;
    bool check = false;
    std::string json;
    std::string shots;
    long fairness = -1;
    long monkey = -1;
    long review = -1;
    bool rules = false;
    bool compare = false;
    // The last option given that only the table reads: the model refuses it.
    std::string tableOnly;
};

// Returns the exit status for bad options, so a caller can report and leave in one `return`.
int bad(const std::string& what) {
    std::fprintf(stderr, "velantra-sim: %s (try --help)\n", what.c_str());
    return 2;
}

// Accepts a whole decimal number up to `max`. A leading sign is refused because `strtoull` would
// take "-1" and wrap it to a huge value; "12x" fails since `end` stops at the x. `out` may have
// been written even when the result is false.
bool number(const char* text, unsigned long long max, unsigned long long& out) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    char* end = nullptr;
    // `strtoull` reports overflow through `errno` and does not clear it on success, so an old
    // error would otherwise look like a new one.
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end && !*end && out <= max;
}

// Reads the options; returns -1 to go on, else the exit status.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A look ahead only: the branches that use the value step `i` past it, or it would be read
        // as the next option.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Returns -1 when the value was taken and 2 when it was refused, which the check at the
        // end of the loop passes on. The cast to the field's own type lets one lambda fill `int`,
        // `long` and `unsigned long long` fields; the ranges given by the callers must fit those
        // types.
        auto want = [&](unsigned long long min, unsigned long long max, auto& field) {
            unsigned long long v = 0;
            if (!number(value, max, v) || v < min)
                return bad(a + " wants a number from " + std::to_string(min) + " to " +
                           std::to_string(max) +
                           (value ? std::string(", not '") + value + "'"
                                  : std::string(", and none was given")));
            field = static_cast<std::remove_reference_t<decltype(field)>>(v);
            ++i;
            return -1;
        };
        // A level, or the Master opponent by name.
        auto wantLevel = [&](int& field) {
            if (value && std::strcmp(value, "master") == 0) {
                field = human_driver::kMasterLevel;
                ++i;
                return -1;
            }
            unsigned long long v = 0;
            if (!number(value, 4, v))
                return bad(a + " wants a level from 0 to 4 or 'master'" +
                           (value ? std::string(", not '") + value + "'"
                                  : std::string(", and none was given")));
            field = static_cast<int>(v);
            ++i;
            return -1;
        };
        int status = -1;
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--human") {
            // A missing value becomes an empty string, which the test below refuses like any
            // unknown word.
            const std::string kind = value ? value : "";
            if (kind != "simple" && kind != "hint" && kind != "master")
                return bad(
                    "--human takes 'simple', 'hint' or 'master' (use --human-level N for "
                    "a level)");
            // Shares its field with --human-level, so of the two options the later one wins.
            o.humanLevel = kind == "hint"     ? human_driver::HumanDriver::kFollowsHint
                           : kind == "master" ? human_driver::kMasterLevel
                                              : -1;
            ++i;
        } else if (a == "--human-level") {
            status = wantLevel(o.humanLevel);
        } else if (a == "--cpu-level") {
            status = wantLevel(o.cpuLevel);
        } else if (a == "--matches") {
            status = want(1, 100000000, o.matches);
        } else if (a == "--match") {
            status = want(0, 100000000, o.onlyMatch);
        } else if (a == "--seed") {
            status = want(0, ~0ull, o.seed);
        } else if (a == "--speed") {
            status = want(0, 10, o.speed);
            o.tableOnly = a;
        } else if (a == "--fps") {
            o.tableOnly = a;
            status = want(1, 1024, o.fps);
            // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 12
            // & 11 is 8 and is refused. Such a rate has an exact frame time in binary floating
            // point, as 1/8 = 0.125. The status is looked at first, since a refused value leaves
            // `o.fps` at its former number.
            if (status < 0 && (o.fps & (o.fps - 1)) != 0)
                return bad("--fps wants a power of two (8, 16, 32, ...), not " +
                           std::to_string(o.fps));
        } else if (a == "--jobs") {
            status = want(1, 1024, o.jobs);
        } else if (a == "--fairness") {
            status = want(1, 100000000, o.fairness);
        } else if (a == "--review") {
            status = want(1, 100000, o.review);
        } else if (a == "--monkey") {
            status = want(1, 1000000000, o.monkey);
        } else if (a == "--json" || a == "--shots") {
            if (!value || !*value) return bad(a + " wants a file or folder name");
            if (a == "--shots") o.tableOnly = a;
            (a == "--json" ? o.json : o.shots) = value;
            ++i;
        } else if (a == "--all-levels") {
            o.allLevels = true;
        } else if (a == "--master") {
            o.master = true;
        } else if (a == "--jokers") {
            o.jokers = true;
        } else if (a == "--drags") {
            o.drags = true;
            o.tableOnly = a;
        } else if (a == "--rules") {
            o.rules = true;
        } else if (a == "--compare") {
            o.compare = true;
        } else if (a == "--check") {
            o.check = true;
        } else {
            return bad("unknown option '" + a + "'");
        }
        if (status >= 0) return status;
    }
    // Checked before any match: a run of hours is not to end at its first picture or its summary.
    if (!o.shots.empty())
        if (const std::string problem = out_folder::Problem(o.shots); !problem.empty())
            return bad("--shots: " + problem);
    if (!o.json.empty())
        if (const std::string problem = out_folder::FileProblem(o.json); !problem.empty())
            return bad("--json: " + problem);
    if (o.onlyMatch >= 0 && o.allLevels) return bad("--match replays one match of one pair");
    if (o.master && !o.allLevels && o.fairness < 0)
        return bad("--master goes with --all-levels or --fairness (else use --cpu-level master)");
    // Both modes play on the deal model, so what exists only on the table is refused here.
    if (o.rules || o.compare) {
        const std::string mode = o.rules ? "--rules" : "--compare";
        if (o.rules && o.compare) return bad("--rules and --compare: --compare plays both ways");
        if (o.humanLevel == human_driver::HumanDriver::kFollowsHint)
            return bad("--human hint follows the table's Hint: not with " + mode);
        if (o.fairness > 0)
            return bad("--fairness plays its own matches on the deal model: not with " + mode);
        if (o.monkey > 0) return bad("--monkey asks the table: not with " + mode);
        // --compare lets these options through because it plays the table as well.
        if (o.rules && !o.tableOnly.empty())
            return bad(o.tableOnly + " is for the table: not with --rules");
    }
    if (o.onlyMatch >= o.matches) o.matches = o.onlyMatch + 1;
    // `sysconf` returns -1 when the number of cores is not known; the run then gets one job.
    if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    return -1;
}

// `index` numbers the match within its pair of levels. It is not the job's place in the list,
// which the other functions call `k` and `Record` keeps as `job`.
struct Job {
    int humanLevel, cpuLevel;
    long index;
};

// What a worker sends back for each match: fixed size, so a pipe carries it whole.
struct Record {
    // The place in the list of jobs, by which the parent finds the levels and the match number
    // again; -1 marks a fault that belongs to no match.
    int job;
    // A record crosses the pipe as raw bytes, so its members must stay trivially copyable: a
    // `std::string` or a pointer would arrive as an address from another process.
    sim::SideTally human, cpu;
    int deals, drawnDeals;
    long turns, frames, faultFrame;
    // An empty text means no fault; the workers and the parent test only its first character.
    char fault[400];
    char difference[600];  // --compare: where the table and the model part, else empty
};

// The same options and job give the same setup, which is what lets a single match be replayed and
// lets --compare play it twice.
sim::MatchSetup setupOf(const Options& o, const Job& j) {
    sim::MatchSetup s;
    s.humanLevel = j.humanLevel;
    s.cpuLevel = j.cpuLevel;
    s.speed = o.speed;
    s.framesPerSecond = o.fps;
    s.jokers = o.jokers;
    s.drags = o.drags;
    s.humanStarts = j.index % 2 == 0;  // seats alternate who starts
    s.seed = sim::MatchSeed(o.seed, j.humanLevel, j.cpuLevel, j.index);
    s.check = o.check;
    s.shotsDir = o.shots;
    char prefix[48];
    // Match 7 gives "match00007", so the names sort in the order of the matches up to 99999.
    std::snprintf(prefix, sizeof prefix, "match%05ld", j.index);
    s.shotsPrefix = prefix;
    return s;
}

Record recordOf(const sim::MatchResult& r, int k) {
    // Zeroed first, so `difference` is empty unless `play` fills it.
    Record rec{};
    rec.job = k;
    rec.human = r.human;
    rec.cpu = r.cpu;
    rec.deals = r.deals;
    rec.drawnDeals = r.drawnDeals;
    rec.turns = r.turns;
    rec.frames = r.frames;
    rec.faultFrame = r.faultFrame;
    // A longer message is cut to 399 characters and still ends in a null.
    std::snprintf(rec.fault, sizeof rec.fault, "%s", r.fault.c_str());
    return rec;
}

// The match on the table; with --compare on the deal model too, the two laid side by side.
Record play(sim::Runner& runner, const Options& o, const std::vector<Job>& jobs, int k) {
    sim::MatchSetup setup = setupOf(o, jobs[static_cast<std::size_t>(k)]);
    if (!o.compare) return recordOf(runner.PlayMatch(setup), k);
    sim::MatchLog table, model;
    setup.log = &table;
    Record rec = recordOf(runner.PlayMatch(setup), k);
    // A broken invariant on the table ends the run, so the model is not asked about this match.
    if (rec.fault[0]) return rec;
    // Only the log changes between the two games; the seed, the levels and the starting side stay
    // the same, so any difference comes from the play.
    setup.log = &model;
    // Built at the first compared match, which in a worker comes after the fork.
    static sim::RulesRunner modelRunner;  // one per worker process
    const sim::MatchResult m = modelRunner.PlayMatch(setup);
    std::string difference = sim::FirstDifference(table, model);
    // A fault of the model counts as a difference and not as a fault, so the run goes on to the
    // other matches.
    if (!m.fault.empty()) difference = "the model: " + m.fault;
    std::snprintf(rec.difference, sizeof rec.difference, "%s", difference.c_str());
    return rec;
}

// The way back from `recordOf`. The fault fields are left out because `take` converts only records
// without a fault.
sim::MatchResult resultOf(const Record& rec) {
    sim::MatchResult r;
    r.human = rec.human;
    r.cpu = rec.cpu;
    r.deals = rec.deals;
    r.drawnDeals = rec.drawnDeals;
    r.turns = rec.turns;
    r.frames = rec.frames;
    return r;
}

// Gives the word or number that `wantLevel` reads back. The plain strategy and the Hint have no
// such form, and `replayCommand` writes them as --human instead.
std::string levelArgument(int level) {
    return level == human_driver::kMasterLevel ? std::string("master") : std::to_string(level);
}

std::string replayCommand(const Options& o, const Job& j) {
    std::string c = "velantra-sim" + std::string(o.rules ? " --rules" : "") +
                    (o.compare ? " --compare" : "") + " --seed " + std::to_string(o.seed) +
                    (j.humanLevel < 0 ? std::string(" --human simple")
                     : j.humanLevel == human_driver::HumanDriver::kFollowsHint
                         ? std::string(" --human hint")
                         : " --human-level " + levelArgument(j.humanLevel)) +
                    " --cpu-level " + levelArgument(j.cpuLevel) + " --match " +
                    std::to_string(j.index);
    // Left out with --rules, since `parse` refuses these options there.
    if (!o.rules)
        c += " --speed " + std::to_string(o.speed) + " --fps " + std::to_string(o.fps) +
             (o.drags ? " --drags" : "");
    // The replay checks the invariants even if the first run did not, and one job keeps the play
    // in the program's own process without a fork.
    c += std::string(o.jokers ? " --jokers" : "") + " --check --jobs 1";
    return c;
}

// Prints to stderr, about once a second, so that the summary on stdout stays clean of it. It has
// no lock of its own: `playAllOnModel` calls `update` while holding its mutex.
class Progress {
  public:
    explicit Progress(long total) : total_(total), start_(clock::now()), last_(start_) {}
    void update(long done) {
        const auto now = clock::now();
        // The last match passes both time tests, so the closing count is shown even in a run
        // shorter than a second.
        if (now - last_ < std::chrono::seconds(1) && done < total_) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        if (seconds < 1 && done < total_) return;
        // With 50 of 200 matches done after 10 s the rate is 5 a second and 30 s are left. The
        // zero tests keep both divisions defined.
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
        // On a terminal the carriage return writes each report over the one before; in a file or a
        // pipe each gets a line of its own.
        std::fprintf(stderr, "%s%ld/%ld matches, %.1f matches/s, %.0f s left%s", tty_ ? "\r" : "",
                     done, total_, rate, left, tty_ ? "" : "\n");
        shown_ = true;
    }
    void finish() {
        // Ends the line that was being rewritten, so later output does not start in the middle of
        // it.
        if (shown_ && tty_) std::fputc('\n', stderr);
    }

  private:
    using clock = std::chrono::steady_clock;
    long total_;
    // The order of declaration matters: members are initialised in it, and `last_` is copied from
    // `start_`.
    clock::time_point start_, last_;
    bool tty_ = isatty(2);
    bool shown_ = false;
};

// `write` may take only part of the data, so the rest is offered again until nothing is left; an
// error gives false.
bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one whole record, or false at the end of the stream.
bool readAll(int fd, Record& rec) {
    // A pipe keeps no borders between records and `read` may return a part, so the bytes are
    // gathered until the record is full. This blocks while the rest is on its way; a piece cut off
    // by the end of the stream is dropped with the false.
    char* p = reinterpret_cast<char*>(&rec);
    std::size_t got = 0;
    while (got < sizeof rec) {
        const ssize_t n = read(fd, p + got, sizeof rec - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The parent's hold on one child: its process id and the reading end of its pipe. Both must be
// released, the one by `waitpid` and the other by `close`.
struct Worker {
    pid_t pid;
    int fd;
};

// Each worker plays every jobs-th match from its own start and writes a
// record per match; it stops at the first broken invariant.
std::vector<Worker> startWorkers(const Options& o, const std::vector<Job>& jobs, int count) {
    std::vector<Worker> workers;
    // Text still waiting in the stdio buffers would be copied into every child by `fork`.
    std::fflush(nullptr);
    for (int w = 0; w < count; ++w) {
        int fds[2];
        // A failed pipe or fork leaves fewer workers than asked. The step between jobs stays
        // `count`, so the missing worker's matches are not played, and `playAll` notices by
        // counting.
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The child inherited the reading ends of the earlier workers' pipes. Left open, they
            // would keep those pipes writable after the parent had closed its own end.
            for (const Worker& other : workers)
                close(other.fd);
            // Made after the fork, so each worker builds its own engine rather than sharing a
            // copied one.
            sim::Runner runner;
            // With 3 workers and 8 jobs, worker 0 plays 0, 3 and 6, worker 1 plays 1, 4 and 7, and
            // worker 2 plays 2 and 5.
            for (int k = w; k < static_cast<int>(jobs.size()); k += count) {
                const Record rec = play(runner, o, jobs, k);
                // The record goes out before its fault is tested, so the parent receives the
                // broken match as well.
                if (!writeAll(fds[1], &rec, sizeof rec) || rec.fault[0]) break;
            }
            close(fds[1]);
            // Leaves without the exit handlers, static destructors and buffer flushes that the
            // child inherited from the parent.
            std::_Exit(0);
        }
        // The parent must give up the writing end, or `read` would not see the end of the stream
        // when the worker closes its own.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        workers.push_back({pid, fds[0]});
    }
    return workers;
}

// Signals all the workers before waiting for any, so they end side by side; the wait then clears
// them from the process table. On an empty list it does nothing.
void stopWorkers(std::vector<Worker>& workers) {
    for (const Worker& w : workers) {
        kill(w.pid, SIGTERM);
        close(w.fd);
    }
    for (const Worker& w : workers)
        waitpid(w.pid, nullptr, 0);
    workers.clear();
}

// Where --compare found the table and the model to part: the first match
// (in the order of the jobs) and how many did.
struct Differences {
    Record first{};
    long count = 0;
    // Records arrive in no fixed order, so the lowest job is kept: after 7, 3 and 5 the count is 3
    // and `first` is job 3. The test for the first one is needed because an unused `first` already
    // has job 0.
    void add(const Record& rec) {
        if (!rec.difference[0]) return;
        if (count++ == 0 || rec.job < first.job) first = rec;
    }
};

// Plays the jobs; returns the first fault's record in `fault` (empty when none).
bool playAll(const Options& o, const std::vector<Job>& jobs, auto&& summaryOf, Record& fault,
             Differences& differences) {
    Progress progress(static_cast<long>(jobs.size()));
    long done = 0;
    // Handles one record in the parent and returns false to stop the run. A faulty match enters
    // neither the summary nor the count of those done.
    auto take = [&](const Record& rec) {
        if (rec.fault[0]) {
            fault = rec;
            return false;
        }
        differences.add(rec);
        summaryOf(jobs[static_cast<std::size_t>(rec.job)]).add(resultOf(rec));
        progress.update(++done);
        return true;
    };
    // No more workers than matches; an empty list gives 0 and takes the path without forks.
    const int count = std::min<int>(o.jobs, static_cast<int>(jobs.size()));
    if (count <= 1) {
        sim::Runner runner;
        for (int k = 0; k < static_cast<int>(jobs.size()); ++k)
            if (!take(play(runner, o, jobs, k))) return false;
        progress.finish();
        return true;
    }
    std::vector<Worker> workers = startWorkers(o, jobs, count);
    bool ok = true;
    while (!workers.empty() && ok) {
        // Rebuilt for each round in the order of `workers`, so that one index serves both lists.
        std::vector<pollfd> fds;
        for (const Worker& w : workers)
            fds.push_back({w.fd, POLLIN, 0});
        // A signal can interrupt `poll`; the round is then simply tried again.
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        // Goes backwards because a finished worker is erased in the loop: the entries that move
        // down have been visited already, and the lower indices still match `fds`.
        for (std::size_t i = fds.size(); i-- > 0 && ok;) {
            // A worker that has closed its pipe may show only POLLHUP. It must be let through, so
            // that `readAll` meets the end of the stream and the worker is removed.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Record rec;
            // Takes one record from each ready pipe per round; what remains there makes the next
            // `poll` return at once.
            if (readAll(workers[i].fd, rec)) {
                ok = take(rec);
                continue;
            }
            close(workers[i].fd);
            waitpid(workers[i].pid, nullptr, 0);
            workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // After a fault some workers are still playing and are ended here; after a full run the list
    // is empty by now.
    stopWorkers(workers);
    progress.finish();
    // Catches a worker that died or was not started: its pipe ends without an error, and only the
    // count of matches shows the gap. With job -1 `main` prints the message without a replay
    // command.
    if (ok && done < static_cast<long>(jobs.size())) {
        std::snprintf(fault.fault, sizeof fault.fault,
                      "a worker ended before its matches were done");
        fault.job = -1;
        return false;
    }
    return ok;
}

// On the deal model alone: the jobs on threads, each with a runner of its own,
// taking the next match as it finishes one. The first fault (of the lowest
// match among those found) stops the run.
bool playAllOnModel(const Options& o, const std::vector<Job>& jobs, auto&& summaryOf,
                    Record& fault) {
    Progress progress(static_cast<long>(jobs.size()));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    long done = 0;
    bool failed = false;
    auto work = [&] {
        sim::RulesRunner runner;
        // The atomic increment hands each match to exactly one thread. Threads that find nothing
        // left push `next` beyond the end, which the comparison with the size allows for.
        for (std::size_t k; !stop && (k = next++) < jobs.size();) {
            const sim::MatchResult r = runner.PlayMatch(setupOf(o, jobs[k]));
            // The match itself is played outside the lock; the summaries, the progress and the
            // fault are shared and touched only under it.
            std::lock_guard<std::mutex> guard(lock);
            if (!r.fault.empty()) {
                // Other threads may still finish a match after the first fault: if 12 fails and
                // then 9, match 9 is kept. `failed` is tested first because an unset `fault.job`
                // is 0.
                if (!failed || static_cast<int>(k) < fault.job)
                    fault = recordOf(r, static_cast<int>(k));
                failed = true;
                stop = true;
                continue;
            }
            summaryOf(jobs[k]).add(r);
            progress.update(++done);
        }
    };
    // This thread works too, so a count of 4 starts three more. One is the least, even for an
    // empty list.
    const int count = std::max(1, std::min<int>(o.jobs, static_cast<int>(jobs.size())));
    std::vector<std::thread> threads;
    for (int t = 1; t < count; ++t)
        threads.emplace_back(work);
    work();
    // Once all have joined, `failed` can be read below without the lock.
    for (std::thread& t : threads)
        t.join();
    progress.finish();
    return !failed;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    // Closed before the test because buffered text may reach the disk only now, and a full disk
    // would show only then.
    f.close();
    if (!f) {
        std::fprintf(stderr, "velantra-sim: cannot write '%s'\n", path.c_str());
        return false;
    }
    return true;
}

std::string svgPathFor(const std::string& json) {
    // A dot counts as the start of an extension only after the last slash: "out/run.json" gives
    // "out/run.svg", but "out.d/run" gives "out.d/run.svg".
    const std::size_t dot = json.rfind('.'), slash = json.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return json.substr(0, dot) + ".svg";
    return json + ".svg";
}

// The levels the fairness check asks: the five, the Master besides them
// (--master), or the Master alone (--cpu-level master).
std::vector<int> fairnessLevels(const Options& o) {
    // Takes precedence over --master. A --cpu-level from 0 to 4 does not narrow the check.
    if (o.cpuLevel == human_driver::kMasterLevel) return {human_driver::kMasterLevel};
    std::vector<int> levels = sim::kEveryLevel;
    if (o.master) levels.push_back(human_driver::kMasterLevel);
    return levels;
}

// Two checks in turn. A fault or a changed answer in the first ends the run with status 1 before
// the second begins.
int runFairness(const Options& o) {
    sim::RulesRunner runner;
    const std::vector<int> levels = fairnessLevels(o);
    const sim::FairnessResult r = sim::CheckFairness(runner, o.fairness, o.seed, {}, levels);
    if (!r.fault.empty()) {
        std::fprintf(stderr, "velantra-sim: fairness: %s\n", r.fault.c_str());
        return 1;
    }
    std::string asked;
    for (int level : levels)
        asked += (asked.empty() ? "" : ", ") + sim::LevelName(level) + ": " +
                 std::to_string(r.perLevel[level]);
    std::printf("fairness: %ld positions (%s), %ld answers changed\n", r.positions, asked.c_str(),
                r.differing);
    if (r.differing) {
        std::printf("  first: %s\n", r.firstDifference.c_str());
        return 1;
    }
    // The review of the person's moves, asked the same way at the person's
    // decisions (a review is slower than an answer: a tenth as many).
    const long decisions = std::max(1L, o.fairness / 10);
    // With --fairness 25 this asks 2 decisions, and below 20 it asks one.
    const sim::ReviewFairnessResult v = sim::CheckReviewFairness(runner, decisions, o.seed);
    if (!v.fault.empty()) {
        std::fprintf(stderr, "velantra-sim: review fairness: %s\n", v.fault.c_str());
        return 1;
    }
    std::printf("review fairness: %ld decisions of the person, %ld reviews changed\n", v.decisions,
                v.differing);
    if (v.differing) {
        std::printf("  first: %s\n", v.firstDifference.c_str());
        return 1;
    }
    return 0;
}

// The mean accuracy of the human side's strategies, every deal reviewed.
int runReview(const Options& o) {
    const std::vector<int> strategies = {
        -1, 0, 1, 2, 3, 4, human_driver::kMasterLevel, sim::kAdviceLevel};
    struct Tally {
        long deals = 0, decisions = 0, findings = 0;
        double accuracy = 0.0, seconds = 0.0, slowest = 0.0;
        std::string fault;
    };
    // Runs parallel to `strategies`: the same index names a strategy and its totals.
    std::vector<Tally> tallies(strategies.size());
    std::vector<std::pair<std::size_t, long>> work;
    // One flat list of strategy and match, so the threads stay busy across strategies: --review 3
    // gives 8 x 3 = 24 entries.
    for (std::size_t k = 0; k < strategies.size(); ++k)
        for (long m = 0; m < o.review; ++m)
            work.push_back({k, m});
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    const auto worker = [&] {
        sim::RulesRunner runner;
        for (std::size_t w = next++; w < work.size(); w = next++) {
            const std::size_t k = work[w].first;
            sim::MatchSetup setup;
            setup.humanLevel = strategies[k];
            setup.cpuLevel = o.cpuLevel;
            setup.jokers = o.jokers;
            setup.humanStarts = work[w].second % 2 == 0;
            // Seeded as in `setupOf`, from the strategy, the computer's level and the match
            // number, so the result does not hang on the number of threads.
            setup.seed = sim::MatchSeed(o.seed, strategies[k], o.cpuLevel, work[w].second);
            // Gathered without the lock for one match and added to the shared totals at its end.
            Tally t;
            review::DealRecord record;
            // Called with a move, it notes that decision in `record`; called with null, it reviews
            // what the deal has gathered. Only the review is timed, not the play.
            const auto person = [&](const rules::Deal& deal, const rules::Move* move) {
                if (move) {
                    review::Note(deal, *move, record);
                    return;
                }
                const auto start = std::chrono::steady_clock::now();
                const review::DealReview r = review::ReviewDeal(record, runner.cards());
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                // The record serves every deal of the match, so it is emptied here; otherwise the
                // next review would count these decisions again.
                record.views.clear();
                ++t.deals;
                t.decisions += r.decisions;
                t.findings += static_cast<long>(r.findings.size());
                t.accuracy += r.Accuracy();
                t.seconds += seconds;
                t.slowest = std::max(t.slowest, seconds);
            };
            const sim::MatchResult m = runner.PlayMatch(setup, {}, person);
            std::lock_guard<std::mutex> hold(lock);
            Tally& all = tallies[k];
            all.deals += t.deals;
            all.decisions += t.decisions;
            all.findings += t.findings;
            all.accuracy += t.accuracy;
            all.seconds += t.seconds;
            all.slowest = std::max(all.slowest, t.slowest);
            // Keeps the first fault of each strategy and lets the other matches go on, unlike a
            // normal run.
            if (!m.fault.empty() && all.fault.empty()) all.fault = m.fault;
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int threads = o.jobs > 0 ? o.jobs : static_cast<int>(cores);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    std::printf("review: %ld matches per strategy against %s\n", o.review,
                sim::LevelName(o.cpuLevel).c_str());
    std::printf("%-10s %7s %10s %9s %9s %12s %10s\n", "human", "deals", "decisions", "differ",
                "accuracy", "ms per deal", "slowest");
    int status = 0;
    for (std::size_t k = 0; k < strategies.size(); ++k) {
        const Tally& t = tallies[k];
        const std::string name =
            strategies[k] == sim::kAdviceLevel ? "hint" : sim::LevelName(strategies[k]);
        // A strategy without a reviewed deal divides by 1 and prints zeros.
        const double deals = t.deals ? static_cast<double>(t.deals) : 1.0;
        // The accuracy is the mean over deals, so a short deal weighs as much as a long one. Times
        // turn from seconds into milliseconds: 0.5 s over 20 deals prints 25.0.
        std::printf("%-10s %7ld %10ld %9ld %8.1f%% %12.1f %8.1f ms\n", name.c_str(), t.deals,
                    t.decisions, t.findings, t.accuracy / deals, 1000.0 * t.seconds / deals,
                    1000.0 * t.slowest);
        if (!t.fault.empty()) {
            std::fprintf(stderr, "velantra-sim: review, %s: %s\n", name.c_str(), t.fault.c_str());
            status = 1;
        }
    }
    return status;
}

int runMonkey(const Options& o) {
    const sim::MonkeyResult r = sim::RunMonkey(o.monkey, o.seed, o.cpuLevel, o.jokers);
    std::printf("monkey: %ld frames, %ld touches, %ld tables opened, %ld deals dealt\n", r.frames,
                r.touches, r.tables, r.deals);
    std::printf("  cards dragged: %ld, dropped where they made a move: %ld\n", r.drags,
                r.dragMoves);
    std::printf("  frames by gameState:");
    for (int s = 0; s <= 10; ++s)
        std::printf(" %d:%ld", s, r.framesInState[s]);
    std::printf("\n");
    if (!r.fault.empty()) {
        // The replay asks for one frame more than the number of the broken one, so that frame is
        // played too: a fault at frame 499 gives --monkey 500.
        std::fprintf(stderr,
                     "velantra-sim: invariant broken: seed %llu, monkey frame %ld: %s\n"
                     "  replay: velantra-sim --seed %llu --cpu-level %s%s --monkey %ld\n",
                     o.seed, r.faultFrame, r.fault.c_str(), o.seed,
                     levelArgument(o.cpuLevel).c_str(), o.jokers ? " --jokers" : "",
                     r.faultFrame + 1);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const int status = parse(argc, argv, o);
    if (status >= 0) return status;
    // If several of these modes are given, the first in this order runs and the rest are passed
    // over.
    if (o.fairness > 0) return runFairness(o);
    if (o.review > 0) return runReview(o);
    if (o.monkey > 0) return runMonkey(o);

    std::vector<sim::PairSummary> pairs;
    std::vector<Job> jobs;
    auto addPair = [&](int human, int cpu) {
        sim::PairSummary p;
        p.humanLevel = human;
        p.cpuLevel = cpu;
        pairs.push_back(p);
        for (long m = o.onlyMatch >= 0 ? o.onlyMatch : 0; m < o.matches; ++m)
            jobs.push_back({human, cpu, m});
    };
    // Six human sides, the plain strategy and five levels, against five levels make 30 pairs. The
    // Master adds 5 in its row, 6 in its column and 1 against itself: 42.
    if (o.allLevels) {
        for (int h = -1; h < 5; ++h)
            for (int c = 0; c < 5; ++c)
                addPair(h, c);
        if (o.master) {
            // The Master's row (it plays the human side) and column.
            for (int c = 0; c < 5; ++c)
                addPair(human_driver::kMasterLevel, c);
            for (int h = -1; h < 5; ++h)
                addPair(h, human_driver::kMasterLevel);
            addPair(human_driver::kMasterLevel, human_driver::kMasterLevel);
        }
    } else {
        addPair(o.humanLevel, o.cpuLevel);
    }
    // Finds the pair by its two levels. Every job was made together with its pair in `addPair`, so
    // the search succeeds and the last line only satisfies the return type.
    auto summaryOf = [&](const Job& j) -> sim::PairSummary& {
        for (sim::PairSummary& p : pairs)
            if (p.humanLevel == j.humanLevel && p.cpuLevel == j.cpuLevel) return p;
        return pairs.front();
    };
    Record fault{};
    Differences differences;
    const auto start = std::chrono::steady_clock::now();
    const bool played = o.rules ? playAllOnModel(o, jobs, summaryOf, fault)
                                : playAll(o, jobs, summaryOf, fault, differences);
    if (!played) {
        if (fault.job < 0) {
            std::fprintf(stderr, "velantra-sim: %s\n", fault.fault);
            return 1;
        }
        const Job& j = jobs[static_cast<std::size_t>(fault.job)];
        // The deal model has no frames, so none is named with --rules.
        const std::string where =
            o.rules ? std::string() : ", frame " + std::to_string(fault.faultFrame);
        std::fprintf(stderr,
                     "velantra-sim: invariant broken: seed %llu, human %s, computer %s, match "
                     "%ld%s: %s\n  replay: %s\n",
                     o.seed, sim::LevelName(j.humanLevel).c_str(),
                     sim::LevelName(j.cpuLevel).c_str(), j.index, where.c_str(), fault.fault,
                     replayCommand(o, j).c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const char* checked = !o.check  ? ""
                          : o.rules ? ", the model's invariants checked"
                                    : ", invariants checked";
    // A comparison reports only whether the two ways of playing agree. It prints no summary and
    // writes no file, and a difference gives exit status 1.
    if (o.compare) {
        std::printf("%zu matches played on the table and on the deal model in %.2f s: ",
                    jobs.size(), seconds);
        if (differences.count == 0) {
            std::printf("no difference%s\n", checked);
            return 0;
        }
        const Job& j = jobs[static_cast<std::size_t>(differences.first.job)];
        std::printf("%ld differ\n  first: human %s, computer %s, match %ld, %s\n  replay: %s\n",
                    differences.count, sim::LevelName(j.humanLevel).c_str(),
                    sim::LevelName(j.cpuLevel).c_str(), j.index, differences.first.difference,
                    replayCommand(o, j).c_str());
        return 1;
    }
    for (const sim::PairSummary& p : pairs)
        std::fputs(sim::SummaryText(p).c_str(), stdout);
    if (o.allLevels) std::fputs(sim::WinRateTable(pairs).c_str(), stdout);
    // The same limit as in the two play functions: 16 jobs for 10 matches are reported as 10.
    const int used = std::max(1, std::min<int>(o.jobs, static_cast<int>(jobs.size())));
    std::printf("%zu matches in %.2f s (%.1f matches/s) with %d %s%s%s%s\n", jobs.size(), seconds,
                seconds > 0 ? static_cast<double>(jobs.size()) / seconds : 0.0, used,
                o.rules ? "thread" : "job", used == 1 ? "" : "s",
                o.rules ? " on the deal model" : "", checked);
    if (!o.json.empty()) {
        if (!writeFile(o.json, sim::SummaryJson(pairs, o.seed, o.speed, o.jokers))) return 1;
        // The chart needs the full set of pairs, so it is drawn only with --all-levels.
        if (o.allLevels && !writeFile(svgPathFor(o.json), sim::WinRateSvg(pairs))) return 1;
    }
    return 0;
}
