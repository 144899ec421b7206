#pragma once
// The weights of the Master's learned evaluation (master_learned.cpp): the
// deal's points for the Master's side, foretold from the terms of a discard
// (what it keeps, how it feeds the human) by the deal's tempo (the stock, the
// human's nearness to a knock, both scores). Term t * kPositionTerms + p is
// discard term t times position term p; discard term 0 and position term 0
// are 1.
//
// Discard terms: 1, the expected deadwood after the next draw / 10, the kept
// cards' deadwood / 10, the share of worlds the thrown card melds in, the
// share it lets knock, the share of draws that let this hand knock, and that
// make gin. Position terms: 1, the stock / 31, the share of worlds one card
// from a knock, this side's score / 100, the human's / 100.
#include <array>

namespace master_weights {

constexpr int kDiscardTerms = 7;
constexpr int kPositionTerms = 5;
constexpr int kTerms = kDiscardTerms * kPositionTerms;
using Table = std::array<float, kTerms>;

// Made by: make master-train (velantra-master-train --seed 1 ...), see docs/master.md.
constexpr Table kLearned = {
    // clang-format off
    0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
    // clang-format on
};

}  // namespace master_weights
