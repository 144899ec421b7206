// The Master's advice for the human's seat, from what the human sees.
#include "ai/hint_advice.h"

#include <memory>

#include "ai/cpu_player.h"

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

namespace {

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
