// What the computer knows about the cards: the knowledge table, the near-melds
// of its hand and the triangle search. Every operation reads the hand, the
// candidate list and the best arrangement as the last hand analysis left them.
#include <cstdlib>

#include "ai/card_lookup.h"
#include "ai/cpu_player.h"
#include "cards/constants.h"

namespace {

bool GroupHoldsJoker(const ai::CardGroup& group) {
    for (const Card* card : group)
        if (ai::IsJoker(card)) return true;
    return false;
}

}  // namespace

void CpuPlayer::InitCardInfo() {
    static const char* const kSuitLetters[ai::kSuits] = {"C", "D", "H", "S"};
    for (int s = 0; s < ai::kSuits; ++s) {
        for (int rank = 1; rank <= ai::kRanks; ++rank) {
            CardInfo& record = *ai::FindRecord(cardInfo, s, rank);
            record.suit = kSuitLetters[s];
            record.name = std::to_string(rank) + record.suit;
            record.rank = rank;
            record.probability = ai::kUnplaced;
            record.groupSize = 0;
        }
    }
}

void CpuPlayer::SetCardInfo(const ai::CardList& pile) {
    for (auto& row : cardInfo) {
        for (CardInfo& record : row) {
            record.probability = ai::kUnplaced;
            record.groupSize = 0;
            record.groupIndices.clear();
        }
    }
    // Later steps overwrite earlier ones: a card both in the pile and taken by
    // the human ends as held by the human. Jokers have no record and are skipped.
    for (const Card* card : pile)
        if (CardInfo* record = ai::RecordOf(cardInfo, card)) record->probability = ai::kGone;
    // Only the two hardest levels (and the top level standing in for the
    // Master opponent) remember what the human took from the pile.
    if (aiLevel == 3 || aiLevel == 4 || masterOpponent) {
        for (const Card* card : opponentTakenCards)
            if (CardInfo* record = ai::RecordOf(cardInfo, card))
                record->probability = ai::kHeldByHuman;
    }
    MarkJokerGroups();
    for (const Card* card : playerHandAux) {
        CardInfo* record = ai::RecordOf(cardInfo, card);
        if (!record) continue;
        record->probability = ai::kHeldByComputer;
        SetMeldCardInfoMarked(*record);
    }
}

void CpuPlayer::MarkJokerGroups() {
    jokerGroups_.assign(groups.size(), false);
    for (std::size_t i = 0; i < groups.size(); ++i)
        jokerGroups_[i] = GroupHoldsJoker(groups[i]);
}

void CpuPlayer::SetMeldCardInfo(CardInfo& record) {
    MarkJokerGroups();
    SetMeldCardInfoMarked(record);
}

void CpuPlayer::SetMeldCardInfoMarked(CardInfo& record) {
    std::size_t largest = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const ai::CardGroup& group = groups[i];
        // A joker's groups say nothing about how far a real card is grouped.
        if (jokerGroups_[i]) continue;
        bool holds = false;
        for (const Card* card : group) {
            if (ai::SameText(card->name, record.name)) {
                holds = true;
                break;
            }
        }
        if (!holds) continue;
        record.groupIndices.push_back(static_cast<int>(i));
        if (group.size() > largest) largest = group.size();
    }
    if (largest > 0) {
        record.groupSize = static_cast<int>(largest);
        return;
    }
    for (const AlmostCombine& nearMeld : almostCombinations) {
        if (!ai::SameText(nearMeld.first->name, record.name) &&
            !ai::SameText(nearMeld.second->name, record.name))
            continue;
        if (AlmostCombineIsPossible(nearMeld)) {
            record.groupSize = 1;
            return;
        }
    }
    record.groupSize = 0;
}

void CpuPlayer::FindAlmostCombinations() {
    almostCombinations.clear();
    const ai::CardList& hand = playerHandAux;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (ai::IsJoker(hand[i])) continue;
        for (std::size_t j = i + 1; j < hand.size(); ++j) {
            if (ai::IsJoker(hand[j])) continue;
            if (!ai::SameText(hand[i]->suit, hand[j]->suit)) continue;
            if (std::abs(hand[i]->rank - hand[j]->rank) != 2) continue;
            if (CardsInOneMeld(hand[i], hand[j])) continue;
            almostCombinations.push_back({hand[i], hand[j]});
        }
    }
}

bool CpuPlayer::AlmostCombineIsPossible(const AlmostCombine& nearMeld) const {
    const Card* lower =
        nearMeld.first->rank < nearMeld.second->rank ? nearMeld.first : nearMeld.second;
    // The middle card is the lower card's neighbour above it; gone, or with
    // the human, it can no longer complete the run.
    if (!ai::IsAvailable(ai::NeighbourOf(cardInfo, lower, +1))) return false;
    // Only a near-meld with a Three asks whether that Three already sits in a
    // three-card set; at most one of its two cards is asked about.
    if (nearMeld.first->rank == 3) return !CardIsInRankTrio(nearMeld.first);
    if (nearMeld.second->rank == 3) return !CardIsInRankTrio(nearMeld.second);
    return true;
}

bool CpuPlayer::CardIsInRankTrio(const Card* card) const {
    for (int index : bestPlay->meldIndices) {
        const ai::CardGroup& group = ai::GroupAt(groups, index);
        if (group.size() != 3) continue;
        if (group[0]->rank != group[1]->rank) continue;
        if (ai::ListHasCard(group, card)) return true;
    }
    return false;
}

bool CpuPlayer::CardsInOneMeld(const Card* a, const Card* b) const {
    for (const ai::CardGroup& group : groups)
        if (ai::ListHasCard(group, a) && ai::ListHasCard(group, b)) return true;
    return false;
}

void CpuPlayer::SetTriangleCards() {
    for (Card* card : playerHandAux) {
        const CardInfo* record = ai::RecordOf(cardInfo, card);
        if (!record || record->groupSize != 2 || record->groupIndices.size() != 2) continue;
        bool live[2] = {false, false};
        Card* partners[2] = {nullptr, nullptr};
        for (std::size_t k = 0; k < 2; ++k) {
            const ai::CardGroup& group = ai::GroupAt(groups, record->groupIndices[k]);
            Card* g0 = group.at(0);
            Card* g1 = group.at(1);
            partners[k] = ai::SameText(g0->name, card->name) ? g1 : g0;
            const CardInfo* partnerRecord = ai::RecordOf(cardInfo, partners[k]);
            if (partnerRecord && partnerRecord->groupSize == 2 &&
                extremeAI.ParCanCombine(g0, g1, cardInfo))
                live[k] = true;
        }
        if (live[0] && live[1]) triangleCards.push_back({card, partners[0], partners[1]});
    }
}
