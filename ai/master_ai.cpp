#include "ai/master_ai.h"

#include "cards/card.h"

using cardset::Bit;
using cardset::CardSet;
using cardset::Count;
using cardset::Lowest;

namespace {

// A deal starts with 31 cards in the stock; each side draws about every
// other card of it.
constexpr int kFullStock = 31;
constexpr int kHumanHand = 10;

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// A small generator for the worlds, seeded from the visible position only.
class WorldRandom {
  public:
    explicit WorldRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        state_ = Mix(state_);
        return state_;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t state_;
};

Card* CardOfBit(const ai::CardList& hand, int bit) {
    for (Card* card : hand)
        if (cardset::BitOf(card) == bit) return card;
    return nullptr;
}

// The least deadwood after adding `card` and throwing any card but `kept`.
int DeadwoodKeeping(CardSet hand, int kept) {
    int best = 1 << 30;
    for (CardSet rest = hand; rest; rest &= rest - 1) {
        const int bit = Lowest(rest);
        if (bit == kept) continue;
        const int deadwood = cardset::Deadwood(hand & ~Bit(bit));
        if (deadwood < best) best = deadwood;
    }
    return best;
}

}  // namespace

MasterAI::Position MasterAI::Read(const MasterView& view) const {
    Position p;
    p.hand = cardset::SetOf(view.hand);
    p.taken = cardset::SetOf(view.taken) & ~p.hand;
    // A pile card in the hand is the top card just taken: it is the hand's now.
    p.pile = cardset::SetOf(view.pile) & ~p.hand & ~p.taken;
    p.unseen = cardset::kFullDeck & ~p.hand & ~p.pile & ~p.taken;
    const int unseen = Count(p.unseen);
    p.unseenInHuman = kHumanHand - Count(p.taken);
    if (p.unseenInHuman < 0) p.unseenInHuman = 0;
    if (p.unseenInHuman > unseen) p.unseenInHuman = unseen;
    p.stockSize = unseen - p.unseenInHuman;

    std::uint64_t h = Mix(p.hand);
    for (const Card* card : view.pile)
        h = Mix(h ^ static_cast<std::uint64_t>(cardset::BitOf(card) + 2));
    h = Mix(h ^ p.taken);
    h = Mix(h ^ (static_cast<std::uint64_t>(view.ownPoints) << 32) ^
            static_cast<std::uint64_t>(view.opponentPoints));
    p.seed = h;
    return p;
}

CardSet MasterAI::GrowHand(CardSet human, CardSet pinned, const std::array<int, 52>& order,
                           int next, int end, int draws) const {
    for (int d = 0; d < draws && next < end; ++d) {
        const CardSet grown = human | Bit(order[static_cast<std::size_t>(next++)]);
        int best = 1 << 30;
        int throwBit = -1;
        for (CardSet rest = grown & ~pinned; rest; rest &= rest - 1) {
            const int bit = Lowest(rest);
            const int deadwood = cardset::Deadwood(grown & ~Bit(bit));
            if (deadwood < best ||
                (deadwood == best && cardset::ValueOf(bit) > cardset::ValueOf(throwBit))) {
                best = deadwood;
                throwBit = bit;
            }
        }
        human = throwBit < 0 ? human : grown & ~Bit(throwBit);
    }
    return human;
}

void MasterAI::SampleWorlds(const Position& position) {
    std::array<int, 52> order{};
    int n = 0;
    for (CardSet rest = position.unseen; rest; rest &= rest - 1)
        order[static_cast<std::size_t>(n++)] = Lowest(rest);
    WorldRandom random(position.seed);
    int draws = (kFullStock - position.stockSize) / 2;
    if (draws < 0) draws = 0;
    if (draws > tuning.maxGrowth) draws = tuning.maxGrowth;
    worldCount_ = tuning.worlds < kMaxWorlds ? tuning.worlds : kMaxWorlds;
    for (int w = 0; w < worldCount_; ++w) {
        for (int i = n - 1; i > 0; --i) {
            const int j = random.Below(i + 1);
            const int swap = order[static_cast<std::size_t>(i)];
            order[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(j)];
            order[static_cast<std::size_t>(j)] = swap;
        }
        CardSet human = position.taken;
        for (int i = 0; i < position.unseenInHuman; ++i)
            human |= Bit(order[static_cast<std::size_t>(i)]);
        worlds_[static_cast<std::size_t>(w)] =
            GrowHand(human, position.taken, order, position.unseenInHuman, n, draws);
    }
}

float MasterAI::DeadwoodAfterNextDraw(CardSet kept, CardSet unseen) const {
    const int n = Count(unseen);
    if (n == 0) return static_cast<float>(cardset::Deadwood(kept));
    int sum = 0;
    for (CardSet rest = unseen; rest; rest &= rest - 1)
        sum += cardset::DeadwoodAfterDiscard(kept | Bit(Lowest(rest)), nullptr);
    return static_cast<float>(sum) / static_cast<float>(n);
}

float MasterAI::FeedRate(int card) const {
    if (worldCount_ == 0) return 0.0f;
    int fed = 0;
    for (int w = 0; w < worldCount_; ++w)
        if (cardset::MeldsWith(card, worlds_[static_cast<std::size_t>(w)])) ++fed;
    return static_cast<float>(fed) / static_cast<float>(worldCount_);
}

float MasterAI::DiscardCost(CardSet hand, int discard, const Position& position) const {
    const CardSet kept = hand & ~Bit(discard);
    return DeadwoodAfterNextDraw(kept, position.unseen) +
           tuning.keptDeadwoodWeight * static_cast<float>(cardset::Deadwood(kept)) +
           tuning.feedPenalty * FeedRate(discard);
}

int MasterAI::BestDiscard(CardSet hand, CardSet forbidden, const Position& position) const {
    CardSet candidates = hand & ~forbidden;
    if (!candidates) candidates = hand;
    float best = 0.0f;
    int bestBit = -1;
    for (CardSet rest = candidates; rest; rest &= rest - 1) {
        const int bit = Lowest(rest);
        const float cost = DiscardCost(hand, bit, position);
        if (bestBit < 0 || cost < best ||
            (cost == best && cardset::ValueOf(bit) > cardset::ValueOf(bestBit))) {
            best = cost;
            bestBit = bit;
        }
    }
    return bestBit;
}

bool MasterAI::IsValidCard(const Card* top, const MasterView& view) {
    const int topBit = cardset::BitOf(top);
    if (topBit < 0) return false;
    const Position position = Read(view);
    const CardSet hand = position.hand & ~Bit(topBit);
    const int n = Count(position.unseen);
    if (n == 0) return false;
    const int taking = DeadwoodKeeping(hand | Bit(topBit), topBit);
    int sum = 0;
    for (CardSet rest = position.unseen; rest; rest &= rest - 1)
        sum += cardset::DeadwoodAfterDiscard(hand | Bit(Lowest(rest)), nullptr);
    const float drawing = static_cast<float>(sum) / static_cast<float>(n);
    return static_cast<float>(taking) + tuning.takeMargin < drawing;
}

Card* MasterAI::ThrowCard(const MasterView& view) {
    const Position position = Read(view);
    if (!position.hand) return nullptr;
    CardSet forbidden = 0;
    if (!view.pile.empty()) {
        const int topBit = cardset::BitOf(view.pile.back());
        if (topBit >= 0 && (position.hand & Bit(topBit))) forbidden = Bit(topBit);
    }
    SampleWorlds(position);
    return CardOfBit(view.hand, BestDiscard(position.hand, forbidden, position));
}

bool MasterAI::WantsToClose(const MasterView& view) {
    const Position position = Read(view);
    if (Count(position.hand) <= kHumanHand) return cardset::Deadwood(position.hand) == 0;
    int laid = -1;
    const int own = cardset::DeadwoodAfterDiscard(position.hand, &laid);
    if (own == 0) return true;
    if (own > 10) return false;
    const cardset::Melds melds = cardset::ArrangementOf(position.hand & ~Bit(laid));
    SampleWorlds(position);
    int undercuts = 0;
    int won = 0;
    for (int w = 0; w < worldCount_; ++w) {
        const int theirs =
            cardset::DeadwoodAfterLayOffs(worlds_[static_cast<std::size_t>(w)], melds);
        if (theirs > own)
            won += theirs - own;
        else
            ++undercuts;
    }
    const float undercutRate =
        static_cast<float>(undercuts) / static_cast<float>(worldCount_ ? worldCount_ : 1);
    const int wins = worldCount_ - undercuts;
    const float winPoints = wins ? static_cast<float>(won) / static_cast<float>(wins) : 0.0f;
    float accepted = tuning.undercutRisk;
    if (view.opponentPoints >= 75) accepted = tuning.undercutRiskBehind;
    if (static_cast<float>(view.ownPoints) + winPoints > 99.0f) accepted = tuning.undercutRiskToWin;
    // The last cards of the stock: waiting only lets the deal end drawn.
    if (position.stockSize <= 3 && accepted < 0.5f) accepted = 0.5f;
    return undercutRate <= accepted;
}

float MasterAI::DebugUndercutRate(const MasterView& view) {
    const Position position = Read(view);
    int laid = -1;
    const int own = cardset::DeadwoodAfterDiscard(position.hand, &laid);
    const cardset::Melds melds = cardset::ArrangementOf(position.hand & ~Bit(laid));
    SampleWorlds(position);
    int undercuts = 0;
    for (int w = 0; w < worldCount_; ++w)
        if (cardset::DeadwoodAfterLayOffs(worlds_[static_cast<std::size_t>(w)], melds) <= own) ++undercuts;
    return static_cast<float>(undercuts) / static_cast<float>(worldCount_);
}
