// The hint button and the advice behind it.
#include "table/hint.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::shown;

}  // namespace

// Ten cards in hand means the human has yet to draw, eleven that a discard is due. In the up-card
// offer, advice ends once the human has passed or taken the card.
bool HelloWorld::HintAvailable() const {
    if (!guidance || turn != table_side::kHuman || discardPending) return false;
    if (gameState == table_state::kUpCardOffer) return !humanUpcardDecided;
    return gameState == table_state::kTurns &&
           (player.playerHand.size() == 10 || player.playerHand.size() == 11);
}

HintAdvice HelloWorld::ComputeHint() {
    if (!HintAvailable()) return {};
    // The view points at the hand copy and the two piles, so handView is rebuilt from the current
    // hand each time.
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
    // An empty answer returns here, before it can count as a used hint or cause a save.
    if (currentHint.action == HintAction::None) return;
    hintState = HintMoment();
    ++hintsUsedInMatch;
    ++statistics.hintsUsed;
    SaveStatistics();
}

// Packs state, turn, hand size and pile size into separate decimal digits: 11 cards and a pile of
// 3 end in 1103. Discarding gives 10 and 4, so 1004, and the advice no longer matches. This needs
// both sizes below 100.
long HelloWorld::HintMoment() const {
    return gameState * 100000L + turn * 10000L + static_cast<long>(player.playerHand.size()) * 100 +
           static_cast<long>(discardPile.size());
}

void HelloWorld::ShowHint() {
    // Both markers go off first, so every early return below leaves none showing.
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
            // The loop does not stop at a match: if several buttons are shown, the last in this
            // list gets the glow.
            for (engine::Sprite* b : {bigGinButton, ginButton, knockButton})
                if (shown(b)) target = b;
            break;
        case HintAction::Discard:
            // A hand card gets hintMark instead of the glow, hence the return.
            MarkHandCard(hintMark, currentHint.card);
            return;
        default:
            break;
    }
    if (!target || !hintGlow) return;
    const engine::Rect box = target->getBoundingBox();
    const engine::Size own = hintGlow->getContentSize();
    // The size is a divisor below, so an empty picture must stop here.
    if (own.width <= 0 || own.height <= 0) return;
    hintGlow->setPosition(box.minX() + box.size.width / 2, box.minY() + box.size.height / 2);
    // The margin is added before dividing: a target 100 wide with a margin of 20 scales a 60 wide
    // glow by 2.
    hintGlow->setScaleX((box.size.width + layout::kHintGlowMargin) / own.width);
    hintGlow->setScaleY((box.size.height + layout::kHintGlowMargin) / own.height);
    hintGlow->setVisible(true);
}
