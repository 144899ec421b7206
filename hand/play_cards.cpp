/*
 * Clears, copies or totals one arrangement, whose indices mean something only against the groups
 * they were chosen from.
 */
#include "hand/play_cards.h"

#include "cards/card.h"

// deadwoodCards becomes 0 even when deadwoodValue covers a whole unmelded hand.
void PlayCards::Reset(int32_t deadwoodValue) {
    meldIndices.clear();
    meldedCards = 0;
    deadwoodCards = 0;
    deadwood = deadwoodValue;
}

void PlayCards::Clone(const PlayCards& other) {
    meldIndices = other.meldIndices;
    meldedCards = other.meldedCards;
    deadwoodCards = other.deadwoodCards;
    deadwood = other.deadwood;
}

void PlayCards::CalculateStats(const GroupList& groups, std::span<Card* const> hand,
                               int32_t pointsHand) {
    int32_t melded = 0;
    int32_t meldedValue = 0;
    for (int32_t index : meldIndices) {
        // Every index is checked before anything is written.
        const CardGroup& group = groups.at(static_cast<std::size_t>(index));
        melded += static_cast<int32_t>(group.size());
        for (const Card* card : group)
            meldedValue += card->value;
    }
    // Melds must share no card, or it is subtracted twice. Ten cards worth 60 with one three-card
    // meld worth 21 leave 7 cards and 39 points.
    meldedCards = melded;
    deadwoodCards = static_cast<int32_t>(hand.size()) - melded;
    deadwood = pointsHand - meldedValue;
}
