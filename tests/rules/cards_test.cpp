/*
 * Pins the numbering of the cards: ids and names convert both ways without loss, and rank,
 * counting value and suit order follow from the id.
 */
#include "rules/cards.h"

#include <gtest/gtest.h>

namespace {

TEST(CardIds, EveryCardHasOneNameAndTheNameItsId) {
    for (rules::CardId id = 0; id < rules::kCardsWithJokers; ++id)
        EXPECT_EQ(rules::IdOfName(rules::NameOf(id)), id) << rules::NameOf(id);
    EXPECT_EQ(rules::NameOf(0), "1C");
    EXPECT_EQ(rules::NameOf(rules::IdOf(10, rules::kHearts)), "10H");
    EXPECT_EQ(rules::NameOf(51), "13S");
    EXPECT_EQ(rules::NameOf(53), "53J");
}

TEST(CardIds, RanksSuitsAndValuesAreTheTables) {
    EXPECT_EQ(rules::RankOf(rules::IdOf(12, rules::kDiamonds)), 12);
    // A queen keeps rank 12 for runs but counts 10; a seven counts its rank.
    EXPECT_EQ(rules::ValueOf(rules::IdOf(12, rules::kDiamonds)), 10);
    EXPECT_EQ(rules::ValueOf(rules::IdOf(7, rules::kSpades)), 7);
    EXPECT_EQ(rules::SuitOf(52), rules::kJokerSuit);
    EXPECT_EQ(rules::ValueOf(52), 10);
    // Jokers sort between hearts and spades, as the letters do.
    EXPECT_LT(rules::SuitSortKey(rules::IdOf(1, rules::kHearts)), rules::SuitSortKey(52));
    EXPECT_LT(rules::SuitSortKey(52), rules::SuitSortKey(rules::IdOf(1, rules::kSpades)));
}

TEST(CardIds, WhatNamesNoCardIsRefused) {
    // Near misses matter most here: 14H is one rank too high, 51J and 54J stand just outside the
    // two jokers, and 07S and 1CC carry one character too many.
    for (const char* bad : {"", "C", "0C", "14H", "1X", "51J", "54J", "07S", "1CC", "100H"})
        EXPECT_EQ(rules::IdOfName(bad), rules::kNoCard) << bad;
}

}  // namespace
