// The hint button and the advice behind it.
#include "table/hint.h"

#include <algorithm>
#include <memory>

#include "ai/cpu_player.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::shown;

// A fresh advisor for every question: its memory is built from this view only.
std::unique_ptr<CpuPlayer> AdvisorFor(const HintView& view) {
    auto advisor = std::make_unique<CpuPlayer>();
    advisor->SetLogSink([](const std::string&) {});  // the advice is not logged
    advisor->SetAILevel(kHintLevel);
    advisor->SetMasterOpponent(true);  // the strongest player the game has
    advisor->totalPoints = view.ownPoints;
    for (Card* card : *view.hand)
        advisor->playerHand.pushBack(card);
    if (view.takenByOpponent) advisor->opponentTakenCards = *view.takenByOpponent;
    advisor->FindBestPlay();
    return advisor;
}

// The computer's own rule for a pile card in its turn: take it when it closes
// the hand or melds more, else draw from the stock.
bool TakeDiscardInTurn(CpuPlayer& advisor, Card* top, const std::vector<Card*>& pile,
                       int opponentPoints) {
    if (!advisor.IsValidCard(top, pile)) return false;
    const int meldedBefore = advisor.bestPlay->meldedCards;
    advisor.playerHand.pushBack(top);
    advisor.FindBestPlay();
    const bool take =
        advisor.CpuCanClose(pile, opponentPoints) || advisor.bestPlay->meldedCards > meldedBefore;
    advisor.playerHand.popBack();
    advisor.FindBestPlay();
    return take;
}

}  // namespace

HintAdvice AdviseFromView(const HintView& view) {
    if (!view.hand || !view.pile) return {};
    std::unique_ptr<CpuPlayer> advisor = AdvisorFor(view);
    const std::vector<Card*>& pile = *view.pile;
    Card* top = pile.empty() ? nullptr : pile.back();
    switch (view.phase) {
        case HintView::Phase::UpcardOffer:
            if (top && advisor->IsValidCard(top, pile)) return {HintAction::TakeUpcard, top};
            return {HintAction::Pass, nullptr};
        case HintView::Phase::Draw:
            if (view.mayClose && advisor->CpuCanClose(pile, view.opponentPoints))
                return {HintAction::Close, nullptr};
            if (top && view.pileAllowed &&
                TakeDiscardInTurn(*advisor, top, pile, view.opponentPoints))
                return {HintAction::TakeDiscard, top};
            return {HintAction::DrawStock, nullptr};
        case HintView::Phase::Discard:
            if (view.mayClose && advisor->CpuCanClose(pile, view.opponentPoints))
                return {HintAction::Close, nullptr};
            if (Card* card = advisor->ThrowCard(pile, view.opponentPoints))
                return {HintAction::Discard, card};
            return {HintAction::Close, nullptr};
    }
    return {};
}

bool HelloWorld::HintAvailable() const {
    if (!guidance || turn != table_side::kHuman || discardPending) return false;
    if (gameState == table_state::kUpCardOffer) return !humanUpcardDecided;
    return gameState == table_state::kTurns &&
           (player.playerHand.size() == 10 || player.playerHand.size() == 11);
}

HintAdvice HelloWorld::ComputeHint() {
    if (!HintAvailable()) return {};
    handView.clear();
    for (Card* card : player.playerHand)
        handView.push_back(card);
    HintView view;
    view.hand = &handView;
    view.pile = &discardPile;
    view.takenByOpponent = &cpuTakenCards;
    view.ownPoints = player.totalPoints;
    view.opponentPoints = cpu.totalPoints;
    view.mayClose = HumanMayClose();
    view.pileAllowed = HumanMayTakePile();
    if (gameState == table_state::kUpCardOffer)
        view.phase = HintView::Phase::UpcardOffer;
    else
        view.phase =
            player.playerHand.size() == 11 ? HintView::Phase::Discard : HintView::Phase::Draw;
    return AdviseFromView(view);
}

void HelloWorld::RequestHint() {
    if (!HintAvailable()) return;
    currentHint = ComputeHint();
    if (currentHint.action == HintAction::None) return;
    hintState = HintMoment();
    ++hintsUsedInMatch;
    ++statistics.hintsUsed;
    SaveStatistics();
}

long HelloWorld::HintMoment() const {
    return gameState * 100000L + turn * 10000L + static_cast<long>(player.playerHand.size()) * 100 +
           static_cast<long>(discardPile.size());
}

void HelloWorld::ShowHint() {
    if (hintGlow) hintGlow->setVisible(false);
    if (hintMark) hintMark->setVisible(false);
    if (currentHint.action == HintAction::None) return;
    // The advice holds for the moment it was asked: any move puts it away.
    if (!HintAvailable() || HintMoment() != hintState) {
        currentHint = {};
        return;
    }
    engine::Node* target = nullptr;
    switch (currentHint.action) {
        case HintAction::TakeUpcard:
        case HintAction::TakeDiscard:
            target = discardPile.empty() ? nullptr : discardPile.back();
            break;
        case HintAction::Pass:
            target = passButton;
            break;
        case HintAction::DrawStock:
            target = stockSprite;
            break;
        case HintAction::Close:
            for (engine::Sprite* b : {bigGinButton, ginButton, knockButton})
                if (shown(b)) target = b;
            break;
        case HintAction::Discard:
            MarkHandCard(hintMark, currentHint.card);
            return;
        default:
            break;
    }
    if (!target || !hintGlow) return;
    const engine::Rect box = target->getBoundingBox();
    const engine::Size own = hintGlow->getContentSize();
    if (own.width <= 0 || own.height <= 0) return;
    hintGlow->setPosition(box.minX() + box.size.width / 2, box.minY() + box.size.height / 2);
    hintGlow->setScaleX((box.size.width + layout::kHintGlowMargin) / own.width);
    hintGlow->setScaleY((box.size.height + layout::kHintGlowMargin) / own.height);
    hintGlow->setVisible(true);
}
