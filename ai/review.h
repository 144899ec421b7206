#pragma once
// The review of a deal: each decision of the person where the Master, asked
// from exactly what the person could see at that moment, would have chosen
// otherwise, what it would have chosen, and what the difference was worth by
// the Master's own sampled worlds (docs/review.md).
//
// The record is taken as the deal is played: right before each of the
// person's moves, Note copies what the person sees (its hand, the pile in
// order, the pile cards the computer took and still holds, both scores, the
// buttons shown) and what it chose. Nothing else of the deal goes in: the
// computer's other cards and the stock never reach the record, so no card the
// person could not see can change a review.
//
// The decisions reviewed: the up-card offer (take or pass), the draw (stock
// or pile, or a close with ten cards), the discard (which card, or the knock
// with eleven) and the lay-offs after the computer's knock. The Master's
// choice is the Hint's advice for the same view (ai/hint_advice.h), so a deal
// played by the Hint agrees everywhere; a position with a joker in sight is
// not reviewed (the Master does not play jokers).
//
// The units: a take, a draw or a discard costs points of expected deadwood
// (the Master's look-ahead); a knock or playing on, and the lay-offs, cost
// points of the deal.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ai/computer_seat.h"
#include "rules/deal.h"

namespace review {

enum class Decision : std::uint8_t { kUpCard, kDraw, kDiscard, kLayOffs };

// What the person saw at one decision, and what it did.
struct View {
    Decision decision = Decision::kDraw;
    std::vector<rules::CardId> hand;   // in the order held
    std::vector<rules::CardId> pile;   // bottom first, top last
    std::vector<rules::CardId> taken;  // the computer's pile cards it still holds
    int ownPoints = 0, opponentPoints = 0;
    bool pileAllowed = true;  // false for the up-card both sides passed on
    bool mayClose = false;    // a closing button was shown
    rules::Move chosen;
    // The lay-offs (the computer's hand lies open): the cards that still fit
    // its melds when the person ended them, and its deadwood then and with
    // every fitting card laid off.
    std::vector<rules::CardId> missed;
    int deadwood = 0, bestDeadwood = 0;
    int closerDeadwood = 0;
};

struct DealRecord {
    std::vector<View> views;
};

// Whether `move` is a decision of the person that the review looks at.
bool IsDecision(const rules::Deal& deal, rules::Move move);
// Right before the person's `move` is applied: its view appended when the
// move is a decision.
void Note(const rules::Deal& deal, rules::Move move, DealRecord& record);
// The view of the person at `deal` for `move`, whether or not it is a decision.
View ViewOf(const rules::Deal& deal, rules::Move move);

enum class Unit : std::uint8_t { kDeadwood, kDealPoints };

// One decision the Master would have made otherwise.
struct Finding {
    int index = 0;  // of the view in the record
    Decision decision = Decision::kDraw;
    rules::Move chosen;  // what the person did
    rules::Move master;  // what the Master would have done
    float cost = 0.0f;   // >= 0, in `unit`
    Unit unit = Unit::kDeadwood;
    bool operator==(const Finding&) const = default;
};

struct DealReview {
    int reviewed = 0;   // views looked at so far
    int decisions = 0;  // views counted (a joker in sight is not)
    int agreed = 0;
    std::vector<Finding> findings;
    bool operator==(const DealReview&) const = default;
    // 100 when every decision agrees; each disagreement counts as one
    // decision lost and one more for every kCostScale points it cost:
    // 100 x agreed / (agreed + sum over findings of (1 + cost / kCostScale)).
    float Accuracy() const;
};
inline constexpr float kCostScale = 5.0f;

// The Master's verdict on one view; `counted` is false for a view it does not
// review. `cards` holds a Card per id (the Master reads cards, not ids).
bool Judge(const View& view, const ai::CardsById& cards, Finding& finding, bool& counted);
// Reviews the next view of `record` into `review`; false when every view has
// been reviewed. A frame can afford one decision.
bool ReviewNext(const DealRecord& record, const ai::CardsById& cards, DealReview& review);
DealReview ReviewDeal(const DealRecord& record, const ai::CardsById& cards);

// A finished deal's accuracy, 0 to 100 (the deal of the day keeps it).
float DealAccuracy(const DealReview& review);

// The stored form of a review: one word of fields between commas (the store
// keeps texts without blanks), and read back; a damaged one is refused with
// the reason and `out` is left as it was.
std::string Serialise(const DealReview& review);
bool Deserialise(std::string_view text, DealReview& out, std::string* why = nullptr);

}  // namespace review
