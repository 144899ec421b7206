#pragma once
// For measuring only, in velantra-duel: how much the deal's history tells of
// the other side's hand. A particle filter follows the deal from one seat's
// view: it deals the other side random hands and, move by move, weighs each
// hand by how likely a model of the "Very Hard" level's play makes what that
// side did (took or passed the top discard, which card it threw), drawing the
// other side's stock cards at random. Its feed rate is then compared with the
// Master's worlds, which see only the pile and the taken cards.
//
// The model: the level keeps a discard that melds more, or that lets it
// knock; it throws the loose card of highest rank first, then cards that only
// wait on a gap, then pairs by how many of their cards are still to come,
// and a card in two live pairs last. In its two other styles it throws the
// card of highest value, or face cards first.
//
// Not part of the game: the table's Master keeps no history between calls.
#include <cstdint>
#include <random>
#include <vector>

#include "ai/card_set.h"

namespace duel {

class HandFilter {
  public:
    int particles = 1000;
    float mismatch = 0.1f;  // the likelihood of a move the model would not make
    bool active = false;

    // A new deal: this seat's ten cards and the up-card.
    void Start(cardset::CardSet ownHand, int upcard, std::uint64_t seed);
    void OwnDraws(int card);   // a stock card this seat drew
    void OwnTakes(int card);   // a pile card this seat took (the other side saw it)
    void OwnThrows(int card);  // this seat's discard
    void OtherPasses(int top);
    void OtherTakes(int top);
    void OtherDraws();  // from the stock: the card is not seen
    void OtherThrows(int card);
    // `n` hands drawn by weight.
    void SampleHands(cardset::CardSet* out, int n);
    // The weighed share of the hands in which `card` would meld.
    float FeedRate(int card) const;

    // The model: 1 when it throws `thrown` from the eleven cards, less when
    // only another style would, `mismatch` when none.
    float ThrowLikelihood(cardset::CardSet hand11, int thrown) const;
    // Whether it keeps `top` offered to its ten cards.
    bool WouldTake(cardset::CardSet hand10, int top) const;

  private:
    struct Particle {
        cardset::CardSet hand = 0;
        double weight = 1.0;
    };
    // The cards a hand could still be dealt or draw.
    cardset::CardSet Pool(cardset::CardSet hand) const {
        return ~seen_ & cardset::kFullDeck & ~hand;
    }
    int RandomOf(cardset::CardSet cards);
    // Resamples when the weights have grown too uneven.
    void Normalize();

    std::vector<Particle> ps_;
    cardset::CardSet seen_ = 0;        // cards known not to be hidden in the other hand
    cardset::CardSet otherTaken_ = 0;  // pile cards the other side took and holds
    cardset::CardSet gone_ = 0;        // the pile
    cardset::CardSet ownTaken_ = 0;    // this seat's taken cards, known to the other side
    bool pendingDraw_ = false;         // the other side drew from the stock this turn
    std::mt19937_64 rng_;
};

}  // namespace duel
