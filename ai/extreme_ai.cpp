/*
 * Scores the cards the hand could throw and returns the one least worth keeping. GetUnusefulCard
 * filters the hand to the discard candidates, and GetScoreCard rates them from the knowledge
 * table, the candidate groups, the triangle list and the ranks the human holds. Nothing here is
 * written to: the methods are const and work on what the caller passes, plus the play style. The
 * table and the groups must describe the same hand, because a record refers to its groups by
 * index.
 */
#include "ai/extreme_ai.h"

#include "ai/card_lookup.h"
#include "ai/very_hard_ai.h"

namespace {

bool NameIsOneOf(const CardInfo& record, const Card* a, const Card* b) {
    return ai::SameText(record.name, a->name) || ai::SameText(record.name, b->name);
}

// How many of the cards of `rank` other than `a` and `b` are still available.
int AvailableOfRankBesides(const CardInfoTable& cardInfo, int rank, const Card* a, const Card* b) {
    int count = 0;
    for (int s = 0; s < ai::kSuits; ++s) {
        const CardInfo* record = ai::FindRecord(cardInfo, s, rank);
        // A suit without a record counts as nothing. For the 7 of two suits the result is 0 to 2,
        // the sevens of the other two suits.
        if (record && !NameIsOneOf(*record, a, b) && ai::IsAvailable(record)) ++count;
    }
    return count;
}

// The two cards that would complete the neighbours `low` and `high` (one rank
// apart) into a run: the card below `low` and the card above `high`, each in
// its own card's suit. An Ace has nothing below and a King nothing above; the
// Ace case is tested first.
struct RunEnds {
    bool belowCounts;
    bool aboveCounts;
};

RunEnds EndsToLookAt(const Card* low, const Card* high) {
    // For Ace-2 only the 3 counts, for Queen-King only the Jack; the flags keep callers from
    // looking up a rank below 1 or above King.
    if (low->rank == 1) return {false, true};
    if (high->rank == ai::kRanks) return {true, false};
    return {true, true};
}

}  // namespace

Card* ExtremeAI::GetUnusefulCard(const CardInfoTable& cardInfo, const ai::CardGroups& groups,
                                 const ai::CardList& hand,
                                 const std::vector<AlmostCombine>& nearMelds,
                                 const ai::CardList& /*pile*/, const PlayCards& bestPlay,
                                 const ai::CardList& opponentTakenCards,
                                 const TriangleList& triangleCards) const {
    if (hand.empty()) return nullptr;
    // This style returns before any scoring, so the knowledge table and the triangles have no
    // influence on it.
    if (behavior == 4) return very_hard_rules::HighestValueCandidate(hand, bestPlay, groups);
    Card* choice = nullptr;
    int choiceScore = 0;
    for (Card* card : hand) {
        if (!very_hard_rules::IsCandidate(card, bestPlay, groups)) continue;
        // Style 't' weighs only the face cards; a Ten does not take part.
        if (behavior == 3 && card->rank <= 10) continue;
        int score = GetScoreCard(card, groups, cardInfo, bestPlay, opponentTakenCards, nearMelds,
                                 triangleCards);
        // The first candidate is accepted through the null test, so the initial score of 0 never
        // competes with a real one.
        if (!choice || score < choiceScore || (score == choiceScore && card->rank > choice->rank)) {
            choice = card;
            choiceScore = score;
        }
    }
    return choice;
}

int ExtremeAI::GetScoreCard(const Card* card, const ai::CardGroups& groups,
                            const CardInfoTable& cardInfo, const PlayCards& bestPlay,
                            const ai::CardList& opponentTakenCards,
                            const std::vector<AlmostCombine>& /*nearMelds*/,
                            const TriangleList& triangleCards) const {
    const CardInfo* record = ai::RecordOf(cardInfo, card);
    int grouped = record ? record->groupSize : 0;
    int score = 0;
    // Small group sizes are the score itself; the costlier tests below run only from 2 upwards,
    // and their order decides which rule wins.
    if (grouped == 0 || grouped == 1) {
        score = grouped;
    } else if (OnlyCombineWithMelds(card, bestPlay, groups, cardInfo)) {
        score = 0;
    } else if (IsTriangleCard(card, triangleCards)) {
        // Ranks above the counting rule below, which gives at most 2 * 2 = 4.
        score = 5;
    } else if (CardCannotMeld(card, cardInfo, groups)) {
        score = 0;
    } else {
        score = 2 * GetNumberOfCardsCanCombineInBestMeldOfCard(card, cardInfo, groups);
    }
    // Added whatever branch was taken, so a score of 0 becomes 2 and a triangle card reaches the
    // maximum of 7.
    if (UsefulCardForPlayer(card, cardInfo, opponentTakenCards)) score += 2;
    return score;
}

bool ExtremeAI::IsTriangleCard(const Card* card, const TriangleList& triangleCards) const {
    return triangleCards.Holds(card);
}

int ExtremeAI::GetNumberOfCardsCanCombineInBestMeldOfCard(const Card* card,
                                                          const CardInfoTable& cardInfo,
                                                          const ai::CardGroups& groups) const {
    const CardInfo* record = ai::RecordOf(cardInfo, card);
    if (!record) return 0;
    int best = 0;
    for (int index : record->groupIndices) {
        const ai::CardGroup& group = ai::GroupAt(groups, index);
        // Only a two-card group is still waiting for its third card; larger groups are passed
        // over.
        if (group.size() != 2) continue;
        const Card* p = group[0];
        const Card* q = group[1];
        int count = 0;
        if (p->rank == q->rank) {
            count = AvailableOfRankBesides(cardInfo, card->rank, p, q);
        } else {
            // Unequal ranks are taken as neighbours of one suit: 5-6 asks for the 4 and the 7, so
            // two available cards give 2.
            const Card* low = p->rank < q->rank ? p : q;
            const Card* high = p->rank < q->rank ? q : p;
            RunEnds ends = EndsToLookAt(low, high);
            if (ends.belowCounts && ai::IsAvailable(ai::NeighbourOf(cardInfo, low, -1))) ++count;
            if (ends.aboveCounts && ai::IsAvailable(ai::NeighbourOf(cardInfo, high, +1))) ++count;
        }
        // The best single pair counts, not the sum: pairs with 1 and 2 completing cards give 2.
        if (count > best) best = count;
    }
    return best;
}

bool ExtremeAI::UsefulCardForPlayer(const Card* card, const CardInfoTable& cardInfo,
                                    const ai::CardList& /*opponentTakenCards*/) const {
    if (ai::IsJoker(card)) return false;
    int held = 0;
    int gone = 0;
    for (int s = 0; s < ai::kSuits; ++s) {
        const CardInfo* record = ai::FindRecord(cardInfo, s, card->rank);
        if (!record || ai::SameText(record->name, card->name)) continue;
        if (record->probability == ai::kHeldByHuman) ++held;
        if (record->probability == ai::kGone) ++gone;
    }
    // A tie is not enough: with one such card held by the human and one gone, the answer is false.
    return held > gone;
}

// The yes-or-no form of the counting above, for any two cards; unequal ranks must be neighbours of
// one suit for the answer to mean anything.
bool ExtremeAI::ParCanCombine(const Card* a, const Card* b, const CardInfoTable& cardInfo) const {
    if (ai::IsJoker(a) || ai::IsJoker(b)) return false;
    if (a->rank == b->rank) return AvailableOfRankBesides(cardInfo, a->rank, a, b) > 0;
    const Card* low = a->rank < b->rank ? a : b;
    const Card* high = a->rank < b->rank ? b : a;
    RunEnds ends = EndsToLookAt(low, high);
    return (ends.belowCounts && ai::IsAvailable(ai::NeighbourOf(cardInfo, low, -1))) ||
           (ends.aboveCounts && ai::IsAvailable(ai::NeighbourOf(cardInfo, high, +1)));
}
