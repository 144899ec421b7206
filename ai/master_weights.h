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

// Made by velantra-master-train --matches 2000 --rounds 3 --seed 1 --ridge 0.0001
// (make master-train): 1236658 discards, the fit's error 23.46 points (the
// mean's 25.39).
constexpr Table kLearned = {
    // clang-format off
    1.155752e+01f, 1.220041e+00f, -4.605962e+00f, 7.712810e+00f, -3.616877e+00f,
    -1.131926e+01f, -1.464384e+01f, 1.458076e+01f, -8.204989e+00f, -2.174189e+00f,
    3.063772e+00f, 1.740197e+01f, -1.521679e+01f, 7.011731e+00f, 4.059820e-01f,
    -1.160325e+01f, 8.807362e+00f, -3.884554e+00f, 7.297534e+00f, 8.977603e-01f,
    -6.480891e+00f, -1.076530e+01f, 2.504133e+01f, -1.360374e+01f, -4.693450e+00f,
    1.286866e+00f, 2.255247e+01f, -1.646671e+01f, 8.450726e+00f, 1.274485e+00f,
    1.814219e+01f, 1.373345e+01f, 1.463259e+00f, 1.646714e+01f, 3.570526e+00f,
    // clang-format on
};

}  // namespace master_weights
