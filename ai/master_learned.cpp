// The Master's learned evaluation: the deal's points for its side, foretold
// from what the worlds say of a discard and of the deal's tempo. The hand-
// weighed sum adds terms in mixed units with fixed costs; here every term is
// weighed by a fit to the outcomes of the Master's own deals (the weights and
// how they were made: master_weights.h, docs/master.md), and each discard
// term also by the stock left, how near the human is to a knock and both
// scores, which is what tells a discard that may wait from one that must not
// feed.
#include "ai/master_ai.h"

using cardset::Bit;
using cardset::CardSet;
using cardset::Lowest;

namespace {

constexpr float kStockAtDeal = 31.0f;

}  // namespace

float MasterAI::KnockThreat(const Position& position) const {
    if (worldCount_ == 0) return 0.0f;
    int near = 0;
    for (int w = 0; w < worldCount_; ++w) {
        const CardSet human = worlds_[static_cast<std::size_t>(w)];
        const int deadwood = cardset::Deadwood(human);
        bool one = deadwood <= 10;
        // A draw that melds nothing leaves the melds as they are, so of those
        // only the lowest can bring a knock; the ones that meld are tried each.
        int lowest = -1;
        for (CardSet rest = position.unseen & ~human; rest && !one; rest &= rest - 1) {
            const int card = Lowest(rest);
            if (!cardset::MeldsWith(card, human)) {
                if (lowest < 0 || cardset::ValueOf(card) < cardset::ValueOf(lowest)) lowest = card;
                continue;
            }
            one = cardset::DeadwoodAfterDiscard(human | Bit(card), nullptr) <= 10;
        }
        if (!one && lowest >= 0)
            one = cardset::DeadwoodAfterDiscard(human | Bit(lowest), nullptr) <= 10;
        near += one;
    }
    return static_cast<float>(near) / static_cast<float>(worldCount_);
}

void MasterAI::LearnedTerms(CardSet hand, int discard, const Position& position,
                            master_weights::Table& terms) const {
    const CardSet kept = hand & ~Bit(discard);
    const int keptDeadwood = cardset::Deadwood(kept);
    // The next draw, each unseen card weighed by how likely it is to be in
    // the stock: the deadwood it leaves, and whether it knocks or makes gin.
    float sum = 0.0f, weights = 0.0f, knocks = 0.0f, gins = 0.0f;
    for (CardSet rest = position.unseen; rest; rest &= rest - 1) {
        const int card = Lowest(rest);
        const float weight = stockWeight_[static_cast<std::size_t>(card)];
        if (weight <= 0.0f) continue;
        const int deadwood = cardset::DeadwoodAfterDiscard(kept | Bit(card), nullptr);
        sum += weight * static_cast<float>(deadwood);
        weights += weight;
        if (deadwood <= 10) knocks += weight;
        if (deadwood == 0) gins += weight;
    }
    const float expected = weights > 0.0f ? sum / weights : static_cast<float>(keptDeadwood);
    float feeds = 0.0f, feedKnocks = 0.0f;
    for (int w = 0; w < worldCount_; ++w) {
        const CardSet human = worlds_[static_cast<std::size_t>(w)];
        if (!cardset::MeldsWith(discard, human)) continue;
        feeds += 1.0f;
        if (cardset::DeadwoodAfterDiscard(human | Bit(discard), nullptr) <= 10) feedKnocks += 1.0f;
    }
    const float worlds = worldCount_ > 0 ? static_cast<float>(worldCount_) : 1.0f;
    const std::array<float, master_weights::kDiscardTerms> own = {
        1.0f,
        expected / 10.0f,
        static_cast<float>(keptDeadwood) / 10.0f,
        feeds / worlds,
        feedKnocks / worlds,
        weights > 0.0f ? knocks / weights : (keptDeadwood <= 10 ? 1.0f : 0.0f),
        weights > 0.0f ? gins / weights : (keptDeadwood == 0 ? 1.0f : 0.0f)};
    const std::array<float, master_weights::kPositionTerms> tempo = {
        1.0f, static_cast<float>(position.stockSize) / kStockAtDeal, threat_,
        static_cast<float>(position.ownPoints) / 100.0f,
        static_cast<float>(position.opponentPoints) / 100.0f};
    for (std::size_t t = 0; t < own.size(); ++t)
        for (std::size_t p = 0; p < tempo.size(); ++p)
            terms[t * tempo.size() + p] = own[t] * tempo[p];
}

float MasterAI::LearnedValue(CardSet hand, int discard, const Position& position) const {
    master_weights::Table terms{};
    LearnedTerms(hand, discard, position, terms);
    float value = 0.0f;
    for (std::size_t i = 0; i < terms.size(); ++i)
        value += tuning.learnedWeights[i] * terms[i];
    return value;
}
