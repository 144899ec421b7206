/*
 * Plays the computer's side of a deal by letting a CpuPlayer decide and a rules::Deal judge. Move
 * copies the pile and points out of the deal, then answers the up-card offer or takes one step of
 * a turn. Its moves go through Apply, which first aligns the card order of the hands and records a
 * refusal as the step's fault. The player's hand is a second copy of the model's, so an accepted
 * move needs the matching change there and, before a later decision, a new analysis.
 */
#include "ai/computer_seat.h"

#include <algorithm>

namespace ai {

namespace {

rules::CardSet SetOfCards(const Player& player) {
    rules::CardSet set = 0;
    for (const Card* c : player.playerHand)
        set |= rules::Bit(c->id);
    return set;
}

void SyncHand(rules::Deal& deal, int side, const Player& p, std::vector<rules::CardId>& order) {
    const std::span<const rules::CardId> analysed = p.analysis().workingCopy();
    rules::CardSet read = 0;
    for (rules::CardId id : analysed)
        read |= rules::Bit(id);
    // Both size and contents must match. After a card is pushed onto a ten-card hand and before
    // the next analysis, the working copy still has ten cards against eleven, so the hand's own
    // order is used instead.
    const bool fresh = analysed.size() == p.playerHand.size() && SetOfCards(p) == read;
    order.clear();
    if (fresh) {
        order.assign(analysed.begin(), analysed.end());
    } else {
        for (const Card* c : p.playerHand)
            order.push_back(c->id);
    }
    if (order != deal.hand(side)) deal.Reorder(side, order);
}

}  // namespace

rules::CardId IdOfCard(const Card* card) {
    return card ? card->id : rules::kNoCard;
}

void SyncHands(rules::Deal& deal, const Player& person, const Player& computer,
               std::vector<rules::CardId>& scratch) {
    SyncHand(deal, rules::kHuman, person, scratch);
    SyncHand(deal, rules::kComputer, computer, scratch);
}

bool ApplyAtTable(rules::Deal& deal, rules::Move move, const Player& person, const Player& computer,
                  std::vector<rules::CardId>& scratch, std::string* why) {
    SyncHands(deal, person, computer, scratch);
    return deal.Apply(move, why);
}

bool HoldsSameCards(const Player& player, const std::vector<rules::CardId>& hand) {
    rules::CardSet held = 0;
    for (rules::CardId id : hand)
        held |= rules::Bit(id);
    // Sizes are compared as well, because the bit set alone would hide a repeated id.
    return hand.size() == player.playerHand.size() && SetOfCards(player) == held;
}

// The array of card pointers is copied while the player is held by reference, so the cards and the
// player must outlive the seat.
ComputerSeat::ComputerSeat(CpuPlayer& cpu, const CardsById& cards) : cpu_(cpu), cards_(cards) {
    pile_.reserve(rules::kCardsWithJokers);
    scratch_.reserve(24);
}

void ComputerSeat::StartDeal(const rules::Deal& deal) {
    cpu_.ResetRound();
    cpu_.ResetAI();
    // Filled after the reset, which would otherwise empty the hand again, and in the model's
    // order.
    for (rules::CardId id : deal.hand(rules::kComputer))
        cpu_.playerHand.pushBack(CardOf(id));
}

bool ComputerSeat::ToMove(const rules::Deal& deal) {
    if (deal.turn() != rules::kComputer) return false;
    const rules::Phase p = deal.phase();
    return p == rules::Phase::kUpCardOffer || p == rules::Phase::kDraw ||
           p == rules::Phase::kDiscard;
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

void ComputerSeat::Sync(rules::Deal& deal) {
    if (person_) SyncHand(deal, rules::kHuman, *person_, scratch_);
    SyncHand(deal, rules::kComputer, cpu_, scratch_);
}

bool ComputerSeat::Apply(rules::Deal& deal, rules::Move move, SeatStep& step) {
    // After a fault nothing more reaches the deal in this step, and the first message stays.
    if (!step.fault.empty()) return false;
    Sync(deal);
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
    const bool take = cpu_.IsValidCard(up, pile_);
    if (!Apply(deal, {take ? rules::MoveKind::kTakePile : rules::MoveKind::kPass}, step)) return;
    if (!take) return;
    // Added only once the model has accepted the take, so a refusal does not leave the card in the
    // player's hand.
    cpu_.playerHand.pushBack(up);
    cpu_.FindBestPlay();
}

// StepTurns, the computer's part.
void ComputerSeat::Turn(rules::Deal& deal, SeatStep& step) {
    // The close check, the throw and the draw below all build on this analysis, so it must come
    // first.
    cpu_.FindBestPlay();
    if (cpu_.CpuCanClose(pile_, personPoints_)) {
        Close(deal, step);
        return;
    }
    if (cpu_.playerHand.size() == rules::kHandSize + 1) {
        Card* card = cpu_.ThrowCard(pile_, personPoints_);
        if (!card) {
            // Nothing the strategy may throw: every card it keeps is melded,
            // and the hand closes, or, were the rules not to let it, throws the
            // card a close would lay down.
            Sync(deal);
            if (deal.MayClose()) {
                Close(deal, step);
                return;
            }
            card = CardOf(deal.analysis(rules::kComputer).CloseCard());
            if (!card) card = cpu_.playerHand.back();
        }
        if (!Apply(deal, {rules::MoveKind::kDiscard, IdOfCard(card)}, step)) return;
        cpu_.playerHand.eraseObject(card);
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
        // Read before the trial below replaces the arrangement. If the hand cannot close, going
        // from 6 melded cards to 7 keeps the pile card, provided there is one to throw; staying at
        // 6 sends it back.
        const int meldedBefore = cpu_.bestPlay->meldedCards;
        cpu_.playerHand.pushBack(top);
        cpu_.FindBestPlay();
        Card* thrown = cpu_.ThrowCard(pile_, personPoints_);
        if (cpu_.CpuCanClose(pile_, personPoints_)) {
            if (!Apply(deal, {rules::MoveKind::kTakePile}, step)) return;
            Close(deal, step);
            cpu_.FindBestPlay();
            SortHand(step);
            return;
        }
        if (cpu_.bestPlay->meldedCards > meldedBefore && thrown) {
            // Taking it melds more: keep it and throw at once.
            if (!Apply(deal, {rules::MoveKind::kTakePile}, step)) return;
            if (!Apply(deal, {rules::MoveKind::kDiscard, IdOfCard(thrown)}, step)) return;
            cpu_.playerHand.eraseObject(thrown);
            cpu_.FindBestPlay();
            SortHand(step);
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
    // The id is read before the move, because the draw takes this card off the stock.
    const rules::CardId drawn = deal.stock().front();
    if (!Apply(deal, {rules::MoveKind::kDrawStock}, step)) return;
    cpu_.playerHand.pushBack(CardOf(drawn));
    cpu_.FindBestPlay();
    // The step ends with eleven cards in hand; the next call of Move finds that size in Turn and
    // closes or throws.
    SortHand(step);
}

// CpuCloseGame: the model closes first, then the table lays its closing card
// down; the kind of close, the card and the deadwood must agree.
void ComputerSeat::Close(rules::Deal& deal, SeatStep& step) {
    if (!Apply(deal, {rules::MoveKind::kClose}, step)) return;
    // The kind is settled before the closing card leaves the hand below, since that removal and
    // the new analysis change what these tests look at.
    const rules::CloseType type = cpu_.BigGin() ? rules::CloseType::kBigGin
                                  : cpu_.Gin()  ? rules::CloseType::kGin
                                                : rules::CloseType::kKnock;
    // When the player lays no card down itself, the expected card is the one the model put on the
    // pile, or none.
    rules::CardId closing = deal.closingCardOnPile() ? deal.closingCard() : rules::kNoCard;
    if (type != rules::CloseType::kBigGin && cpu_.playerHand.size() == rules::kHandSize + 1) {
        if (Card* card = cpu_.GetCardCloseGame()) {
            closing = IdOfCard(card);
            cpu_.playerHand.eraseObject(card);
            // Without this the deadwood read below would still belong to the hand with the closing
            // card in it.
            cpu_.FindBestPlay();
            step.laidOut = true;
        }
    }
    const int deadwood = cpu_.GetDeadwood();
    // A disagreement is reported, not undone: the close stays in the deal and in the step's moves.
    if (deal.closeType() != type || deal.closingCard() != closing ||
        deal.closerDeadwood() != deadwood)
        step.fault = "the model closed the computer's deal otherwise: " +
                     std::to_string(static_cast<int>(deal.closeType())) + " with " +
                     rules::NameOf(deal.closingCard()) + " and " +
                     std::to_string(deal.closerDeadwood()) + ", the table " +
                     std::to_string(static_cast<int>(type)) + " with " + rules::NameOf(closing) +
                     " and " + std::to_string(deadwood);
    // Gin and big gin are shown at once; a knock when the lay-offs begin.
    if (type != rules::CloseType::kKnock) cpu_.FindBestPlay();
}

// SortHandCpu: the melds first, then the other cards by rank.
void ComputerSeat::SortHand(SeatStep& step) {
    cpu_.SortByMelds(true, false);
    step.sorted = true;
}

SeatStep ComputerSeat::ShowHand() {
    SeatStep step;
    cpu_.FindBestPlay();
    SortHand(step);
    return step;
}

SeatStep ComputerSeat::TakeLaidOff(rules::CardId card) {
    SeatStep step;
    cpu_.playerHand.pushBack(CardOf(card));
    cpu_.FindBestPlay();
    SortHand(step);
    return step;
}

bool ComputerSeat::LayOffRound(rules::Deal& deal, const std::function<bool(rules::CardId)>& fits,
                               const std::function<void(rules::CardId)>& laidOff, SeatStep& step) {
    std::vector<Card*> loose;
    // The indices point into the analysis' working copy, which is rebuilt inside the loop below,
    // so the cards themselves are collected first.
    for (int index : cpu_.GetListIndexOfDeadwoodCards())
        loose.push_back(cpu_.playerHandAux.at(static_cast<std::size_t>(index)));
    bool any = false;
    for (Card* card : loose) {
        const rules::CardId id = IdOfCard(card);
        // A card passed over is not retried in this round. If the person's run is 5-6-7 and a
        // loose 3 and 4 of its suit come in that order, the 3 fails, the 4 lands, and the 3 can
        // follow only in another round.
        if (!fits(id)) continue;
        // A refusal ends the round but not the step: the hand is still sorted, and cards already
        // laid off still count in the result.
        if (!Apply(deal, {rules::MoveKind::kLayOff, id}, step)) break;
        laidOff(id);
        cpu_.playerHand.eraseObject(card);
        cpu_.FindBestPlay();
        any = true;
    }
    SortHand(step);
    return any;
}

}  // namespace ai
