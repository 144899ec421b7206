#include "ai/computer_seat.h"

#include <algorithm>

namespace ai {

rules::CardId IdOfCard(const Card* card) {
    return card ? card->id : rules::kNoCard;
}

ComputerSeat::ComputerSeat(CpuPlayer& cpu, const CardsById& cards) : cpu_(cpu), cards_(cards) {
    pile_.reserve(rules::kCardsWithJokers);
    order_.reserve(24);
}

void ComputerSeat::StartDeal(const rules::Deal& deal) {
    cpu_.ResetRound();
    cpu_.ResetAI();
    for (rules::CardId id : deal.hand(rules::kComputer))
        cpu_.playerHand.pushBack(CardOf(id));
    cpu_.FindBestPlay();
}

bool ComputerSeat::ToMove(const rules::Deal& deal) {
    if (deal.turn() != rules::kComputer) return false;
    const rules::Phase p = deal.phase();
    return p == rules::Phase::kUpCardOffer || p == rules::Phase::kDraw ||
           p == rules::Phase::kDiscard;
}

bool ComputerSeat::MirrorsModel(const rules::Deal& deal) const {
    const std::vector<rules::CardId>& hand = deal.hand(rules::kComputer);
    if (hand.size() != cpu_.playerHand.size()) return false;
    for (std::size_t i = 0; i < hand.size(); ++i)
        if (cpu_.playerHand[i] != CardOf(hand[i])) return false;
    return true;
}

void ComputerSeat::ReadTable(const rules::Deal& deal) {
    pile_.clear();
    for (rules::CardId id : deal.pile())
        pile_.push_back(CardOf(id));
    cpu_.opponentTakenCards.clear();
    for (rules::CardId id : deal.taken(rules::kHuman))
        cpu_.opponentTakenCards.push_back(CardOf(id));
    cpu_.totalPoints = deal.match().points[rules::kComputer];
    personPoints_ = deal.match().points[rules::kHuman];
}

bool ComputerSeat::Apply(rules::Deal& deal, rules::Move move, SeatStep& step) {
    if (!step.fault.empty()) return false;
    if (!deal.Apply(move, &why_)) {
        step.fault = "the model refused the computer's " + rules::MoveName(move) + ": " + why_;
        return false;
    }
    step.moves.push_back(move);
    return true;
}

SeatStep ComputerSeat::Move(rules::Deal& deal) {
    SeatStep step;
    if (!ToMove(deal)) return step;
    ReadTable(deal);
    if (deal.phase() == rules::Phase::kUpCardOffer)
        OfferDecision(deal, step);
    else
        Turn(deal, step);
    return step;
}

// AIPassCard: asked on the analysis the deal started with.
void ComputerSeat::OfferDecision(rules::Deal& deal, SeatStep& step) {
    if (pile_.empty()) return;
    Card* up = pile_.back();
    if (!cpu_.IsValidCard(up, pile_)) {
        Apply(deal, {rules::MoveKind::kPass}, step);
        return;
    }
    if (!Apply(deal, {rules::MoveKind::kTakePile}, step)) return;
    cpu_.playerHand.pushBack(up);
    cpu_.FindBestPlay();
}

// StepTurns, the computer's part.
void ComputerSeat::Turn(rules::Deal& deal, SeatStep& step) {
    cpu_.FindBestPlay();
    if (cpu_.CpuCanClose(pile_, personPoints_)) {
        Close(deal, step);
        return;
    }
    if (cpu_.playerHand.size() == rules::kHandSize + 1) {
        Card* card = cpu_.ThrowCard(pile_, personPoints_);
        if (!card) {
            // Nothing to throw means every card is melded: close rather than wait.
            Close(deal, step);
            return;
        }
        cpu_.playerHand.eraseObject(card);
        Apply(deal, {rules::MoveKind::kDiscard, IdOfCard(card)}, step);
        step.laidOut = true;
        return;
    }
    DrawOrTake(deal, step);
}

// AIPlay. The throw and the close are asked with the pile card in the hand and
// still on the pile, as the table asks them.
void ComputerSeat::DrawOrTake(rules::Deal& deal, SeatStep& step) {
    Card* top = pile_.empty() ? nullptr : pile_.back();
    if (top && cpu_.IsValidCard(top, pile_)) {
        const int meldedBefore = cpu_.bestPlay->meldedCards;
        cpu_.playerHand.pushBack(top);
        cpu_.FindBestPlay();
        Card* thrown = cpu_.ThrowCard(pile_, personPoints_);
        if (cpu_.CpuCanClose(pile_, personPoints_)) {
            if (!Apply(deal, {rules::MoveKind::kTakePile}, step)) return;
            Close(deal, step);
            cpu_.FindBestPlay();
            SortHand(deal, step);
            return;
        }
        if (cpu_.bestPlay->meldedCards > meldedBefore && thrown) {
            // Taking it melds more: keep it and throw at once.
            if (!Apply(deal, {rules::MoveKind::kTakePile}, step)) return;
            cpu_.playerHand.eraseObject(thrown);
            if (!Apply(deal, {rules::MoveKind::kDiscard, IdOfCard(thrown)}, step)) return;
            cpu_.FindBestPlay();
            SortHand(deal, step);
            return;
        }
        // It would meld nothing more: it stays on the pile and the stock is drawn.
        cpu_.playerHand.eraseObject(top);
        cpu_.FindBestPlay();
    }
    if (!deal.MayDrawStock()) {
        step.fault = "the computer can neither take the pile card nor draw";
        return;
    }
    const rules::CardId drawn = deal.stock().front();
    if (!Apply(deal, {rules::MoveKind::kDrawStock}, step)) return;
    cpu_.playerHand.pushBack(CardOf(drawn));
    cpu_.FindBestPlay();
    SortHand(deal, step);
}

// CpuCloseGame: the kind of close and the closing card are the table's, and
// the model must close the same way.
void ComputerSeat::Close(rules::Deal& deal, SeatStep& step) {
    const rules::CloseType type = cpu_.BigGin() ? rules::CloseType::kBigGin
                                  : cpu_.Gin()  ? rules::CloseType::kGin
                                                : rules::CloseType::kKnock;
    rules::CardId closing = deal.PileTop();
    bool laidDown = false;
    if (type != rules::CloseType::kBigGin && cpu_.playerHand.size() == rules::kHandSize + 1) {
        if (Card* card = cpu_.GetCardCloseGame()) {
            closing = IdOfCard(card);
            laidDown = true;
            cpu_.playerHand.eraseObject(card);
            cpu_.FindBestPlay();
            step.laidOut = true;
        }
    }
    const int deadwood = cpu_.GetDeadwood();
    if (!Apply(deal, {rules::MoveKind::kClose}, step)) return;
    if (deal.closeType() != type || deal.closingCard() != closing ||
        deal.closingCardOnPile() == laidDown || deal.closerDeadwood() != deadwood)
        step.fault = "the model closed the computer's deal otherwise: " +
                     std::to_string(static_cast<int>(deal.closeType())) + " with " +
                     rules::NameOf(deal.closingCard()) + " and " +
                     std::to_string(deal.closerDeadwood()) + ", the table " +
                     std::to_string(static_cast<int>(type)) + " with " + rules::NameOf(closing) +
                     " and " + std::to_string(deadwood);
    // Gin and big gin are shown at once; a knock when the lay-offs begin.
    if (type != rules::CloseType::kKnock) cpu_.FindBestPlay();
}

// SortHandCpu: the melds first, then the other cards by rank; the model takes
// the new order.
void ComputerSeat::SortHand(rules::Deal& deal, SeatStep& step) {
    cpu_.SortByMelds(true, false);
    order_.clear();
    for (Card* card : cpu_.playerHand)
        order_.push_back(IdOfCard(card));
    if (!deal.Reorder(rules::kComputer, order_) && step.fault.empty())
        step.fault = "the model refused the computer's hand order";
    step.sorted = true;
}

SeatStep ComputerSeat::ShowHand(rules::Deal& deal) {
    SeatStep step;
    cpu_.FindBestPlay();
    SortHand(deal, step);
    return step;
}

SeatStep ComputerSeat::TakeLaidOff(rules::Deal& deal, rules::CardId card) {
    SeatStep step;
    cpu_.playerHand.pushBack(CardOf(card));
    cpu_.FindBestPlay();
    SortHand(deal, step);
    return step;
}

bool ComputerSeat::LayOffRound(rules::Deal& deal, const std::function<bool(rules::CardId)>& fits,
                               const std::function<void(rules::CardId)>& laidOff, SeatStep& step) {
    std::vector<Card*> loose;
    for (int index : cpu_.GetListIndexOfDeadwoodCards())
        loose.push_back(cpu_.playerHandAux.at(static_cast<std::size_t>(index)));
    bool any = false;
    for (Card* card : loose) {
        const rules::CardId id = IdOfCard(card);
        if (!fits(id)) continue;
        if (!Apply(deal, {rules::MoveKind::kLayOff, id}, step)) break;
        laidOff(id);
        cpu_.playerHand.eraseObject(card);
        cpu_.FindBestPlay();
        any = true;
    }
    SortHand(deal, step);
    return any;
}

}  // namespace ai
