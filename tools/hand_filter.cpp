/*
 * Keeps a weighted set of guesses at the other side's ten cards and corrects it move by move.
 * Start deals the guesses; after that the moves must arrive in the order they were played, since
 * they update the shared sets that Pool and the throw model read. A take or pass is weighed by
 * WouldTake, a throw by ThrowLikelihood, and Normalize redraws the guesses once too few of them
 * carry the weight. FeedRate and SampleHands read the result. A card is one bit, at suit * 13 +
 * rank - 1.
 */
#include "tools/hand_filter.h"

namespace duel {

using cardset::Bit;
using cardset::CardSet;
using cardset::Count;
using cardset::Lowest;

namespace {

// The range check keeps a neighbour from landing in the next suit: rank 14 of suit 0 would
// otherwise be bit 13, the ace of suit 1.
bool Has(CardSet hand, int suit, int rank) {
    return rank >= 1 && rank <= 13 && (hand & Bit(suit * 13 + rank - 1));
}

CardSet MeldedCards(CardSet hand) {
    const cardset::Melds melds = cardset::ArrangementOf(hand);
    CardSet all = 0;
    for (int k = 0; k < melds.count; ++k)
        all |= melds.meld[static_cast<std::size_t>(k)];
    return all;
}

}  // namespace

// Clears the k lowest bits and returns the next one, so the cards are about equally likely.
// Returns -1 for an empty set.
int HandFilter::RandomOf(CardSet cards) {
    int n = Count(cards);
    if (n == 0) return -1;
    int k = static_cast<int>(rng_() % static_cast<std::uint64_t>(n));
    for (; k > 0; --k)
        cards &= cards - 1;
    return Lowest(cards);
}

void HandFilter::Start(CardSet ownHand, int upcard, std::uint64_t seed) {
    rng_.seed(seed);
    // Pool leaves out seen_, so it must be set before the hands are dealt. Each hand draws from a
    // pool without its own cards, so no card repeats within it.
    seen_ = ownHand | Bit(upcard);
    otherTaken_ = 0;
    gone_ = Bit(upcard);
    ownTaken_ = 0;
    pendingDraw_ = false;
    ps_.assign(static_cast<std::size_t>(particles), Particle{});
    for (Particle& p : ps_) {
        for (int i = 0; i < 10; ++i)
            p.hand |= Bit(RandomOf(Pool(p.hand)));
        p.weight = 1.0;
    }
    active = true;
}

void HandFilter::Normalize() {
    double sum = 0, sq = 0;
    for (const Particle& p : ps_) {
        sum += p.weight;
        sq += p.weight * p.weight;
    }
    // No hand explains the moves: the hands stay and count equally again, which also avoids
    // dividing by zero below.
    if (sum <= 0) {
        for (Particle& p : ps_)
            p.weight = 1.0;
        return;
    }
    // The effective number of hands. Weights 1, 0.1, 0.1, 0.1 give 1.69 / 1.03, about 1.6, under
    // half of 4, so the hands are redrawn; 1, 1, 0.1, 0.1 give about 2.4 and stay.
    const double ess = sum * sum / sq;
    if (ess >= 0.5 * static_cast<double>(ps_.size())) return;
    // A separate list, because SampleHands still reads ps_ while it fills this one.
    std::vector<CardSet> hands(ps_.size());
    SampleHands(hands.data(), static_cast<int>(hands.size()));
    for (std::size_t k = 0; k < ps_.size(); ++k)
        ps_[k] = {hands[k], 1.0};
}

// A hand holding the drawn card swaps it for a random unseen one and keeps its weight. seen_ is
// updated first, or the pool could give the same card back.
void HandFilter::OwnDraws(int card) {
    if (!active || card < 0) return;
    seen_ |= Bit(card);
    for (Particle& p : ps_) {
        if (!(p.hand & Bit(card))) continue;
        p.hand &= ~Bit(card);
        p.hand |= Bit(RandomOf(Pool(p.hand)));
    }
}

void HandFilter::OwnTakes(int card) {
    if (!active || card < 0) return;
    // seen_ needs no change: the card was marked when it reached the pile.
    gone_ &= ~Bit(card);
    ownTaken_ |= Bit(card);
}

void HandFilter::OwnThrows(int card) {
    if (!active || card < 0) return;
    seen_ |= Bit(card);
    gone_ |= Bit(card);
    ownTaken_ &= ~Bit(card);
}

bool HandFilter::WouldTake(CardSet hand10, int top) const {
    const CardSet with = hand10 | Bit(top);
    if (Count(MeldedCards(with)) > Count(MeldedCards(hand10))) return true;
    return cardset::DeadwoodAfterDiscard(with, nullptr) <= 10;
}

void HandFilter::OtherPasses(int top) {
    if (!active || top < 0) return;
    // A factor of mismatch rather than 0 keeps a hand in play when the real player departs from
    // the model.
    for (Particle& p : ps_)
        if (WouldTake(p.hand, top)) p.weight *= mismatch;
    Normalize();
}

void HandFilter::OtherTakes(int top) {
    if (!active || top < 0) return;
    for (Particle& p : ps_) {
        // The choice is judged on the ten cards before the take; the hand then stays at eleven
        // until OtherThrows.
        if (!WouldTake(p.hand, top)) p.weight *= mismatch;
        p.hand |= Bit(top);
    }
    gone_ &= ~Bit(top);
    otherTaken_ |= Bit(top);
    seen_ |= Bit(top);
    pendingDraw_ = false;
    Normalize();
}

void HandFilter::OtherDraws() {
    if (!active) return;
    // The drawn card is unknown, so the hands stay at ten cards until OtherThrows accounts for it.
    pendingDraw_ = true;
}

namespace {

// The level's keep-scores of the cards of one eleven-card hand, as it sees
// them: the pile and the other side's taken cards are gone.
class KeepScores {
  public:
    // The hand's own cards count as unavailable too, since they cannot still come.
    KeepScores(CardSet hand, CardSet unavailable, CardSet heldByOther, CardSet pile)
        : hand_(hand),
          melded_(MeldedCards(hand)),
          unavailable_(unavailable | hand),
          heldByOther_(heldByOther),
          pile_(pile) {}

    CardSet Candidates() const { return hand_ & ~melded_; }

    // 0 loose or a dead pair, 1 waiting on a gap, 2 or 4 a pair by the cards
    // still to come, 5 a card in two live pairs; 2 more for a rank the other
    // side collects.
    int Score(int card) const {
        const int suit = cardset::SuitOf(card);
        const int rank = cardset::RankOf(card);
        int score = PairScore(suit, rank);
        if (CollectedRank(suit, rank)) score += 2;
        return score;
    }

    // Whether `thrown` is what the level throws from `pool`: the lowest score,
    // the highest rank on equal scores.
    bool ThrowsFirst(CardSet pool, int thrown) const {
        // Also ensures the pool is not empty. Cards equal in both score and rank all pass, such as
        // two loose kings.
        if (!(pool & Bit(thrown))) return false;
        int bestScore = 1 << 30, bestRank = -1;
        for (CardSet rest = pool; rest; rest &= rest - 1) {
            const int card = Lowest(rest);
            const int score = Score(card);
            if (score < bestScore || (score == bestScore && cardset::RankOf(card) > bestRank)) {
                bestScore = score;
                bestRank = cardset::RankOf(card);
            }
        }
        return Score(thrown) == bestScore && cardset::RankOf(thrown) == bestRank;
    }

  private:
    bool Available(int suit, int rank) const {
        return rank >= 1 && rank <= 13 && !(unavailable_ & Bit(suit * 13 + rank - 1));
    }

    // Outs are the cards still to come that would complete a pair. For a 7 with a loose 6 of its
    // suit they are the 5 and the 8: both to come score 4, one scores 2, none 0. An ace with its 2
    // has one out at most, as rank 0 is never available.
    int PairScore(int suit, int rank) const {
        int sameRank = 0, sameRankToCome = 0;
        for (int s = 0; s < 4; ++s) {
            if (s == suit) continue;
            if (Has(hand_, s, rank))
                ++sameRank;
            else if (Available(s, rank))
                ++sameRankToCome;
        }
        const bool below = Has(hand_, suit, rank - 1);
        const bool above = Has(hand_, suit, rank + 1);
        if (sameRank == 0 && !below && !above) {
            const bool gapBelow = Has(hand_, suit, rank - 2) && Available(suit, rank - 1);
            const bool gapAbove = Has(hand_, suit, rank + 2) && Available(suit, rank + 1);
            return gapBelow || gapAbove ? 1 : 0;
        }
        int pairs = 0, livePairs = 0, mostOuts = 0;
        bool freePartner = false;
        const auto pair = [&](int outs, int partner) {
            ++pairs;
            if (!(melded_ & Bit(partner))) freePartner = true;
            if (outs > 0) ++livePairs;
            if (outs > mostOuts) mostOuts = outs;
        };
        for (int s = 0; s < 4; ++s)
            if (s != suit && Has(hand_, s, rank))
                pair(sameRankToCome > 2 ? 2 : sameRankToCome, s * 13 + rank - 1);
        if (below)
            pair(Available(suit, rank - 2) + Available(suit, rank + 1), suit * 13 + rank - 2);
        if (above) pair(Available(suit, rank - 1) + Available(suit, rank + 2), suit * 13 + rank);
        // Partners that sit in melds already, or pairs nothing can complete,
        // are worth nothing to keep.
        if (!freePartner || livePairs == 0) return 0;
        // A 7 with a loose second 7 and an 8 of its suit, both pairs live, scores 5. With three
        // partners the pair with the most outs decides instead.
        if (pairs == 2 && livePairs == 2) return 5;
        return 2 * mostOuts;
    }

    bool CollectedRank(int suit, int rank) const {
        int held = 0, gone = 0;
        for (int s = 0; s < 4; ++s) {
            if (s == suit) continue;
            held += (heldByOther_ & Bit(s * 13 + rank - 1)) != 0;
            gone += (pile_ & Bit(s * 13 + rank - 1)) != 0;
        }
        // Two cards held against one in the pile count as collecting; one against one does not.
        return held > gone;
    }

    CardSet hand_, melded_, unavailable_, heldByOther_, pile_;
};

CardSet FaceCards(CardSet cards) {
    CardSet faces = 0;
    for (CardSet rest = cards; rest; rest &= rest - 1)
        if (cardset::RankOf(Lowest(rest)) > 10) faces |= Bit(Lowest(rest));
    return faces;
}

int HighestValue(CardSet cards) {
    int highest = 0;
    for (CardSet rest = cards; rest; rest &= rest - 1)
        if (cardset::ValueOf(Lowest(rest)) > highest) highest = cardset::ValueOf(Lowest(rest));
    return highest;
}

int TenPointCards(CardSet cards) {
    int tens = 0;
    for (CardSet rest = cards; rest; rest &= rest - 1)
        tens += cardset::ValueOf(Lowest(rest)) == 10;
    return tens;
}

}  // namespace

float HandFilter::ThrowLikelihood(CardSet hand, int thrown) const {
    // Seen from the modelled player's seat, so the cards its opponent is known to hold are
    // ownTaken_. This seat's other cards stay out, as that player cannot know them.
    const KeepScores scores(hand, gone_ | ownTaken_, ownTaken_, gone_);
    const CardSet candidates = scores.Candidates();
    if (!(candidates & Bit(thrown))) return mismatch;
    if (scores.ThrowsFirst(candidates, thrown)) return 1.0f;
    // Its other styles: with five ten-point cards it weighs only the face
    // cards; with eight cards melded it throws the card of highest value.
    const CardSet faces = FaceCards(candidates);
    // Tens count towards the five, melded or not, but only unmelded jacks, queens and kings are
    // compared.
    if (TenPointCards(hand) >= 5 && faces && scores.ThrowsFirst(faces, thrown)) return 1.0f;
    // Ties share the half: of a loose king and a loose jack the king goes first, yet throwing the
    // jack still gives 0.5.
    if (cardset::ValueOf(thrown) == HighestValue(candidates)) return 0.5f;
    return mismatch;
}

void HandFilter::OtherThrows(int card) {
    if (!active || card < 0) return;
    for (Particle& p : ps_) {
        CardSet hand = p.hand;
        if (pendingDraw_) {
            if (hand & Bit(card)) {
                // The thrown card was held before the draw, so the draw was another card, added
                // here to judge the throw on eleven.
                hand |= Bit(RandomOf(Pool(hand)));
            } else {
                // The drawn card was the one thrown.
                p.weight /= static_cast<double>(Count(Pool(hand)) > 0 ? Count(Pool(hand)) : 1);
                hand |= Bit(card);
            }
        } else if (!(hand & Bit(card))) {
            // After a take the hand is complete, so lacking the thrown card rules it out. It is
            // repaired all the same, because Normalize revives it if every weight falls to 0.
            p.weight = 0;
            hand |= Bit(card);
            // Keep ten cards: drop a hidden card at random.
            const int drop = RandomOf(hand & ~otherTaken_ & ~Bit(card));
            if (drop >= 0) hand &= ~Bit(drop);
        }
        p.weight *= ThrowLikelihood(hand, card);
        p.hand = hand & ~Bit(card);
    }
    pendingDraw_ = false;
    // Marked only after the loop, so that Pool still counts the thrown card among those that could
    // have been drawn.
    seen_ |= Bit(card);
    gone_ |= Bit(card);
    otherTaken_ &= ~Bit(card);
    Normalize();
}

void HandFilter::SampleHands(CardSet* out, int n) {
    // Systematic resampling: one random offset, then n evenly spaced draws.
    double sum = 0;
    for (const Particle& p : ps_)
        sum += p.weight;
    // With weights 3 and 1 and n = 4 the step is 1; at an offset of 0.5 the targets 0.5, 1.5 and
    // 2.5 fall on the first hand, 3.5 on the second. Needs n above 0 and at least one particle.
    const double step = sum / n;
    const double offset = std::uniform_real_distribution<double>(0, step)(rng_);
    double acc = 0;
    std::size_t i = 0;
    for (int k = 0; k < n; ++k) {
        const double target = offset + step * k;
        // The bound keeps the last hand in use if rounding pushes a target past the total.
        while (i + 1 < ps_.size() && acc + ps_[i].weight < target) {
            acc += ps_[i].weight;
            ++i;
        }
        out[k] = ps_[i].hand;
    }
}

// Weights 1, 1 and 0.1 with only the last hand melding the card give 0.1 / 2.1, about 0.05.
// Returns 0 before the first deal.
float HandFilter::FeedRate(int card) const {
    double fed = 0, sum = 0;
    for (const Particle& p : ps_) {
        sum += p.weight;
        if (cardset::MeldsWith(card, p.hand)) fed += p.weight;
    }
    return sum > 0 ? static_cast<float>(fed / sum) : 0.0f;
}

}  // namespace duel
