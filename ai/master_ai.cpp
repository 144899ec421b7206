/*
 * Plays a position by guessing the hidden cards: it samples hands the human may hold, called
 * worlds, and judges takes, discards and knocks against them. Read turns the view into card sets
 * and a seed, then SampleWorlds fills the shared members worlds_, worldCount_, stockWeight_ and
 * threat_. The const evaluators only read those members, so sampling has to come first and belong
 * to the same position. Discards are ranked by a one-draw look-ahead or the learned value, and the
 * best few may then be played out to the end of the deal. Since the seed comes from the view, the
 * same view and tuning draw the same worlds.
 */
#include "ai/master_ai.h"

#include "cards/card.h"
#include "rules/deal.h"
#include "rules/scoring.h"

using cardset::Bit;
using cardset::CardSet;
using cardset::Count;
using cardset::Lowest;

namespace {

// A deal starts with 31 cards in the stock; each side draws about every
// other card of it.
constexpr int kFullStock = 31;
// Also separates the computer's own hand before its draw from one that still has a card to throw.
constexpr int kHumanHand = 10;

// One SplitMix64 step. The arithmetic wraps modulo 2^64 and each stage can be inverted, so two
// different inputs never give the same output.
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
    // Gives 0 to n - 1; n must be positive, as it is the divisor.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t state_;
};

Card* CardOfBit(const ai::CardList& hand, int bit) {
    for (Card* card : hand)
        if (cardset::BitOf(card) == bit) return card;
    return nullptr;
}

// The top of the pile when the hand holds it (it has just been taken): the one
// card it may not throw.
CardSet JustTaken(const MasterView& view, CardSet hand) {
    // After a draw from the stock the pile's top card is not in the hand, so the result is the
    // empty set and nothing is forbidden.
    if (view.pile.empty()) return 0;
    const int topBit = cardset::BitOf(view.pile.back());
    return topBit >= 0 && (hand & Bit(topBit)) ? Bit(topBit) : 0;
}

// The least deadwood after adding `card` and throwing any card but `kept`.
int DeadwoodKeeping(CardSet hand, int kept) {
    int best = 1 << 30;
    // Clearing the lowest set bit on every pass visits each card of the set once; the same loop
    // form is used throughout.
    for (CardSet rest = hand; rest; rest &= rest - 1) {
        const int bit = Lowest(rest);
        // Were the taken card allowed to go back, taking would never look worse than the hand as
        // it stands.
        if (bit == kept) continue;
        const int deadwood = cardset::Deadwood(hand & ~Bit(bit));
        if (deadwood < best) best = deadwood;
    }
    return best;
}

}  // namespace

// Splits the 52 cards into four sets that do not overlap: hand, taken, pile and unseen. The order
// of the subtractions settles a card listed twice: the hand wins over taken, and taken over the
// pile.
MasterAI::Position MasterAI::Read(const MasterView& view) const {
    Position p;
    p.hand = cardset::SetOf(view.hand);
    p.taken = cardset::SetOf(view.taken) & ~p.hand;
    // A pile card in the hand is the top card just taken: it is the hand's now.
    p.pile = cardset::SetOf(view.pile) & ~p.hand & ~p.taken;
    p.unseen = cardset::kFullDeck & ~p.hand & ~p.pile & ~p.taken;
    int depth = 0;
    for (auto it = view.pile.rbegin(); it != view.pile.rend() && depth < tuning.recentDepth; ++it) {
        const int bit = cardset::BitOf(*it);
        // A card that is no longer the pile's is skipped without using up the depth, so a top card
        // just taken does not push out an older one.
        if (bit < 0 || !(p.pile & Bit(bit))) continue;
        p.recent |= Bit(bit);
        ++depth;
    }
    const int unseen = Count(p.unseen);
    p.unseenInHuman = kHumanHand - Count(p.taken);
    if (p.unseenInHuman < 0) p.unseenInHuman = 0;
    if (p.unseenInHuman > unseen) p.unseenInHuman = unseen;
    // With 10 cards in the hand, 5 in the pile and 1 taken, 36 are unseen; 9 of them are the
    // human's and 27 form the stock.
    p.stockSize = unseen - p.unseenInHuman;
    p.ownPoints = view.ownPoints;
    p.opponentPoints = view.opponentPoints;

    // Everything visible enters the seed. The pile is mixed card by card, so its order matters,
    // while the hand and the taken cards count as sets.
    std::uint64_t h = Mix(p.hand);
    for (const Card* card : view.pile)
        h = Mix(h ^ static_cast<std::uint64_t>(cardset::BitOf(card) + 2));
    h = Mix(h ^ p.taken);
    // The shift keeps the two totals apart, so 10 to 20 gives a different seed from 20 to 10.
    h = Mix(h ^ (static_cast<std::uint64_t>(view.ownPoints) << 32) ^
            static_cast<std::uint64_t>(view.opponentPoints));
    p.seed = h;
    return p;
}

// Plays the human's earlier turns in simple form: draw a card, then throw the one that leaves the
// least deadwood, the dearer one on a tie. The pinned cards are never thrown, since the human is
// known to hold them still.
CardSet MasterAI::GrowHand(CardSet human, CardSet pinned, const std::array<int, 52>& order, int n,
                           int draws) const {
    // The draws come from the unseen cards outside the hand, in shuffled order.
    for (int next = 0, d = 0; d < draws && next < n; ++next) {
        const int card = order[static_cast<std::size_t>(next)];
        // A card already in the hand does not use up a draw; if the unseen cards run out, the hand
        // simply gets fewer draws.
        if (human & Bit(card)) continue;
        ++d;
        const CardSet grown = human | Bit(card);
        int best = 1 << 30;
        int throwBit = -1;
        for (CardSet rest = grown & ~pinned; rest; rest &= rest - 1) {
            const int bit = Lowest(rest);
            const int deadwood = cardset::Deadwood(grown & ~Bit(bit));
            // The tie test is reached only with a real throwBit, because no deadwood equals the
            // starting value of best.
            if (deadwood < best ||
                (deadwood == best && cardset::ValueOf(bit) > cardset::ValueOf(throwBit))) {
                best = deadwood;
                throwBit = bit;
            }
        }
        // With nothing free to throw, the draw is undone so that the hand keeps its size.
        human = throwBit < 0 ? human : grown & ~Bit(throwBit);
    }
    return human;
}

namespace {

// The pairs of cards that make a three-card meld with `card`: two sets of its
// rank, and the runs of its suit around it.
int MeldPartners(int card, std::array<CardSet, 6>& pairs) {
    const int suit = cardset::SuitOf(card);
    const int rank = cardset::RankOf(card);
    // The three other suits give three pairs, and a middle rank has three runs: a 5 goes with 3-4,
    // 4-6 and 6-7. That makes at most six, the size of the array.
    int n = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (a != suit && b != suit)
                pairs[static_cast<std::size_t>(n++)] =
                    Bit(a * 13 + rank - 1) | Bit(b * 13 + rank - 1);
    for (int low = rank - 2; low <= rank; ++low) {
        // The Ace is low only: an Ace gets just 2-3 and a King just Jack-Queen.
        if (low < 1 || low + 2 > 13) continue;
        CardSet run = 0;
        for (int r = low; r < low + 3; ++r)
            if (r != rank) run |= Bit(suit * 13 + r - 1);
        pairs[static_cast<std::size_t>(n++)] = run;
    }
    return n;
}

}  // namespace

// Builds one possible human hand. It starts from the taken cards, gives some of them partners that
// complete a meld, and fills the remaining room in shuffled order.
CardSet MasterAI::DealHand(const Position& position, const std::array<int, 52>& order, int n,
                           std::uint64_t random) const {
    CardSet dealt = position.taken;
    int room = position.unseenInHuman;
    WorldRandom pick(random);
    for (CardSet rest = position.taken; rest && room > 0; rest &= rest - 1) {
        const int card = Lowest(rest);
        // Partners dealt for an earlier taken card may already serve this one: if two sevens were
        // taken and the first received a third seven, the second needs nothing.
        if (cardset::MeldsWith(card, dealt)) continue;
        // The top 24 bits fit a float exactly and stay below 2^24, so a share of 0 always skips
        // the card, 1 never does, and 0.6 lets about 60 in 100 through.
        if (static_cast<float>(pick.Next() >> 40) >=
            tuning.takenMeldShare * static_cast<float>(1 << 24))
            continue;
        std::array<CardSet, 6> pairs{};
        std::array<CardSet, 6> fitting{};
        int fits = 0;
        const int count = MeldPartners(card, pairs);
        for (int k = 0; k < count; ++k) {
            const CardSet pair = pairs[static_cast<std::size_t>(k)];
            const CardSet missing = pair & ~dealt;
            // A pair is dropped when a missing partner is visible elsewhere, or when it needs more
            // cards than there is room for; partners already dealt cost no room.
            if ((missing & position.unseen) != missing || Count(missing) > room) continue;
            fitting[static_cast<std::size_t>(fits++)] = missing;
        }
        if (fits == 0) continue;
        const CardSet chosen = fitting[static_cast<std::size_t>(pick.Below(fits))];
        dealt |= chosen;
        room -= Count(chosen);
    }
    for (int i = 0; i < n && room > 0; ++i) {
        const CardSet card = Bit(order[static_cast<std::size_t>(i)]);
        if (dealt & card) continue;
        dealt |= card;
        --room;
    }
    return dealt;
}

// Multiplies one factor for each pile card that would have melded with this hand. With factors of
// 0.2 for recent cards and 0.5 for older ones, one of each gives 0.1; a hand that melds with none
// of them keeps 1.
float MasterAI::PileLikelihood(CardSet human, const Position& position) const {
    float keep = 1.0f;
    for (CardSet rest = position.pile; rest; rest &= rest - 1) {
        const int card = Lowest(rest);
        if (!cardset::MeldsWith(card, human)) continue;
        keep *= (position.recent & Bit(card)) ? tuning.recentEvidence : tuning.passEvidence;
    }
    return keep;
}

// Estimates how likely each card is to be in the stock from how often the worlds place it in the
// human's hand. With a weighting of 1, a card held in 25 of 100 worlds weighs 0.75. Without worlds
// all weights are 1.
void MasterAI::WeighStock(const Position& position, bool tempo) {
    std::array<int, cardset::kCards> held{};
    for (int w = 0; w < worldCount_; ++w)
        for (CardSet rest = worlds_[static_cast<std::size_t>(w)] & position.unseen; rest;
             rest &= rest - 1)
            ++held[static_cast<std::size_t>(Lowest(rest))];
    const float share =
        worldCount_ ? tuning.stockWeighting / static_cast<float>(worldCount_) : 0.0f;
    for (int c = 0; c < cardset::kCards; ++c)
        stockWeight_[static_cast<std::size_t>(c)] =
            1.0f - share * static_cast<float>(held[static_cast<std::size_t>(c)]);
    // Set to 0 when it is not wanted, so no value from an earlier position lingers.
    threat_ =
        tempo && tuning.evaluation == MasterEvaluation::kLearned ? KnockThreat(position) : 0.0f;
}

// Overwrites the shared worlds, so whatever was computed from the previous ones must be finished
// before this call.
void MasterAI::SampleWorlds(const Position& position, int maxGrowth, bool tempo) {
    std::array<int, 52> order{};
    int n = 0;
    for (CardSet rest = position.unseen; rest; rest &= rest - 1)
        order[static_cast<std::size_t>(n++)] = Lowest(rest);
    WorldRandom random(position.seed);
    // With 27 cards left in the stock, 4 have been drawn and the human gets 2 of those draws,
    // subject to the cap.
    int draws = (kFullStock - position.stockSize) / 2;
    if (draws < 0) draws = 0;
    if (draws > maxGrowth) draws = maxGrowth;
    // Limited by the room in worlds_, whatever the tuning asks for.
    worldCount_ = tuning.worlds < kMaxWorlds ? tuning.worlds : kMaxWorlds;
    for (int w = 0; w < worldCount_; ++w) {
        // Every card in the pile was thrown by the human or passed on by it:
        // a hand that would have melded it is less likely, so such hands are
        // kept only now and then (the more such cards, the rarer).
        CardSet human = 0;
        // Below any likelihood, so the first attempt is always remembered and a world is still
        // filled when every attempt is refused.
        float likeliest = -1.0f;
        for (int attempt = 0; attempt < tuning.passAttempts; ++attempt) {
            // A Fisher-Yates shuffle; starting from the previous order instead of a sorted one
            // does not bias it.
            for (int i = n - 1; i > 0; --i) {
                const int j = random.Below(i + 1);
                const int swap = order[static_cast<std::size_t>(i)];
                order[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(j)];
                order[static_cast<std::size_t>(j)] = swap;
            }
            // The same order serves both calls, so the growth draws skip the cards just dealt.
            // DealHand gets a seed of its own, which moves this generator on by one step however
            // many picks it makes.
            const CardSet dealt = GrowHand(DealHand(position, order, n, random.Next()),
                                           position.taken, order, n, draws);
            const float keep = PileLikelihood(dealt, position);
            // Accepts with probability keep; a likelihood of 1 always passes, as the random part
            // stays below 2^24.
            const bool accepted =
                static_cast<float>(random.Next() >> 40) < keep * static_cast<float>(1 << 24);
            if (keep > likeliest) {
                likeliest = keep;
                human = dealt;
            }
            if (accepted) {
                human = dealt;
                break;
            }
        }
        worlds_[static_cast<std::size_t>(w)] = human;
    }
    // Must come last, since it counts the cards of the finished worlds.
    WeighStock(position, tempo);
}

float MasterAI::DeadwoodAfterNextDraw(CardSet kept, CardSet unseen) const {
    if (!unseen) return static_cast<float>(cardset::Deadwood(kept));
    // Each unseen card weighed by how likely it is to be in the stock, not in
    // the human's hand.
    float sum = 0.0f;
    float weights = 0.0f;
    for (CardSet rest = unseen; rest; rest &= rest - 1) {
        const int card = Lowest(rest);
        const float weight = stockWeight_[static_cast<std::size_t>(card)];
        // A strong weighting can bring a weight to zero or below; such a card counts as out of
        // reach and must not pull the mean the wrong way.
        if (weight <= 0.0f) continue;
        sum +=
            weight * static_cast<float>(cardset::DeadwoodAfterDiscard(kept | Bit(card), nullptr));
        weights += weight;
    }
    return weights > 0.0f ? sum / weights : static_cast<float>(cardset::Deadwood(kept));
}

// The average harm of throwing this card: if it melds with the human's hand in 30 of 100 worlds,
// the cost is 0.3 times the penalty, plus a share for those worlds where it also lets the human
// knock.
float MasterAI::FeedCost(int card) const {
    if (worldCount_ == 0) return 0.0f;
    float sum = 0.0f;
    for (int w = 0; w < worldCount_; ++w) {
        const CardSet human = worlds_[static_cast<std::size_t>(w)];
        if (!cardset::MeldsWith(card, human)) continue;
        sum += tuning.feedPenalty;
        // Tested first so that the deadwood search is skipped when this cost is switched off.
        if (tuning.feedKnockCost > 0.0f &&
            cardset::DeadwoodAfterDiscard(human | Bit(card), nullptr) <= 10)
            sum += tuning.feedKnockCost;
    }
    return sum / static_cast<float>(worldCount_);
}

// Lower is better. The learned value runs the other way, hence the minus sign, which
// BestDiscardByPlayout undoes when it reports a value.
float MasterAI::DiscardCost(CardSet hand, int discard, const Position& position) const {
    if (tuning.evaluation == MasterEvaluation::kLearned)
        return -LearnedValue(hand, discard, position);
    const CardSet kept = hand & ~Bit(discard);
    return DeadwoodAfterNextDraw(kept, position.unseen) +
           tuning.keptDeadwoodWeight * static_cast<float>(cardset::Deadwood(kept)) +
           FeedCost(discard);
}

// Adds the match bonus when the deal brings a side to 100 or more. At 85 points, winning 20 counts
// 20 plus the bonus and winning 10 counts just 10; a loss that takes the opponent there is lowered
// likewise.
float MasterAI::DealValue(int points, const Position& position) const {
    float value = static_cast<float>(points);
    if (points > 0 && position.ownPoints + points > 99) value += tuning.matchBonus;
    if (points < 0 && position.opponentPoints - points > 99) value -= tuning.matchBonus;
    return value;
}

int MasterAI::ClosingPoints(CardSet closer, int closerDeadwood, CardSet defender) {
    // Ten cards with no deadwood are gin, which takes no lay-offs; a knock
    // meets the defender's lay-offs first.
    const bool gin = closerDeadwood == 0;
    const int theirs =
        gin ? cardset::Deadwood(defender)
            : cardset::DeadwoodAfterLayOffs(defender, cardset::ArrangementOf(closer));
    const rules::DealScore score = rules::ScoreDeal(
        gin ? rules::CloseType::kGin : rules::CloseType::kKnock, closerDeadwood, theirs);
    // Signed from the closer's side: negative when the defender scores.
    return score.closerScores ? score.points : -score.points;
}

// Plays one world to its end with both hands open to the simulation and returns the result from
// the computer's side. `kept` is the hand after `discard` has been thrown, so the human moves
// first.
float MasterAI::PlayOut(CardSet kept, int discard, int w, const Position& position) const {
    const CardSet human = worlds_[static_cast<std::size_t>(w)];
    std::array<int, 52> stock{};
    int size = 0;
    for (CardSet rest = position.unseen & ~human; rest; rest &= rest - 1)
        stock[static_cast<std::size_t>(size++)] = Lowest(rest);
    // The seed depends on the position and the world but not on the discard, so all candidates
    // meet the same stock order and differ only through the card thrown.
    WorldRandom random(Mix(position.seed ^ static_cast<std::uint64_t>(w + 1)));
    for (int i = size - 1; i > 0; --i) {
        const int j = random.Below(i + 1);
        const int swap = stock[static_cast<std::size_t>(i)];
        stock[static_cast<std::size_t>(i)] = stock[static_cast<std::size_t>(j)];
        stock[static_cast<std::size_t>(j)] = swap;
    }
    CardSet hands[2] = {kept, human};
    int top = discard;
    int side = 1;
    // The deal's own limits: the stock's last two cards are never drawn, and
    // turns of pile cards only, without a stock draw, end it drawn.
    int pileTurns = 0;
    for (int next = 0; size - next > rules::kStockKept && pileTurns < rules::kPileTurnsForDraw;) {
        const CardSet hand = hands[side];
        // The plain rule both sides follow: take the top card when it lowers
        // the deadwood, throw what leaves the least, close as soon as allowed.
        int drawn = top;
        const CardSet withTop = hand | Bit(top);
        int throwBit = -1;
        int left = 1 << 30;
        // Runs over the hand without the top card, because a card taken from the pile may not be
        // thrown straight back.
        for (CardSet rest = hand; rest; rest &= rest - 1) {
            const int bit = Lowest(rest);
            const int deadwood = cardset::Deadwood(withTop & ~Bit(bit));
            if (deadwood < left ||
                (deadwood == left && cardset::ValueOf(bit) > cardset::ValueOf(throwBit))) {
                left = deadwood;
                throwBit = bit;
            }
        }
        ++pileTurns;
        // Only a strict gain takes the pile card. Otherwise a stock card replaces it, the throw is
        // chosen afresh and may be the drawn card itself, and the count of pile turns starts
        // again.
        if (left >= cardset::Deadwood(hand)) {
            drawn = stock[static_cast<std::size_t>(next++)];
            left = cardset::DeadwoodAfterDiscard(hand | Bit(drawn), &throwBit);
            pileTurns = 0;
        }
        const CardSet after = (hand | Bit(drawn)) & ~Bit(throwBit);
        if (left <= rules::kKnockLimit) {
            const int points = ClosingPoints(after, left, hands[1 - side]);
            // The points are the closer's, so they change sign when the human closes.
            return DealValue(side == 0 ? points : -points, position);
        }
        hands[side] = after;
        top = throwBit;
        side = 1 - side;
    }
    return DealValue(0, position);
}

int MasterAI::RankDiscards(CardSet hand, CardSet forbidden, const Position& position,
                           std::array<int, 16>& bits, std::array<float, 16>& costs) const {
    // If the ban leaves nothing to throw it is lifted, so a hand with cards always yields a
    // candidate.
    CardSet candidates = hand & ~forbidden;
    if (!candidates) candidates = hand;
    int n = 0;
    for (CardSet rest = candidates; rest && n < 16; rest &= rest - 1) {
        const int bit = Lowest(rest);
        const float cost = DiscardCost(hand, bit, position);
        int i = n++;
        // Insertion into ascending cost: after 5 and 3, a cost of 4 moves the 5 up and lands
        // between them. On equal costs the card of higher value comes first, which sheds more
        // points.
        for (; i > 0 &&
               (costs[static_cast<std::size_t>(i - 1)] > cost ||
                (costs[static_cast<std::size_t>(i - 1)] == cost &&
                 cardset::ValueOf(bits[static_cast<std::size_t>(i - 1)]) < cardset::ValueOf(bit)));
             --i) {
            costs[static_cast<std::size_t>(i)] = costs[static_cast<std::size_t>(i - 1)];
            bits[static_cast<std::size_t>(i)] = bits[static_cast<std::size_t>(i - 1)];
        }
        costs[static_cast<std::size_t>(i)] = cost;
        bits[static_cast<std::size_t>(i)] = bit;
    }
    return n;
}

// Returns the bit of the best discard, or -1 when there is none. `value` may be null; otherwise it
// receives the expected points of playing on, or 0 when no playouts are configured.
int MasterAI::BestDiscardByPlayout(CardSet hand, CardSet forbidden, const Position& position,
                                   float* value) const {
    // The look-ahead ranks every discard; the few best are played out.
    std::array<int, 16> bits{};
    std::array<float, 16> costs{};
    const int n = RankDiscards(hand, forbidden, position, bits, costs);
    const int worlds = tuning.playoutWorlds < worldCount_ ? tuning.playoutWorlds : worldCount_;
    const int played = tuning.playoutCandidates < n ? tuning.playoutCandidates : n;
    if (worlds <= 0 || played <= 0) {
        if (value) *value = 0.0f;
        return n ? bits[0] : -1;
    }
    // The learned evaluation is already an estimate of the deal's points.
    if (tuning.evaluation == MasterEvaluation::kLearned && tuning.learnedKnock) {
        // Costs are negated learned values, so a second negation gives back the estimate.
        if (value) *value = n ? -costs[0] : 0.0f;
        return n ? bits[0] : -1;
    }
    int best = 0;
    float bestValue = 0.0f;
    for (int c = 0; c < played; ++c) {
        const int bit = bits[static_cast<std::size_t>(c)];
        float sum = 0.0f;
        for (int w = 0; w < worlds; ++w)
            sum += PlayOut(hand & ~Bit(bit), bit, w, position);
        const float mean = sum / static_cast<float>(worlds);
        // The first candidate is always accepted because means can be negative; later ones must be
        // strictly better, so a tie keeps the better-ranked discard.
        if (c == 0 || mean > bestValue) {
            bestValue = mean;
            best = c;
        }
    }
    if (value) *value = bestValue;
    return bits[static_cast<std::size_t>(best)];
}

// Compares the deadwood left after taking the top card with the average left after a stock draw.
// takeWeighed stays false when the card has no bit or no card is unseen, and the two figures then
// mean nothing.
void MasterAI::AppraiseTake(const Card* top, const MasterView& view, MasterAppraisal& out) {
    out.takeWeighed = false;
    out.taking = out.drawing = 0.0f;
    const int topBit = cardset::BitOf(top);
    if (topBit < 0) return;
    const Position position = Read(view);
    // The comparison starts from the hand without the top card, even if the view already counts it
    // there.
    const CardSet hand = position.hand & ~Bit(topBit);
    const int n = Count(position.unseen);
    if (n == 0) return;
    const int taking = DeadwoodKeeping(hand | Bit(topBit), topBit);
    if (tuning.weighTakeByWorlds) {
        SampleWorlds(position, tuning.maxGrowth, false);
    } else {
        // Without worlds all unseen cards are equally likely to be drawn; leftover weights from an
        // earlier position would distort the mean.
        stockWeight_.fill(1.0f);
    }
    out.takeWeighed = true;
    out.taking = static_cast<float>(taking);
    out.drawing = DeadwoodAfterNextDraw(hand, position.unseen);
}

bool MasterAI::IsValidCard(const Card* top, const MasterView& view) {
    MasterAppraisal appraisal;
    AppraiseTake(top, view, appraisal);
    // A tie goes to the stock: 20 against 22.4 takes the card, 20 against 20 does not.
    return appraisal.takeWeighed && appraisal.taking < appraisal.drawing;
}

void MasterAI::AppraiseDiscards(const MasterView& view, MasterAppraisal& out) {
    out.discards = 0;
    const Position position = Read(view);
    if (!position.hand) return;
    SampleWorlds(position, tuning.maxGrowth);
    // Reports the ranking alone, without playouts, so its first entry can differ from the card
    // ThrowCard picks.
    out.discards = RankDiscards(position.hand, JustTaken(view, position.hand), position,
                                out.discardBit, out.discardCost);
}

Card* MasterAI::ThrowCard(const MasterView& view) {
    const Position position = Read(view);
    if (!position.hand) return nullptr;
    SampleWorlds(position, tuning.maxGrowth);
    return ThrowByWorlds(view, position);
}

// Relies on the worlds already sampled for this position; ThrowCard does that just before the
// call.
Card* MasterAI::ThrowByWorlds(const MasterView& view, const Position& position) const {
    return CardOfBit(view.hand, BestDiscardByPlayout(position.hand, JustTaken(view, position.hand),
                                                     position, nullptr));
}

// Fills both sides of the decision in expected points. `laid` is the card thrown on closing, `own`
// the deadwood left after it, and playoutWorlds must be positive because it divides the sum.
void MasterAI::WeighClose(const MasterView& view, const Position& position, int laid, int own,
                          int playoutWorlds, float& knocking, float& playingOn) {
    knocking = 0.0f;
    // Uses the first playoutWorlds worlds, the same ones the playouts start from.
    for (int w = 0; w < playoutWorlds; ++w) {
        const CardSet theirs = worlds_[static_cast<std::size_t>(w)];
        knocking += DealValue(ClosingPoints(position.hand & ~Bit(laid), own, theirs), position);
    }
    knocking /= static_cast<float>(playoutWorlds);
    playingOn = 0.0f;
    // The learned estimate was fitted on the discards' worlds, not the knock's.
    if (tuning.evaluation == MasterEvaluation::kLearned && tuning.learnedKnock)
        SampleWorlds(position, tuning.maxGrowth);
    // Any new sampling has to stay after the knocking sum, since it replaces the worlds that sum
    // reads.
    BestDiscardByPlayout(position.hand, JustTaken(view, position.hand), position, &playingOn);
}

bool MasterAI::WantsToClose(const MasterView& view) {
    const Position position = Read(view);
    // A hand that has not drawn has no spare card to lay down, so it closes only if it has no
    // deadwood already.
    if (Count(position.hand) <= kHumanHand) return cardset::Deadwood(position.hand) == 0;
    int laid = -1;
    const int own = cardset::DeadwoodAfterDiscard(position.hand, &laid);
    if (own == 0) return true;
    // Above 10 no knock is allowed, which also saves the sampling.
    if (own > 10) return false;
    SampleWorlds(position, tuning.closeGrowth);
    const int playoutWorlds =
        tuning.playoutWorlds < worldCount_ ? tuning.playoutWorlds : worldCount_;
    // Without playouts nothing weighs the knock: it knocks (MasterTuning).
    if (playoutWorlds <= 0 || tuning.playoutCandidates <= 0) return true;
    // Knocking now against playing on, over the same worlds.
    float knocking = 0.0f, playingOn = 0.0f;
    WeighClose(view, position, laid, own, playoutWorlds, knocking, playingOn);
    // A tie knocks, taking the points now.
    return knocking >= playingOn;
}

// Goes through the steps of WantsToClose but reports the two values. closeWeighed stays false for
// a hand that has not drawn, for deadwood above 10 and when playouts are off; both values are then
// 0 and carry no meaning.
void MasterAI::AppraiseClose(const MasterView& view, MasterAppraisal& out) {
    out.closeWeighed = false;
    out.knocking = out.playingOn = 0.0f;
    const Position position = Read(view);
    if (Count(position.hand) <= kHumanHand) return;
    int laid = -1;
    const int own = cardset::DeadwoodAfterDiscard(position.hand, &laid);
    if (own > 10) return;
    // Gin always closes, but it is worth knowing by how much.
    SampleWorlds(position, tuning.closeGrowth);
    const int playoutWorlds =
        tuning.playoutWorlds < worldCount_ ? tuning.playoutWorlds : worldCount_;
    if (playoutWorlds <= 0 || tuning.playoutCandidates <= 0) return;
    out.closeWeighed = true;
    WeighClose(view, position, laid, own, playoutWorlds, out.knocking, out.playingOn);
}
