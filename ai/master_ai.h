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
//     knows: every world holds the cards the human took, most worlds with
//     two partners that meld each of them (the table keeps a pile card only
//     when it melds more). A sampled hand is grown by as many greedy draws as
//     the human has had turns (at most four), so it looks like a hand that
//     has been played, not a fresh deal; a grown hand that would have melded
//     cards now in the pile (the human threw them or passed them on, the top
//     ones most recently) is kept less often.
//   - A discard is weighed by the expected least deadwood after the next
//     draw from the stock (one ply of look-ahead over every card that could
//     come, each weighed by how often the worlds leave it in the stock, each
//     hand settled by the exact deadwood search), the deadwood of the ten
//     cards kept, and how often the thrown card melds in the sampled human
//     hands, the more when the meld would let the human knock at once.
//     By default those terms, the draws that would let it knock or make
//     gin, and the deal's tempo (the stock left, how near the worlds are to
//     a knock, both scores) are weighed instead by a table fitted to the
//     outcomes of its own deals (master_learned.cpp, master_weights.h): an
//     estimate of the deal's points, the best discard the highest.
//   - The top discard is taken when it leaves less deadwood than the stock
//     is expected to.
//   - Gin always closes. A knock is weighed against playing on: what it
//     scores in each sampled hand after the lay-offs (undercuts counted),
//     against the deal played out from the same hands by a plain greedy rule
//     after the best discard; a deal that would end the match is worth more
//     either way. These hands are barely grown: the human's likely hand, not
//     its best one.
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
#include "ai/master_weights.h"

namespace duel {
class MasterProbe;
}

// How the Master weighs a discard and a knock: by its hand-weighed sum (the
// expected deadwood after the next draw, a quarter of the kept deadwood, a
// cost for a feeding discard; a knock against greedy playouts), or by the
// learned evaluation, a fitted estimate of the deal's points for this side
// over the same worlds' terms and the deal's tempo (master_learned.cpp).
enum class MasterEvaluation { kWeighed, kLearned };

// The knobs of the Master strategy; the defaults are the measured ones
// (docs/master.md, which also names the experiments that lost).
struct MasterTuning {
    int worlds = 32;  // sampled human hands per decision
    // Greedy draws a sampled human hand may get. Beyond about four the hands
    // are stronger than the human's: a greedy draw keeps every low card and
    // throws the highest, where a player keeps its pairs and is slowed by the
    // pile cards it passed on. Grown by four, the worlds' mean deadwood at the
    // knock matched the human's (23.6 against 24.2; by eight, 21.2).
    int maxGrowth = 4;
    // ... in the worlds that weigh a knock. Hands grown by every draw the
    // human has had are its best case, not its likely one: weighed against
    // them the Master played on too often and lost the race to the top
    // levels, which knock early (barely grown: 3 to 4 points of match rate
    // more against "Very Hard").
    int closeGrowth = 1;
    float keptDeadwoodWeight = 0.25f;  // of the ten kept cards' deadwood, beside the look-ahead
    float feedPenalty = 4.0f;          // deadwood points a discard that melds for the human costs
    // ... and beside it, when the meld lets the human knock: a third of the
    // deals the top level wins end on the turn it takes the Master's discard.
    float feedKnockCost = 5.0f;
    // How much each pile card that would meld in a sampled hand counts
    // against that hand (1: not at all), and how many hands a world may
    // draw to find one that fits the pile.
    float passEvidence = 0.3f;
    int passAttempts = 8;
    // The last pile cards were thrown or passed on by the human a turn or two
    // ago, with nearly the hand it holds now: they count more.
    float recentEvidence = 0.1f;
    int recentDepth = 2;
    // A pile card the human keeps was kept because it melds (the table keeps
    // a pile card only when it melds more): the share of sampled hands that
    // are dealt two partners of each such card.
    float takenMeldShare = 0.85f;
    // How far the draw look-ahead trusts the worlds about which unseen cards
    // the human holds (0: every unseen card is as likely to be drawn).
    float stockWeighting = 1.0f;
    bool weighTakeByWorlds = true;  // the take decision weighs the stock the same way
    // Discards, best by the look-ahead, played out to the end, and the worlds
    // each of them is played out in. With no playouts (either 0) the discard
    // is the look-ahead's best and a hand that may knock knocks: there is
    // nothing to weigh the knock against, and always knocking did as well as
    // the playouts.
    int playoutCandidates = 1;
    int playoutWorlds = 24;
    float matchBonus = 30.0f;  // points a deal that ends the match is worth beyond its own
    // The learned evaluation won 65.8 % of 12,000 matches against "Very
    // Hard" and 70.0 % against the plain strategy, where the weighed sum won
    // 62.4 % and 66.1 % of the same deals (docs/master.md).
    MasterEvaluation evaluation = MasterEvaluation::kLearned;
    // With the learned evaluation, whether the knock is weighed by it too
    // (playing on worth the best discard's estimate) rather than by the
    // playouts. Against the plain strategy, which knocks at once, it played
    // on too often: 65.7 % of matches against 69.5 % with the playouts.
    bool learnedKnock = false;
    master_weights::Table learnedWeights = master_weights::kLearned;
};

// What the Master opponent sees of a position.
struct MasterView {
    const ai::CardList& hand;   // its own hand, 10 or 11 cards
    const ai::CardList& pile;   // bottom first, top last
    const ai::CardList& taken;  // cards the human took from the pile and holds
    int ownPoints = 0;
    int opponentPoints = 0;
};

// The values behind the Master's answers, for a review of another player's
// decisions (ai/review.h): what each option is worth by the same worlds the
// answer is chosen from. Its choice is always the best of these.
struct MasterAppraisal {
    // The take, in points of deadwood: the least after taking the top card
    // (and throwing another), against the expected least after a stock draw.
    // The Master takes when `taking` is below `drawing`; `takeWeighed` is
    // false when nothing is unseen (it draws).
    bool takeWeighed = false;
    float taking = 0.0f, drawing = 0.0f;
    // Every discard it may make, cheapest first, by its cost in points of
    // expected deadwood (the look-ahead after the next draw, the kept cards'
    // deadwood and what the card would give the human).
    int discards = 0;
    std::array<int, 16> discardBit{};
    std::array<float, 16> discardCost{};
    // The close, in points of the deal: knocking now against playing on after
    // the best discard, the mean over the same worlds; `closeWeighed` is
    // false when the hand may not knock or the close is not weighed.
    bool closeWeighed = false;
    float knocking = 0.0f, playingOn = 0.0f;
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

    // The same questions answered with the value of every option (the
    // answers above are the best of them): the take, the discards of eleven
    // cards, and a hand of eleven that may knock.
    void AppraiseTake(const Card* top, const MasterView& view, MasterAppraisal& out);
    void AppraiseDiscards(const MasterView& view, MasterAppraisal& out);
    void AppraiseClose(const MasterView& view, MasterAppraisal& out);

    MasterTuning tuning;

  private:
    // velantra-duel measures the worlds from outside (tools/duel.h): the
    // game never calls it, and nothing in this class serves only it.
    friend class duel::MasterProbe;

    // The visible position as bit sets, and the worlds drawn from it.
    struct Position {
        cardset::CardSet hand = 0;
        cardset::CardSet pile = 0;
        cardset::CardSet taken = 0;
        cardset::CardSet recent = 0;  // the top pile cards, the freshest evidence
        cardset::CardSet unseen = 0;  // the human's other cards and the stock
        int unseenInHuman = 0;        // how many of the unseen the human holds
        int stockSize = 0;
        int ownPoints = 0;
        int opponentPoints = 0;
        std::uint64_t seed = 0;
    };
    static constexpr int kMaxWorlds = 128;

    Position Read(const MasterView& view) const;
    // `tempo`: also how near the worlds are to a knock, which only the
    // learned evaluation of a discard reads (the take does not).
    void SampleWorlds(const Position& position, int maxGrowth, bool tempo = true);
    // A possible human hand: the taken cards, partners for most of them, the
    // rest of `order` (the unseen cards shuffled) up to ten.
    cardset::CardSet DealHand(const Position& position, const std::array<int, 52>& order, int n,
                              std::uint64_t random) const;
    // How likely the pile makes the hand, 1 when nothing in the pile melds with it.
    float PileLikelihood(cardset::CardSet human, const Position& position) const;
    // How likely each unseen card is to be in the stock, by the worlds.
    void WeighStock(const Position& position, bool tempo = true);
    cardset::CardSet GrowHand(cardset::CardSet human, cardset::CardSet pinned,
                              const std::array<int, 52>& order, int n, int draws) const;
    // The expected least deadwood of ten kept cards after one more draw.
    float DeadwoodAfterNextDraw(cardset::CardSet kept, cardset::CardSet unseen) const;
    float DiscardCost(cardset::CardSet hand, int discard, const Position& position) const;
    // The learned evaluation (master_learned.cpp): the terms of keeping
    // `hand` less `discard` over the worlds drawn, and the deal's points for
    // this side they foretell by the tuning's weights.
    void LearnedTerms(cardset::CardSet hand, int discard, const Position& position,
                      master_weights::Table& terms) const;
    float LearnedValue(cardset::CardSet hand, int discard, const Position& position) const;
    // The share of the worlds one card from a knock: the human's tempo.
    float KnockThreat(const Position& position) const;
    // The mean cost over the worlds of handing `card` to the human.
    float FeedCost(int card) const;
    // The deal played to its end from world `w` after this hand threw
    // `discard`, both sides by a plain greedy rule; points for this side, the
    // match score counted in.
    float PlayOut(cardset::CardSet kept, int discard, int w, const Position& position) const;
    float DealValue(int points, const Position& position) const;
    // What the closer scores from the defender's ten cards (negative: undercut).
    static int ClosingPoints(cardset::CardSet closer, int closerDeadwood,
                             cardset::CardSet defender);
    // Every discard but the forbidden, ranked by the look-ahead, cheapest
    // first (at most 16); returns how many.
    int RankDiscards(cardset::CardSet hand, cardset::CardSet forbidden, const Position& position,
                     std::array<int, 16>& bits, std::array<float, 16>& costs) const;
    // Knocking now and playing on, over worlds already drawn for the close.
    void WeighClose(const MasterView& view, const Position& position, int laid, int own,
                    int playoutWorlds, float& knocking, float& playingOn);
    // The mean playout value of the best of the look-ahead's candidates.
    int BestDiscardByPlayout(cardset::CardSet hand, cardset::CardSet forbidden,
                             const Position& position, float* value) const;
    // The discard weighed over the worlds drawn.
    Card* ThrowByWorlds(const MasterView& view, const Position& position) const;

    std::array<cardset::CardSet, kMaxWorlds> worlds_{};
    std::array<float, cardset::kCards> stockWeight_{};
    int worldCount_ = 0;
    float threat_ = 0.0f;  // KnockThreat of the worlds drawn, for the learned evaluation
};
