/*
 * Records what the person could see at each of its decisions and later compares each choice with
 * the Master's advice for the same view. Control runs in two stages: during play Note filters
 * moves through IsDecision and stores a ViewOf snapshot. Afterwards ReviewNext, or ReviewDeal in a
 * loop, feeds the stored views to Judge and gathers its findings. The counts in DealReview are the
 * shared state, and agreed plus the number of findings equals decisions throughout. Accuracy
 * relies on that balance, and Deserialise refuses a text that breaks it.
 */
#include "ai/review.h"

#include <cmath>
#include <memory>
#include <sstream>

#include "ai/cpu_player.h"
#include "ai/hint_advice.h"
#include "rules/scoring.h"

namespace review {

namespace {

using rules::MoveKind;

bool HumanTurn(const rules::Deal& deal) {
    return deal.turn() == rules::kHuman;
}

bool AnyJoker(const std::vector<rules::CardId>& cards) {
    for (rules::CardId c : cards)
        if (rules::IsJoker(c)) return true;
    return false;
}

// What the person scores from the computer's knock with `deadwood` left.
int DefenderValue(int closerDeadwood, int deadwood) {
    // The sign is turned to the person's side: 7 points to the closer give -7, 7 points to the
    // defender give 7. Judge can then subtract two outcomes even when the winner of the deal
    // changes between them.
    const rules::DealScore s = rules::ScoreDeal(rules::CloseType::kKnock, closerDeadwood, deadwood);
    return s.closerScores ? -s.points : s.points;
}

// Both take actions become the one kTakePile move, so the comparison with the person's move does
// not depend on which phase the advice came from. Only a discard carries a card. Judge turns
// HintAction::None away before calling this, so the default does not stand for missing advice.
rules::Move MoveOf(const HintAdvice& advice) {
    switch (advice.action) {
        case HintAction::TakeUpcard:
        case HintAction::TakeDiscard:
            return {MoveKind::kTakePile};
        case HintAction::Pass:
            return {MoveKind::kPass};
        case HintAction::DrawStock:
            return {MoveKind::kDrawStock};
        case HintAction::Discard:
            return {MoveKind::kDiscard, ai::IdOfCard(advice.card)};
        case HintAction::Close:
            return {MoveKind::kClose};
        default:
            return {MoveKind::kEndLayOffs};
    }
}

bool IsTake(rules::Move m) {
    return m.kind == MoveKind::kTakePile;
}

// Both arguments are prices, where lower is better: 12.5 against 10 gives 2.5, and 9 against 10
// gives 0. For values where higher is better, the caller swaps the arguments. The floor at 0
// matters because Deserialise refuses a negative cost.
float Worse(float chosen, float best) {
    return chosen > best ? chosen - best : 0.0f;
}

}  // namespace

bool IsDecision(const rules::Deal& deal, rules::Move move) {
    switch (deal.phase()) {
        case rules::Phase::kUpCardOffer:
            return HumanTurn(deal) && (move.kind == MoveKind::kPass || IsTake(move));
        case rules::Phase::kDraw:
            return HumanTurn(deal) && (move.kind == MoveKind::kDrawStock || IsTake(move) ||
                                       move.kind == MoveKind::kClose);
        case rules::Phase::kDiscard:
            return HumanTurn(deal) &&
                   (move.kind == MoveKind::kDiscard || move.kind == MoveKind::kClose);
        // The lay-offs count as one decision, taken when the person ends them; single kLayOff
        // moves are not recorded. The test asks who closed instead of whose turn it is.
        case rules::Phase::kLayOff:
            return deal.closer() == rules::kComputer && move.kind == MoveKind::kEndLayOffs;
        default:
            return false;
    }
}

View ViewOf(const rules::Deal& deal, rules::Move move) {
    View v;
    switch (deal.phase()) {
        case rules::Phase::kUpCardOffer:
            v.decision = Decision::kUpCard;
            break;
        case rules::Phase::kDiscard:
            v.decision = Decision::kDiscard;
            break;
        case rules::Phase::kLayOff:
            v.decision = Decision::kLayOffs;
            break;
        // Any other phase falls here as well, since ViewOf may be called for a move that is no
        // decision.
        default:
            v.decision = Decision::kDraw;
            break;
    }
    // Only what the person sees: its own hand, the pile, what it saw the
    // computer take, the points, the buttons.
    v.hand = deal.hand(rules::kHuman);
    v.pile = deal.pile();
    v.taken = deal.taken(rules::kComputer);
    v.ownPoints = deal.match().points[rules::kHuman];
    v.opponentPoints = deal.match().points[rules::kComputer];
    // An up-card offer always allows the take, so the deal is asked only in the other phases.
    v.pileAllowed = v.decision == Decision::kUpCard || deal.MayTakePile();
    v.mayClose = HumanTurn(deal) && deal.MayClose();
    v.chosen = move;
    if (v.decision == Decision::kLayOffs) {
        // The computer's melds lie open: what still fits them, and what
        // laying it all off would leave, played out on a copy.
        for (rules::CardId c : deal.hand(rules::kHuman))
            if (deal.MayLayOff(c)) v.missed.push_back(c);
        v.deadwood = deal.DeadwoodOf(rules::kHuman);
        v.closerDeadwood = deal.closerDeadwood();
        // Apply changes the deal, so the trial runs on a copy and the real hand stays as it is.
        rules::Deal all = deal;
        // The scan starts afresh after each lay-off, because the hand being walked has changed and
        // a new card may now fit. With a 5-6-7 run open, a 9 fits only once the 8 is down. So
        // bestDeadwood can count cards that are not in missed, which lists only those fitting at
        // the start. The loop ends after a full pass without a successful Apply.
        for (bool more = true; more;) {
            more = false;
            for (rules::CardId c : all.hand(rules::kHuman))
                if (all.MayLayOff(c) && all.Apply({MoveKind::kLayOff, c})) {
                    more = true;
                    break;
                }
        }
        v.bestDeadwood = all.DeadwoodOf(rules::kHuman);
        // Whether there was anything to decide: a card laid off or one left.
        v.mayClose = !deal.laidOff().empty() || !v.missed.empty();
    }
    return v;
}

void Note(const rules::Deal& deal, rules::Move move, DealRecord& record) {
    if (IsDecision(deal, move)) record.views.push_back(ViewOf(deal, move));
}

// The result is true only for a disagreement. False has two meanings, which `counted` separates:
// an agreement when it is true, a view left out of the review when it is false. Both outputs are
// reset first, so a reused Finding carries nothing over.
bool Judge(const View& view, const ai::CardsById& cards, Finding& finding, bool& counted) {
    counted = false;
    finding = Finding{};
    finding.decision = view.decision;
    finding.chosen = view.chosen;
    if (view.decision == Decision::kLayOffs) {
        // Laying off every card that fits is never worse.
        counted = view.mayClose;
        // With nothing missed, the view still counts and goes down as an agreement. Otherwise the
        // finding names just the first missed card, while its cost covers laying off all of them:
        // -12 as played against -7 at best costs 5.
        if (!counted || view.missed.empty()) return false;
        finding.master = {MoveKind::kLayOff, view.missed.front()};
        finding.unit = Unit::kDealPoints;
        finding.cost = static_cast<float>(DefenderValue(view.closerDeadwood, view.bestDeadwood) -
                                          DefenderValue(view.closerDeadwood, view.deadwood));
        if (finding.cost < 0.0f) finding.cost = 0.0f;
        return true;
    }
    // The lay-off branch has returned by now, so this test applies only to the up-card, draw and
    // discard views. `counted` is still false here, which keeps such a view out of the accuracy.
    if (AnyJoker(view.hand) || AnyJoker(view.pile) || AnyJoker(view.taken)) return false;
    const auto cardsOf = [&cards](const std::vector<rules::CardId>& ids) {
        std::vector<Card*> out;
        out.reserve(ids.size());
        for (rules::CardId id : ids)
            out.push_back(cards[static_cast<std::size_t>(id)]);
        return out;
    };
    // HintView takes the addresses of these three vectors, so they must stay alive and unchanged
    // until the last use of hv, in AdvisorFor below.
    const std::vector<Card*> hand = cardsOf(view.hand);
    const std::vector<Card*> pile = cardsOf(view.pile);
    const std::vector<Card*> taken = cardsOf(view.taken);
    HintView hv;
    hv.hand = &hand;
    hv.pile = &pile;
    hv.takenByOpponent = &taken;
    hv.pileAllowed = view.pileAllowed;
    hv.mayClose = view.mayClose;
    hv.ownPoints = view.ownPoints;
    hv.opponentPoints = view.opponentPoints;
    hv.phase = view.decision == Decision::kUpCard    ? HintView::Phase::UpcardOffer
               : view.decision == Decision::kDiscard ? HintView::Phase::Discard
                                                     : HintView::Phase::Draw;
    const HintAdvice advice = AdviseFromView(hv);
    if (advice.action == HintAction::None) return false;
    counted = true;
    finding.master = MoveOf(advice);
    if (finding.master == view.chosen) return false;

    // The values behind the advice, asked of the same advisor.
    std::unique_ptr<CpuPlayer> advisor = AdvisorFor(hv);
    const MasterView mv{advisor->playerHandAux, pile, advisor->opponentTakenCards,
                        advisor->totalPoints, view.opponentPoints};
    MasterAppraisal a;
    const bool closing =
        view.chosen.kind == MoveKind::kClose || finding.master.kind == MoveKind::kClose;
    // A close on either side is priced in points of the deal. Only the discard phase has an
    // appraisal for it; a close at the draw is reported with cost 0. The same holds when
    // closeWeighed is false. Knocking and playing on are gains, hence the swapped arguments:
    // closing for 12 when playing on was worth 15 gives Worse(15, 12) = 3.
    if (closing) {
        finding.unit = Unit::kDealPoints;
        if (view.decision == Decision::kDiscard) {
            advisor->masterAI.AppraiseClose(mv, a);
            if (a.closeWeighed)
                finding.cost = view.chosen.kind == MoveKind::kClose
                                   ? Worse(a.playingOn, a.knocking)
                                   : Worse(a.knocking, a.playingOn);
        }
        return true;
    }
    if (view.decision == Decision::kDiscard) {
        advisor->masterAI.AppraiseDiscards(mv, a);
        // The learned evaluation prices a discard in points of the deal (and
        // below zero where the deal looks good), the weighed sum in deadwood.
        if (advisor->masterAI.tuning.evaluation == MasterEvaluation::kLearned)
            finding.unit = Unit::kDealPoints;
        // The pointers stay null when a card is not among the appraised discards, and the cost
        // then stays 0. A null test is needed because a price may itself be 0 or negative: -4 for
        // the chosen card against -7 for the best costs 3.
        const float* chosenCost = nullptr;
        const float* bestCost = nullptr;
        for (int i = 0; i < a.discards; ++i) {
            const rules::CardId id = static_cast<rules::CardId>(a.discardBit[i]);
            if (id == view.chosen.card) chosenCost = &a.discardCost[static_cast<std::size_t>(i)];
            if (id == finding.master.card) bestCost = &a.discardCost[static_cast<std::size_t>(i)];
        }
        if (chosenCost && bestCost) finding.cost = Worse(*chosenCost, *bestCost);
        return true;
    }
    // Take or leave the top card: the Master's take is asked at 0 points
    // for the computer, as its seat asks it.
    const MasterView takeView{advisor->playerHandAux, pile, advisor->opponentTakenCards,
                              advisor->totalPoints, 0};
    advisor->masterAI.AppraiseTake(pile.empty() ? nullptr : pile.back(), takeView, a);
    // Here the figures are prices, so the chosen side comes first: taking at 14 against drawing at
    // 11 costs 3. Passing the up-card is priced as drawing. The unit remains the default
    // kDeadwood.
    if (a.takeWeighed)
        finding.cost =
            IsTake(view.chosen) ? Worse(a.taking, a.drawing) : Worse(a.drawing, a.taking);
    return true;
}

// review.reviewed is the cursor into the record, so successive calls must pass the same pair. It
// moves on before the verdict, so a view that is not counted is still passed over and returns
// true.
bool ReviewNext(const DealRecord& record, const ai::CardsById& cards, DealReview& review) {
    if (review.reviewed >= static_cast<int>(record.views.size())) return false;
    const int index = review.reviewed++;
    Finding finding;
    bool counted = false;
    const bool differs =
        Judge(record.views[static_cast<std::size_t>(index)], cards, finding, counted);
    if (!counted) return true;
    ++review.decisions;
    if (differs) {
        // The index is the place in record.views, not the number of the counted decision; the two
        // drift apart once a view is left out.
        finding.index = index;
        // Hundredths: the stored form keeps the figure exactly.
        finding.cost = std::round(finding.cost * 100.0f) / 100.0f;
        review.findings.push_back(finding);
    } else {
        ++review.agreed;
    }
    return true;
}

DealReview ReviewDeal(const DealRecord& record, const ai::CardsById& cards) {
    DealReview review;
    // The body is empty because the condition does the work. Each successful call advances the
    // cursor by one, so the loop ends at the last view.
    while (ReviewNext(record, cards, review)) {
    }
    return review;
}

// With 8 agreed and one finding of cost 5, lost is 1 + 5 / 5 = 2 and the result is 100 x 8 / 10 =
// 80. A finding of cost 0 still loses 1, so a disagreement always lowers a score above 0.
float DealReview::Accuracy() const {
    if (decisions == 0) return 100.0f;
    float lost = 0.0f;
    for (const Finding& f : findings)
        lost += 1.0f + f.cost / kCostScale;
    const float a = static_cast<float>(agreed);
    return a + lost > 0.0f ? 100.0f * a / (a + lost) : 100.0f;
}

float DealAccuracy(const DealReview& review) {
    return review.Accuracy();
}

// Five leading fields are followed by eight for each finding, in the order Deserialise reads them.
// Enums are written as their numbers, so reordering Decision, MoveKind or Unit would change the
// meaning of texts already stored.
std::string Serialise(const DealReview& review) {
    std::string out = "r1," + std::to_string(review.reviewed) + ',' +
                      std::to_string(review.decisions) + ',' + std::to_string(review.agreed) + ',' +
                      std::to_string(review.findings.size());
    for (const Finding& f : review.findings) {
        out += ',' + std::to_string(f.index) + ',' + std::to_string(static_cast<int>(f.decision)) +
               ',' + std::to_string(static_cast<int>(f.chosen.kind)) + ',' +
               std::to_string(f.chosen.card) + ',' +
               std::to_string(static_cast<int>(f.master.kind)) + ',' +
               std::to_string(f.master.card) + ',' +
               std::to_string(static_cast<long>(std::lround(f.cost * 100.0f))) + ',' +
               std::to_string(static_cast<int>(f.unit));
    }
    return out;
}

bool Deserialise(std::string_view text, DealReview& out, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    // Commas between the fields: the store keeps a text without blanks.
    std::string spaced(text);
    // Stream extraction splits on blanks, so commas become blanks. An original blank must not pass
    // as a separator too: "1 2" would otherwise read as two fields.
    for (char& c : spaced)
        if (c == ',')
            c = ' ';
        else if (c == ' ')
            c = '\x01';  // a blank is not ours: it spoils the field it is in
    std::istringstream in{spaced};
    std::string tag;
    long n = 0;
    DealReview r;
    if (!(in >> tag) || tag != "r1") return refuse("the review is not one this game writes");
    if (!(in >> r.reviewed >> r.decisions >> r.agreed >> n))
        return refuse("the review's counts are missing");
    // Since agreed + n must equal decisions, the limit of 1000 also bounds the loop below.
    if (r.reviewed < 0 || r.decisions < 0 || r.agreed < 0 || n < 0 || r.decisions > 1000 ||
        r.agreed + n != r.decisions || r.decisions > r.reviewed)
        return refuse("the review's counts do not add up");
    for (long i = 0; i < n; ++i) {
        long index = 0, decision = 0, chosenKind = 0, chosenCard = 0, masterKind = 0,
             masterCard = 0, cost = 0, unit = 0;
        if (!(in >> index >> decision >> chosenKind >> chosenCard >> masterKind >> masterCard >>
              cost >> unit))
            return refuse("a decision of the review is cut short");
        const auto card = [](long c) {
            return c == rules::kNoCard || rules::IsCard(static_cast<rules::CardId>(c));
        };
        // The upper limits guard the enum casts below and must grow with the enums. The index must
        // point at a view already reviewed.
        if (index < 0 || index >= r.reviewed || decision < 0 || decision > 3 || chosenKind < 0 ||
            chosenKind > 7 || masterKind < 0 || masterKind > 7 || !card(chosenCard) ||
            !card(masterCard) || cost < 0 || unit < 0 || unit > 1)
            return refuse("a decision of the review does not hold");
        Finding f;
        f.index = static_cast<int>(index);
        f.decision = static_cast<Decision>(decision);
        f.chosen = {static_cast<MoveKind>(chosenKind), static_cast<rules::CardId>(chosenCard)};
        f.master = {static_cast<MoveKind>(masterKind), static_cast<rules::CardId>(masterCard)};
        f.cost = static_cast<float>(cost) / 100.0f;
        f.unit = static_cast<Unit>(unit);
        r.findings.push_back(f);
    }
    std::string extra;
    if (in >> extra) return refuse("the review has more than its decisions");
    // Parsing fills the local r, and only a text that passed every check reaches `out`.
    out = std::move(r);
    return true;
}

}  // namespace review
