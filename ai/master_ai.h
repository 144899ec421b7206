#pragma once
// The Master opponent: a strategy beyond the five levels that answers the
// same three questions (take the top discard, which card to throw, whether to
// close now) from what a person at its seat could see: its own hand, the
// discard pile, the cards the human took from the pile and still holds, and
// both scores.
//
// How it decides:
//   - The cards it cannot see (the human's other cards and the stock) are
//     dealt at random into possible human hands, consistent with what it
//     knows: every world holds the cards the human took. A human hand is then
//     grown by as many greedy draws as the human has had turns, so it looks
//     like a hand that has been played, not a fresh deal.
//   - A discard is weighed by the exact least deadwood of the ten cards kept,
//     the expected least deadwood after the next draw from the stock (one ply
//     of look-ahead over every card that could come), and how often the
//     thrown card makes a meld in the sampled human hands.
//   - The top discard is taken when it leaves less deadwood than the stock
//     is expected to.
//   - A knock is weighed over the sampled hands after their lay-offs: how
//     often it would be undercut, and what it scores; the risk it accepts
//     depends on the match score.
//
// Every answer is a function of the visible position alone: the random
// worlds are seeded from a hash of the hand, the pile (in order), the cards
// the human took and the two scores, so the same visible position always
// gets the same answer, and no card it cannot see can change one.
//
// Nothing allocates: hands are bit sets (card_set.h), the worlds fixed arrays.
#include <array>
#include <cstdint>

#include "ai/card_info.h"
#include "ai/card_set.h"

// The knobs of the Master strategy; the defaults are the measured ones.
struct MasterTuning {
    int worlds = 32;                   // sampled human hands per decision
    int maxGrowth = 8;                 // greedy draws a sampled human hand may get
    float keptDeadwoodWeight = 0.25f;  // of the ten kept cards' deadwood, beside the look-ahead
    float feedPenalty = 8.0f;          // deadwood points a discard that melds for the human costs
    float takeMargin = 0.0f;           // the pile card must beat the stock by this much
    float undercutRisk = 0.25f;        // the undercut rate a knock accepts
    float undercutRiskBehind = 0.15f;  // ... when the human is close to winning the match
    float undercutRiskToWin = 0.40f;   // ... when the knock would likely win the match
};

// What the Master opponent sees of a position.
struct MasterView {
    const ai::CardList& hand;   // its own hand, 10 or 11 cards
    const ai::CardList& pile;   // bottom first, top last
    const ai::CardList& taken;  // cards the human took from the pile and holds
    int ownPoints = 0;
    int opponentPoints = 0;
};

class MasterAI {
  public:
    // Whether to take `top`, the top of the pile (the hand holds ten cards).
    bool IsValidCard(const Card* top, const MasterView& view);
    // The card to throw from eleven; never the top of the pile when the hand
    // has just taken it. Null only for an empty hand.
    Card* ThrowCard(const MasterView& view);
    // Asked only when the hand may close: whether to knock now. Gin and big
    // gin always close; ten cards wait for the draw, which can only help.
    bool WantsToClose(const MasterView& view);

    MasterTuning tuning;
    float DebugUndercutRate(const MasterView& view);

  private:
    // The visible position as bit sets, and the worlds drawn from it.
    struct Position {
        cardset::CardSet hand = 0;
        cardset::CardSet pile = 0;
        cardset::CardSet taken = 0;
        cardset::CardSet unseen = 0;  // the human's other cards and the stock
        int unseenInHuman = 0;        // how many of the unseen the human holds
        int stockSize = 0;
        std::uint64_t seed = 0;
    };
    static constexpr int kMaxWorlds = 128;

    Position Read(const MasterView& view) const;
    void SampleWorlds(const Position& position);
    cardset::CardSet GrowHand(cardset::CardSet human, cardset::CardSet pinned,
                              const std::array<int, 52>& order, int next, int end, int draws) const;
    // The expected least deadwood of ten kept cards after one more draw.
    float DeadwoodAfterNextDraw(cardset::CardSet kept, cardset::CardSet unseen) const;
    float DiscardCost(cardset::CardSet hand, int discard, const Position& position) const;
    int BestDiscard(cardset::CardSet hand, cardset::CardSet forbidden,
                    const Position& position) const;
    float FeedRate(int card) const;

    std::array<cardset::CardSet, kMaxWorlds> worlds_{};
    int worldCount_ = 0;
};
