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

// Made by velantra-master-train --matches 1000 --rounds 2 --seed 1 --ridge 0.0001
// (make master-train): 435646 discards, the fit's error 23.23 points (the
// mean's 25.00).
constexpr Table kLearned = {
    // clang-format off
    8.972116e+00f, 3.674784e+00f, -3.781715e+00f, 8.526642e+00f, -4.521760e+00f,
    -1.090026e+01f, -1.296867e+01f, 1.589142e+01f, -7.543073e+00f, -7.819227e+00f,
    3.868621e+00f, 1.473223e+01f, -1.650497e+01f, 6.135782e+00f, 5.801914e+00f,
    -9.799171e+00f, 6.157897e+00f, -3.152755e+00f, 5.900618e+00f, 1.140120e+00f,
    -5.964401e+00f, -9.469813e+00f, 2.243275e+01f, -1.335303e+01f, -3.752381e+00f,
    7.480039e+00f, 1.481648e+01f, -1.847177e+01f, 5.721176e+00f, 2.679913e+00f,
    1.508414e+01f, 1.742584e+01f, 2.665470e+00f, 1.767795e+01f, 1.618442e+00f,
    // clang-format on
};

}  // namespace master_weights
