#pragma once
// One whole match on the real table scene, headless: a fresh engine with a
// store in memory (the player's own settings file is never read nor written),
// the human side played by taps (or drags) through the engine's touch input, the
// computer side the game's own. Deals come from a seed, so a match can be
// played again exactly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class HelloWorld;
namespace engine {
class Engine;
class HeadlessBackend;
}  // namespace engine

namespace sim {

class MatchLog;

struct MatchSetup {
    // -1: the plain strategy; human_driver::kMasterLevel: the Master opponent
    // (on the human side a mirror of the hand plays it).
    int humanLevel = -1;
    int cpuLevel = 2;
    int speed = 10;
    // Frames per second of table time: the clock advances 1/fps a frame. Powers
    // of two keep sums of frames exact.
    int framesPerSecond = 64;
    bool jokers = false;
    bool humanStarts = true;  // who has the first turn of the match's first deal
    uint64_t seed = 1;        // of this match: every shuffle of it follows from it
    bool check = false;       // the invariants, every frame and after every tap
    // The human's moves on cards made by dragging them where they go (in one
    // frame), not by tapping them: the same moves.
    bool drags = false;
    std::string shotsDir;     // a PNG each time gameState changes, when set
    std::string shotsPrefix;  // file names begin with it (the match)
    // When set, the match's deals and moves are recorded into it, as the
    // deal model tells them (tools/sim/match_log.h).
    MatchLog* log = nullptr;
    // The table's review of the human's decisions (HelloWorld::reviewing):
    // off, as it would make a table match dozens of times slower.
    bool review = false;
};

// What one side did in a match.
struct SideTally {
    int matchesWon = 0;
    int dealsWon = 0;
    int gins = 0, bigGins = 0, knocks = 0, undercuts = 0;  // closes and undercuts made
    long pointsWon = 0;                                    // in the deals it won
    long matchPoints = 0;                                  // at the match's end
};

struct MatchResult {
    SideTally human, cpu;
    int deals = 0;  // scored deals
    int drawnDeals = 0;
    long turns = 0;  // in all deals, drawn ones included
    long frames = 0;
    std::string fault;  // an invariant that broke, or why the match did not end
    long faultFrame = -1;
};

// Called before every frame with the table; it may look at the table and ask
// the computer questions, as long as it leaves the table as it found it, and
// returns true to end the match there.
using FrameHook = std::function<bool(HelloWorld& table)>;

// The engine matches are played on, one per process: the pictures are decoded
// once, and every match gets a table of its own.
class Runner {
  public:
    Runner();
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    MatchResult PlayMatch(const MatchSetup& setup, const FrameHook& beforeFrame = {});

    engine::Engine& engine() { return *engine_; }
    engine::HeadlessBackend& backend() { return *backend_; }

  private:
    engine::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

// The seed of match `index` of a run of seed `runSeed` (pairs of levels apart).
uint64_t MatchSeed(uint64_t runSeed, int humanLevel, int cpuLevel, long index);

// The frame the monkey plays in: 1/64 s, so sums of frames are exact.
inline constexpr float kFrame = 1.0f / 64;

}  // namespace sim
