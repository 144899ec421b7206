#pragma once
// The proof that the computer never sees the human's hidden cards. At the
// computer's decisions in matches played on the deal model, at every level,
// its questions are asked twice: once on the position as dealt, and once on a
// copy of the deal whose cards the computer cannot know (the human's hand
// except the cards it saw the human take from the pile, and the stock) have
// been exchanged among themselves at random, each card taking the place of
// the one it replaced. Every answer must be the same.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai/review.h"
#include "tools/sim/rules_match.h"

namespace sim {

struct FairnessResult {
    long positions = 0;
    long perLevel[7] = {};  // positions asked at each level; [6] the Master's
    long differing = 0;
    std::string firstDifference;  // the level, the position and the two answers
    std::string fault;            // a match that could not be played
};

// Called right before each asking, with the position asked on (as dealt, or
// the exchanged copy) and the computer's seat: the test's deliberate leak (the
// human's hand fed into the computer's memory) goes here.
using Leak = std::function<void(const rules::Deal& position, ai::ComputerSeat& seat)>;

// The levels whose positions are asked, in turn, one match each: 0 to 4, and
// human_driver::kMasterLevel for the Master opponent.
inline const std::vector<int> kEveryLevel = {0, 1, 2, 3, 4};

FairnessResult CheckFairness(RulesRunner& runner, long positions, uint64_t seed,
                             const Leak& leak = {}, const std::vector<int>& levels = kEveryLevel);

// The same proof for the review of the person's moves: at the person's
// decisions the view the review records is taken from the deal as dealt and
// from a copy whose cards the person cannot know (the computer's hand but the
// pile cards it was seen to take, and the stock) have been exchanged, and both
// are judged by the Master. Every verdict must be the same.
struct ReviewFairnessResult {
    long decisions = 0;
    long differing = 0;
    std::string firstDifference;
    std::string fault;
};

// Called on both views before they are judged: the test's planted leak.
using ReviewLeak = std::function<void(const rules::Deal& position, review::View& view)>;

ReviewFairnessResult CheckReviewFairness(RulesRunner& runner, long decisions, uint64_t seed,
                                         const ReviewLeak& leak = {}, int humanLevel = -1,
                                         int cpuLevel = 2);

}  // namespace sim
