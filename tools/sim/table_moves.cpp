/*
 * Turns successive looks at the table into logged moves by comparing card lists and flags. Observe
 * first compares a small set of marks and, when they differ, has Read copy the table into a look
 * and Tell compare it with the previous one. Tell collects moves per side and passes them to the
 * match log, which also gets the start and end of each deal. Looks must come in order, because a
 * move is found only as a difference from the last look kept.
 */
#include "tools/sim/table_moves.h"

#include <algorithm>

#include "ai/computer_seat.h"
#include "table/hello_world.h"

namespace sim {

namespace {

using rules::CardId;
using rules::MoveKind;

bool Holds(const std::vector<CardId>& list, CardId card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

template <class List>
void IdsOf(const List& cards, std::vector<CardId>& out) {
    out.clear();
    for (const Card* card : cards)
        out.push_back(ai::IdOfCard(card));
}

bool SameCards(std::vector<CardId> a, std::vector<CardId> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// Relies on the deal's states being numbered without a gap from the up-card offer to the scored
// deal, so a state inserted between them counts as part of a deal.
bool InDealState(int state) {
    return state >= table_state::kUpCardOffer && state <= table_state::kDealScored;
}

}  // namespace

// Must set every field of the look: the object is reused, so a field left out would keep its value
// from two looks ago.
void TableMoves::Read(const HelloWorld& h, Look& look) const {
    look.state = h.gameState;
    look.turn = h.turn;
    look.closer = h.closer;
    look.humanDecided = h.humanUpcardDecided;
    look.cpuPassed = h.cpuPassedUpcard;
    look.discardPending = h.discardPending;
    look.closingCard = h.closingCard ? ai::IdOfCard(h.closingCard) : rules::kNoCard;
    IdsOf(h.player.playerHand, look.hands[0]);
    IdsOf(h.cpu.playerHand, look.hands[1]);
    IdsOf(h.discardPile, look.pile);
    IdsOf(h.stock, look.stock);
    look.dealsWon[0] = h.roundsPlayerWon;
    look.dealsWon[1] = h.roundsCpuWon;
    look.points[0] = h.player.totalPoints;
    look.points[1] = h.cpu.totalPoints;
    look.roundPoints[0] = h.player.roundPoints;
    look.roundPoints[1] = h.cpu.roundPoints;
}

TableMoves::Marks TableMoves::MarksOf(const HelloWorld& h) {
    Marks m;
    m.state = h.gameState;
    m.turn = h.turn;
    m.closer = h.closer;
    m.dealsWon = h.roundsPlayerWon + h.roundsCpuWon;
    m.humanDecided = h.humanUpcardDecided;
    m.cpuPassed = h.cpuPassedUpcard;
    m.discardPending = h.discardPending;
    m.closingCard = h.closingCard;
    m.pileTop = h.discardPile.empty() ? nullptr : h.discardPile.back();
    m.sizes[0] = h.player.playerHand.size();
    m.sizes[1] = h.cpu.playerHand.size();
    m.sizes[2] = h.discardPile.size();
    m.sizes[3] = h.stock.size();
    return m;
}

void TableMoves::Observe(const HelloWorld& h) {
    const Marks marks = MarksOf(h);
    // The first look is read whatever its marks are, since there is nothing yet to compare them
    // with.
    if (seen_ && marks == marks_) return;
    marks_ = marks;
    Look& now = now_;
    Read(h, now);
    // Tell runs before a new deal is started, so it still works with the flag of the deal that was
    // going on.
    if (seen_ && inDeal_) Tell(last_, now);
    // A deal begins when its up-card is offered: the deck is as it was dealt.
    if (now.state == table_state::kUpCardOffer && (!seen_ || last_.state == table_state::kDeal)) {
        std::vector<CardId> deck;
        IdsOf(h.deck.cards, deck);
        log_.StartDeal(deck, now.turn);
        inDeal_ = true;
    }
    std::swap(last_, now_);
    seen_ = true;
}

void TableMoves::Tell(const Look& was, const Look& is) {
    using table_side::kComputer;
    using table_side::kHuman;
    // The turn passed when the discard landed; a drawn deal is cleared away in
    // the same step.
    if (was.state == table_state::kTurns && was.discardPending && !is.discardPending) {
        // The turn may already have changed in the new look, so the move is credited to the side
        // that had it in the old one.
        log_.Add(was.turn, {MoveKind::kEndTurn});
        if (!InDealState(is.state)) {
            log_.EndDrawn();
            inDeal_ = false;
        }
        return;
    }
    if (!InDealState(is.state)) return;
    const CardId top = was.pile.empty() ? rules::kNoCard : was.pile.back();
    const bool cpuCloses =
        was.state == table_state::kTurns &&
        (is.state == table_state::kLayingOff || is.state == table_state::kDealScored) &&
        is.closer == kComputer;
    std::vector<rules::Move> moves[2];
    bool humanTook = false;
    // Cards that came into a hand: from the pile, the stock or the other hand.
    for (int side = 0; side < 2; ++side) {
        // A card that crossed between hands was laid off by the side that lost it. If it left
        // hands[1] for hands[0], it is found at side 0 and added to moves[1].
        std::vector<rules::Move> layOffs;
        for (CardId card : is.hands[side]) {
            if (Holds(was.hands[side], card)) continue;
            if (card == top && !Holds(is.pile, card)) {
                moves[side].push_back({MoveKind::kTakePile});
                humanTook |= side == kHuman;
            } else if (!was.stock.empty() && card == was.stock.front()) {
                moves[side].push_back({MoveKind::kDrawStock});
            } else if (Holds(was.hands[1 - side], card)) {
                layOffs.push_back({MoveKind::kLayOff, card});
            }
        }
        std::vector<rules::Move>& defender = moves[1 - side];
        defender.insert(defender.end(), layOffs.begin(), layOffs.end());
    }
    // The computer took the pile card and laid the same card down to close.
    if (cpuCloses && is.closingCard == top && top != rules::kNoCard &&
        was.hands[kComputer].size() == rules::kHandSize)
        moves[kComputer].push_back({MoveKind::kTakePile});
    // The computer took the pile card and threw the same card back.
    if (was.turn == kComputer && !was.discardPending && is.discardPending && was.pile == is.pile &&
        SameCards(was.hands[kComputer], is.hands[kComputer])) {
        moves[kComputer].push_back({MoveKind::kTakePile});
        moves[kComputer].push_back({MoveKind::kDiscard, top});
    }
    // Cards that came onto the pile from a hand: thrown, but for the computer's closing card.
    for (CardId card : is.pile) {
        // What remains is new on the pile. The computer's closing card is left out here because it
        // is told once, with the close below.
        if (Holds(was.pile, card)) continue;
        for (int side = 0; side < 2; ++side)
            if (Holds(was.hands[side], card) && !(cpuCloses && card == is.closingCard))
                moves[side].push_back({MoveKind::kDiscard, card});
    }
    if (!was.humanDecided && is.humanDecided && !humanTook) moves[kHuman].push_back({});
    if (!was.cpuPassed && is.cpuPassed) moves[kComputer].push_back({});
    if (was.state == table_state::kTurns && is.state == table_state::kHumanCloses)
        moves[kHuman].push_back({MoveKind::kClose});
    if (cpuCloses) moves[kComputer].push_back({MoveKind::kClose, is.closingCard});
    // Added after the lay-offs gathered above, so the defender's list ends with this move.
    if (was.state == table_state::kLayingOff && is.state == table_state::kDealScored)
        moves[1 - is.closer].push_back({MoveKind::kEndLayOffs});
    // The person's closing card leaves the hand in the step after the tap.
    if (was.state == table_state::kHumanCloses && is.closingCard != rules::kNoCard &&
        Holds(was.hands[kHuman], is.closingCard) && !Holds(is.hands[kHuman], is.closingCard))
        log_.NameLaidDown(is.closingCard);
    // The steps go to the log before the score below, so a deal's last moves precede its end.
    for (int side = 0; side < 2; ++side)
        if (!moves[side].empty()) log_.AddStep(side, moves[side]);
    if (is.dealsWon[0] + is.dealsWon[1] > was.dealsWon[0] + was.dealsWon[1]) {
        // The side whose count rose is the scorer: from 2 and 1 to 2 and 2 the sum grows from 3 to
        // 4, the human's count stays, and the computer scored.
        const int scorer = is.dealsWon[0] > was.dealsWon[0] ? kHuman : kComputer;
        log_.EndScored(scorer, is.roundPoints[scorer], {is.points[0], is.points[1]});
        // Later changes while the score is shown are not told; telling resumes once Observe starts
        // another deal.
        inDeal_ = false;
    }
}

}  // namespace sim
