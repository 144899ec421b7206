#include "tools/sim/model_human.h"

#include <algorithm>

#include "tools/human_driver.h"

namespace sim {

using rules::MoveKind;

ModelHuman::ModelHuman(int level, const ai::CardsById& cards) : level_(level), cards_(cards) {
    if (level_ >= 0 && level_ != kAdviceLevel) {
        mirror_ = std::make_unique<CpuPlayer>();
        mirror_->SetAILevel(level == human_driver::kMasterLevel ? 4 : level);
        mirror_->SetMasterOpponent(level == human_driver::kMasterLevel);
        mirror_->SetLogSink([](const std::string&) {});
    }
    pile_.reserve(rules::kCardsWithJokers);
    scratch_.reserve(24);
}

ModelHuman::~ModelHuman() {
    if (mirror_) mirror_->ResetRound();
    player_.ResetRound();
}

void ModelHuman::StartDeal(const rules::Deal& deal) {
    player_.ResetRound();
    tried_.clear();
    // DealToPlayer: the hand analysed and sorted.
    for (rules::CardId id : deal.hand(rules::kHuman))
        player_.playerHand.pushBack(CardOf(id));
    player_.FindBestPlay();
    SortHand();
}

bool ModelHuman::ToMove(const rules::Deal& deal) {
    switch (deal.phase()) {
        case rules::Phase::kUpCardOffer:
        case rules::Phase::kDraw:
        case rules::Phase::kDiscard:
            return deal.turn() == rules::kHuman;
        case rules::Phase::kLayOff:
            return true;  // lay-offs, or Continue after them
        default:
            return false;
    }
}

void ModelHuman::SortHand() {
    player_.SortByMelds(true, false);
}

void ModelHuman::TakeLaidOff(rules::CardId card) {
    player_.playerHand.pushBack(CardOf(card));
    player_.FindBestPlay();
}

bool ModelHuman::Fits(rules::CardId card) const {
    return player_.CardCanCombineWithClosePlay(CardOf(card));
}

void ModelHuman::ReadTable(const rules::Deal& deal) {
    pile_.clear();
    for (rules::CardId id : deal.pile())
        pile_.push_back(CardOf(id));
    // The driver keeps the cards it saw the computer take from the pile, in
    // the order it saw them go, and forgets each one that comes back: the
    // computer's pile cards still in its hand.
    takenByCpu_.clear();
    for (rules::CardId id : deal.taken(rules::kComputer))
        takenByCpu_.push_back(CardOf(id));
    ownPoints_ = deal.match().points[rules::kHuman];
    cpuPoints_ = deal.match().points[rules::kComputer];
}

bool ModelHuman::Apply(rules::Deal& deal, rules::Move move, PersonStep& step) {
    if (!step.fault.empty()) return false;
    if (moveHook_) (*moveHook_)(deal, &move);
    if (!ai::ApplyAtTable(deal, move, player_, *computer_, scratch_, &why_)) {
        step.fault = "the model refused the person's " + rules::MoveName(move) + ": " + why_;
        return false;
    }
    step.moves.push_back(move);
    return true;
}

PersonStep ModelHuman::Move(rules::Deal& deal, ai::ComputerSeat& seat) {
    PersonStep step;
    if (!ToMove(deal)) return step;
    computer_ = &seat.player();
    ReadTable(deal);
    switch (deal.phase()) {
        case rules::Phase::kUpCardOffer:
            OfferDecision(deal, step);
            break;
        case rules::Phase::kDraw:
        case rules::Phase::kDiscard:
            Turn(deal, step);
            break;
        case rules::Phase::kLayOff:
            if (deal.closer() == rules::kComputer)
                LayOff(deal, seat, step);
            else
                Apply(deal, {MoveKind::kEndLayOffs}, step);  // Continue
            break;
        default:
            break;
    }
    return step;
}

void ModelHuman::OfferDecision(rules::Deal& deal, PersonStep& step) {
    if (pile_.empty()) return;
    if (level_ == kAdviceLevel ? Advice(deal).action == HintAction::TakeUpcard
                               : WantsToTake(pile_.back()))
        Take(deal, step);
    else
        Apply(deal, {MoveKind::kPass}, step);  // the Pass button: the hand is not touched
}

// The pile card into the hand (a tap on the pile): analysed, then sorted as
// every touch that ends on the table sorts it.
void ModelHuman::Take(rules::Deal& deal, PersonStep& step) {
    Card* top = pile_.back();
    if (!Apply(deal, {MoveKind::kTakePile}, step)) return;
    player_.playerHand.pushBack(top);
    player_.FindBestPlay();
    SortHand();
}

HintAdvice ModelHuman::Advice(const rules::Deal& deal) {
    HintView view;
    handView_.clear();
    for (Card* card : player_.playerHand)
        handView_.push_back(card);
    view.hand = &handView_;
    view.pile = &pile_;
    view.takenByOpponent = &takenByCpu_;
    view.ownPoints = ownPoints_;
    view.opponentPoints = cpuPoints_;
    view.mayClose = ButtonShown(deal);
    view.pileAllowed = deal.MayTakePile();
    view.phase = deal.phase() == rules::Phase::kUpCardOffer ? HintView::Phase::UpcardOffer
                 : deal.phase() == rules::Phase::kDiscard   ? HintView::Phase::Discard
                                                            : HintView::Phase::Draw;
    return AdviseFromView(view);
}

void ModelHuman::Turn(rules::Deal& deal, PersonStep& step) {
    if (level_ == kAdviceLevel) {
        const HintAdvice advice = Advice(deal);
        if (advice.action == HintAction::Close && ButtonShown(deal)) {
            Close(deal, step);
            return;
        }
        if (deal.phase() == rules::Phase::kDraw && advice.action == HintAction::TakeDiscard &&
            deal.MayTakePile()) {
            Take(deal, step);
            return;
        }
        if (deal.phase() == rules::Phase::kDiscard && advice.action == HintAction::Discard &&
            advice.card) {
            Card* thrown = advice.card;
            if (!Apply(deal, {MoveKind::kDiscard, ai::IdOfCard(thrown)}, step)) return;
            player_.playerHand.eraseObject(thrown);
            player_.FindBestPlay();
            SortHand();
            return;
        }
    }
    const bool advised = level_ == kAdviceLevel;
    if (!advised && ButtonShown(deal) && MayClose()) {
        Close(deal, step);
        return;
    }
    if (deal.phase() == rules::Phase::kDraw) {
        if (!advised && deal.MayTakePile() && WantsToTake(pile_.back())) {
            Take(deal, step);
            return;
        }
        if (deal.stock().empty()) {
            step.fault = "the person has nothing to draw";
            return;
        }
        const rules::CardId drawn = deal.stock().front();
        if (!Apply(deal, {MoveKind::kDrawStock}, step)) return;
        player_.playerHand.pushBack(CardOf(drawn));
        player_.FindBestPlay();
        SortHand();
        return;
    }
    Card* thrown = ChooseDiscard();
    if (!Apply(deal, {MoveKind::kDiscard, ai::IdOfCard(thrown)}, step)) return;
    player_.playerHand.eraseObject(thrown);
    player_.FindBestPlay();
    SortHand();
}

// The button pressed is the one shown; StepHumanCloses lays the closing card
// down with eleven cards (not with big gin), or turns the pile's top down.
void ModelHuman::Close(rules::Deal& deal, PersonStep& step) {
    const rules::CloseType type = player_.BigGin() ? rules::CloseType::kBigGin
                                  : player_.Gin()  ? rules::CloseType::kGin
                                                   : rules::CloseType::kKnock;
    rules::CardId closing = deal.PileTop();
    Card* laidDown = nullptr;
    if (player_.playerHand.size() == rules::kHandSize + 1 && !player_.BigGin())
        laidDown = player_.GetCardCloseGame();
    if (laidDown) closing = ai::IdOfCard(laidDown);
    if (!Apply(deal, {MoveKind::kClose}, step)) return;
    if (laidDown) {
        player_.playerHand.eraseObject(laidDown);
        player_.FindBestPlay();
    }
    const int deadwood = player_.GetDeadwood();
    if (deal.closeType() != type || deal.closingCard() != closing ||
        deal.closingCardOnPile() == (laidDown != nullptr) || deal.closerDeadwood() != deadwood)
        step.fault = "the model closed the person's deal otherwise: " +
                     std::to_string(static_cast<int>(deal.closeType())) + " with " +
                     rules::NameOf(deal.closingCard()) + " and " +
                     std::to_string(deal.closerDeadwood()) + ", the table " +
                     std::to_string(static_cast<int>(type)) + " with " + rules::NameOf(closing) +
                     " and " + std::to_string(deadwood);
}

// After the computer's knock: the first loose card, in the hand's working
// order, that fits the computer's open melds and was not offered yet; then
// Continue.
void ModelHuman::LayOff(rules::Deal& deal, ai::ComputerSeat& seat, PersonStep& step) {
    Card* card = nullptr;
    for (int index : player_.GetListIndexOfDeadwoodCards()) {
        Card* c = player_.playerHandAux[static_cast<std::size_t>(index)];
        if (!seat.player().CardCanCombineWithClosePlay(c) ||
            std::find(tried_.begin(), tried_.end(), c) != tried_.end())
            continue;
        card = c;
        break;
    }
    if (!card) {
        Apply(deal, {MoveKind::kEndLayOffs}, step);
        return;
    }
    // The tap: the table lays the card off when its rules let it, with both
    // hands handed over as its analyses last read them; else nothing happens,
    // and the card is not offered again.
    tried_.push_back(card);
    const rules::CardId id = ai::IdOfCard(card);
    ai::SyncHands(deal, player_, seat.player(), scratch_);
    if (!deal.MayLayOff(id)) return;
    if (!Apply(deal, {MoveKind::kLayOff, id}, step)) return;
    seat.TakeLaidOff(id);
    player_.playerHand.eraseObject(card);
    player_.FindBestPlay();
    SortHand();
}

// The closing buttons show what the rules let the person do.
bool ModelHuman::ButtonShown(const rules::Deal& deal) const {
    return deal.turn() == rules::kHuman && deal.MayClose();
}

// The level's own draw rule, as the table plays it for the computer: take the
// card only when the strategy wants it and it closes the hand or melds more.
bool ModelHuman::WantsToTake(Card* top) {
    if (!mirror_) return human_driver::LowersDeadwood(player_, top);
    MirrorHand();
    if (!mirror_->IsValidCard(top, pile_)) return false;
    const int meldedBefore = mirror_->bestPlay->meldedCards;
    mirror_->playerHand.pushBack(top);
    mirror_->FindBestPlay();
    const Card* thrown = mirror_->ThrowCard(pile_, cpuPoints_);
    const bool take = mirror_->CpuCanClose(pile_, cpuPoints_) ||
                      (thrown && mirror_->bestPlay->meldedCards > meldedBefore);
    mirror_->playerHand.popBack();
    return take;
}

Card* ModelHuman::ChooseDiscard() {
    if (!mirror_) return human_driver::HighestDeadwoodCard(player_);
    MirrorHand();
    Card* c = mirror_->ThrowCard(pile_, cpuPoints_);
    return c ? c : human_driver::HighestDeadwoodCard(player_);
}

bool ModelHuman::MayClose() {
    if (!mirror_) return true;
    MirrorHand();
    return mirror_->CpuCanClose(pile_, cpuPoints_);
}

// The mirror holds the person's hand and knows, as its own opponent's cards,
// only those the computer was seen to take from the pile.
void ModelHuman::MirrorHand() {
    mirror_->playerHand.clear();
    for (Card* c : player_.playerHand)
        mirror_->playerHand.pushBack(c);
    mirror_->opponentTakenCards.assign(takenByCpu_.begin(), takenByCpu_.end());
    // The Master weighs the score of the match; the levels' mirrors have
    // always played as if at 0 points, and keep doing so.
    if (level_ == human_driver::kMasterLevel) mirror_->totalPoints = ownPoints_;
    mirror_->FindBestPlay();
}

}  // namespace sim
