/*
 * Decides whether to take an offered card and which hand card to throw, steered by an integer
 * style that UpdateBehavior works out from the hand, its melds and the number of discards. The
 * free functions hold the rules and get all they need as arguments; the StyledRules methods
 * forward to them and pass in the stored style where a rule depends on it. VeryHardAI adds the
 * preferred discard, which reads that style, so UpdateBehavior has to run first for the choice to
 * fit the current hand. Melds and card records refer to groups by index, so the indices, records
 * and groups given to one call must belong together.
 */
#include "ai/very_hard_ai.h"

#include <cstdlib>

#include "ai/card_lookup.h"
#include "cards/constants.h"

namespace very_hard_rules {

namespace {

// Whether `record` names a card of `group`.
bool GroupHasName(const ai::CardGroup& group, const CardInfo& record) {
    // The record is not a Card, so the match is by name text and not by pointer. An empty group
    // gives false.
    for (const Card* card : group)
        if (ai::SameText(card->name, record.name)) return true;
    return false;
}

}  // namespace

bool IsValidCard(int behavior, const Card* card, const ai::CardGroups& groups,
                 const std::vector<AlmostCombine>& nearMelds, int deadwood, int discardValue) {
    // Every group of the candidate list, not only the best melds.
    for (const ai::CardGroup& group : groups) {
        // The next test reads group[1], which a shorter group does not have.
        if (group.size() < 2) continue;
        // Two equal leading ranks mark a set; anything else is treated as a run. A set of sevens
        // accepts another seven and skips the run test.
        if (group[0]->rank == group[1]->rank) {
            if (card->rank == group[0]->rank) return true;
            continue;
        }
        // Each member is tried, so the direction in which the run is listed does not matter: with
        // 4-5-6 a 3 of that suit matches through the 4 and a 7 through the 6.
        for (const Card* member : group)
            if (ai::SameText(member->suit, card->suit) && std::abs(member->rank - card->rank) == 1)
                return true;
    }
    if (ai::FillsANearMeld(card, nearMelds)) return true;
    // From here on the card helps no group and no near-meld, so only its points count.
    switch (behavior) {
        case 4:
            return card->value < 5;
        case 1:
            // With deadwood 10 and a throw worth 7 the first bound is 3, so a card worth 2 passes
            // and one worth 3 does not. The second bound refuses 4 points or more however large
            // the deadwood is.
            return card->value < deadwood - discardValue && card->value < 4;
        default:
            // This is the deadwood left after swapping the thrown card for this one. With deadwood
            // 14 and a throw worth 10, a card worth 5 leaves 9 and passes, while one worth 6
            // leaves 10 and is refused.
            return card->value + deadwood - discardValue < 10;
    }
}

char GetBehavvior(int behavior) {
    switch (behavior) {
        case 1:
            return 'g';
        case 2:
            return 'G';
        case 3:
            return 't';
        case 4:
            return 'l';
        default:
            return 'k';
    }
}

// Takes no style, so the fallback throw is the same in each of them.
Card* ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                const ai::CardGroups& groups) {
    return ai::HighestOutsideMelds(meldIndices, hand, groups);
}

bool CardIsInBestMelds(const Card* card, const std::vector<int>& meldIndices,
                       const ai::CardGroups& groups) {
    return ai::InMelds(card, meldIndices, groups);
}

bool OnlyCombineWithMelds(const Card* card, const PlayCards& bestPlay, const ai::CardGroups& groups,
                          const CardInfoTable& cardInfo) {
    const CardInfo* record = ai::RecordOf(cardInfo, card);
    // Without a record there are no groups to walk, so no partner outside the melds can be found.
    // A record with no groups ends in the same answer.
    if (!record) return true;
    for (int index : record->groupIndices) {
        for (const Card* partner : ai::GroupAt(groups, index)) {
            if (ai::SameCard(partner, card)) continue;
            // One partner outside the best melds settles it: a 7 paired with another unmelded 7
            // may still become a meld of its own.
            if (!CardIsInBestMelds(partner, bestPlay.meldIndices, groups)) return false;
        }
    }
    return true;
}

bool CardCannotMeld(const Card* card, const CardInfoTable& cardInfo, const ai::CardGroups& groups) {
    const CardInfo* record = ai::RecordOf(cardInfo, card);
    if (!record || record->groupIndices.empty()) return true;
    for (int index : record->groupIndices) {
        const ai::CardGroup& group = ai::GroupAt(groups, index);
        // front and back need a non-empty group, so each index in a record must lead to a group
        // that holds at least one card.
        const Card* first = group.front();
        const Card* last = group.back();
        if (first->rank == last->rank) {
            // A set or a pair of one rank grows by a card of that rank it lacks.
            for (int s = 0; s < ai::kSuits; ++s) {
                // Suits already in the group are passed over by name, so a pair of sevens asks
                // only about the other two. The null test has to come first because GroupHasName
                // takes the record by reference.
                const CardInfo* other = ai::FindRecord(cardInfo, s, card->rank);
                if (other && !GroupHasName(group, *other) && ai::IsAvailable(other)) return false;
            }
            continue;
        }
        // A run grows at either end; the low end is `first` when it is listed
        // upwards, `last` when it is listed downwards.
        const Card* low = first->rank < last->rank ? first : last;
        const Card* high = first->rank < last->rank ? last : first;
        const CardInfo* below = ai::NeighbourOf(cardInfo, low, -1);
        const CardInfo* above = ai::NeighbourOf(cardInfo, high, +1);
        // A run at the edge of the ranks can grow at one end only: 1-2 asks for the 3 alone. In
        // the middle either end is enough, so 5-6 counts as open while the 4 or the 7 is
        // available.
        if (low->rank == 1) {
            if (ai::IsAvailable(above)) return false;
        } else if (high->rank == ai::kRanks) {
            if (ai::IsAvailable(below)) return false;
        } else if (ai::IsAvailable(below) || ai::IsAvailable(above)) {
            return false;
        }
    }
    return true;
}

bool UnusefulCard(const Card* card, const ai::CardGroups& groups, const CardInfoTable& cardInfo,
                  const PlayCards& bestPlay) {
    const CardInfo* record = ai::RecordOf(cardInfo, card);
    if (!record || record->groupSize == 0) return true;
    // A card held only by a near-meld has no groups, so this answers true.
    if (OnlyCombineWithMelds(card, bestPlay, groups, cardInfo)) return true;
    // Here the card has at least one partner outside the best melds, so it is useless only if none
    // of its groups can grow.
    return CardCannotMeld(card, cardInfo, groups);
}

int UpdateBehavior(int behavior, const PlayCards& bestPlay, const ai::CardList& hand,
                   const CardInfoTable& cardInfo, const ai::CardGroups& groups, int discardCount) {
    int tenPointCards = 0;
    for (const Card* card : hand)
        if (card->value == 10) ++tenPointCards;
    // The tests run in rising priority, each able to replace the style set before it: five
    // ten-point cards with eight melded cards end as 4, not 3. Style 3 falls back to 0 as soon as
    // fewer than five are held.
    if (tenPointCards >= 5)
        behavior = 3;
    else if (behavior == 3)
        behavior = 0;
    if (bestPlay.meldedCards == 8) behavior = 4;
    // The limit is crossed at 28 discards, where 52 - 28 = 24; at 27 the result is 25 and the gin
    // test is still made.
    if (52 - discardCount < 25) {
        // Too few unseen cards left to wait for gin.
        if (behavior == 1) behavior = 0;
    } else if (bestPlay.meldedCards == 9 && GinIsPossible(bestPlay, cardInfo, groups)) {
        behavior = 1;
    }
    return behavior;
}

bool GinIsPossible(const PlayCards& bestPlay, const CardInfoTable& cardInfo,
                   const ai::CardGroups& groups) {
    for (int index : bestPlay.meldIndices) {
        const ai::CardGroup& group = ai::GroupAt(groups, index);
        const Card* first = group.front();
        const Card* last = group.back();
        if (first->rank == last->rank) {
            for (int s = 0; s < ai::kSuits; ++s)
                if (ai::IsUnplaced(ai::FindRecord(cardInfo, s, first->rank))) return true;
        } else {
            // A run is listed from its lowest card; both ends in its suit.
            if (ai::IsUnplaced(ai::NeighbourOf(cardInfo, first, -1))) return true;
            int suit = GetIndexSuit(first);
            // For 5-6-7 the test above asks for the 4 and this one for the 8 of the same suit.
            if (ai::IsUnplaced(ai::FindRecord(cardInfo, suit, last->rank + 1))) return true;
        }
    }
    // Also the answer when there are no best melds to extend.
    return false;
}

bool IsCandidate(const Card* card, const PlayCards& bestPlay, const ai::CardGroups& groups) {
    return !ai::IsJoker(card) && !CardIsInBestMelds(card, bestPlay.meldIndices, groups);
}

Card* HighestValueCandidate(const ai::CardList& hand, const PlayCards& bestPlay,
                            const ai::CardGroups& groups) {
    Card* kept = nullptr;
    for (Card* card : hand) {
        if (!IsCandidate(card, bestPlay, groups)) continue;
        if (!kept || card->value > kept->value) kept = card;
    }
    // Still null when each hand card is a joker or melded, so callers must handle that.
    return kept;
}

}  // namespace very_hard_rules

bool StyledRules::IsValidCard(const Card* card, const std::vector<int>& /*meldIndices*/,
                              const ai::CardGroups& groups,
                              const std::vector<AlmostCombine>& nearMelds, int deadwood,
                              int discardValue) const {
    return very_hard_rules::IsValidCard(behavior, card, groups, nearMelds, deadwood, discardValue);
}

char StyledRules::GetBehavvior() const {
    return very_hard_rules::GetBehavvior(behavior);
}

Card* StyledRules::ThrowCard(const std::vector<int>& meldIndices, const ai::CardList& hand,
                             const ai::CardGroups& groups,
                             const std::vector<AlmostCombine>& /*nearMelds*/,
                             const ai::CardList& /*pile*/) const {
    return very_hard_rules::ThrowCard(meldIndices, hand, groups);
}

Card* VeryHardAI::GetUnusefulCard(const CardInfoTable& cardInfo, const ai::CardGroups& groups,
                                  const ai::CardList& hand,
                                  const std::vector<AlmostCombine>& /*nearMelds*/,
                                  const ai::CardList& /*pile*/, const PlayCards& bestPlay,
                                  const ai::CardList& opponentTakenCards) const {
    if (hand.empty()) return nullptr;
    // Points alone decide here, so a card that could still meld may go. A null result is returned
    // as it is, without trying the general rule below.
    if (behavior == 4) return very_hard_rules::HighestValueCandidate(hand, bestPlay, groups);
    // When no such card is found, style 3 goes on to the general rule below.
    if (behavior == 3) {
        // The lowest-ranked ten-point card outside the best melds, when there is one.
        for (Card* card : hand)
            if (card->value == 10 && very_hard_rules::IsCandidate(card, bestPlay, groups))
                return card;
    }
    Card* kept = nullptr;
    for (Card* card : hand) {
        if (!very_hard_rules::IsCandidate(card, bestPlay, groups)) continue;
        if (!UnusefulCard(card, groups, cardInfo, bestPlay, opponentTakenCards)) continue;
        // Rank is compared, not points, so the higher rank wins even between two cards of equal
        // value. On equal rank the earlier card stays.
        if (!kept || card->rank > kept->rank) kept = card;
    }
    // Null when no candidate is useless; the caller then needs another way to choose.
    return kept;
}

bool StyledRules::CardIsInBestMelds(const Card* card, const std::vector<int>& meldIndices,
                                    const ai::CardGroups& groups) const {
    return very_hard_rules::CardIsInBestMelds(card, meldIndices, groups);
}

bool StyledRules::UnusefulCard(const Card* card, const ai::CardGroups& groups,
                               const CardInfoTable& cardInfo, const PlayCards& bestPlay,
                               const ai::CardList& /*opponentTakenCards*/) const {
    // The cards the opponent took have no influence on this answer.
    return very_hard_rules::UnusefulCard(card, groups, cardInfo, bestPlay);
}

bool StyledRules::OnlyCombineWithMelds(const Card* card, const PlayCards& bestPlay,
                                       const ai::CardGroups& groups,
                                       const CardInfoTable& cardInfo) const {
    return very_hard_rules::OnlyCombineWithMelds(card, bestPlay, groups, cardInfo);
}

bool StyledRules::CardCannotMeld(const Card* card, const CardInfoTable& cardInfo,
                                 const ai::CardGroups& groups) const {
    return very_hard_rules::CardCannotMeld(card, cardInfo, groups);
}

void StyledRules::UpdateBehavior(const PlayCards& bestPlay, const ai::CardList& hand,
                                 const CardInfoTable& cardInfo, const ai::CardGroups& groups,
                                 int discardCount, int /*ownPoints*/, int /*opponentPoints*/) {
    // The old style goes in as well as coming out, because some tests keep or cancel it.
    behavior =
        very_hard_rules::UpdateBehavior(behavior, bestPlay, hand, cardInfo, groups, discardCount);
}

bool StyledRules::GinIsPossible(const PlayCards& bestPlay, const CardInfoTable& cardInfo,
                                const ai::CardGroups& groups) const {
    return very_hard_rules::GinIsPossible(bestPlay, cardInfo, groups);
}
