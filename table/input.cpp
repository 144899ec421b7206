// The human's touches: draw from the stock, take the discard, discard, pass,
// close with the knock, gin or big gin button, lay off, continue.
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/touch_targets.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::busy;

// A picture button counts as pressed by a point in its touch area (what it
// draws, grown for a finger) while it is visible.
bool pressed(const engine::Sprite* button, const engine::Vec2& p) {
    return button && button->isVisible() && engine::touch_targets::hits(button, p);
}

void hide(engine::Node* node) {
    if (node) node->setVisible(false);
}

}  // namespace

bool HelloWorld::onTouchBegan(engine::Touch* touch) {
    // A touch on the options panel is the panel's, not the table's under it.
    if (gameState == table_state::kOptionsOpen) return true;
    const engine::Vec2 p = touch->getLocation();
    SettleReturningCard(true);
    NoteTapStart();
    touchStart = p;
    touchMayDrag = false;
    // A touch after a cancelled one acts on the card of the cancelled touch.
    if (selectedCard) {
        touchActive = true;
        return true;
    }
    touchMayDrag = true;
    // The topmost card under the finger is the one drawn last.
    for (std::size_t i = player.playerHand.size(); i-- > 0 && !touchActive;) {
        Card* card = player.playerHand[i];
        if (busy(card)) continue;
        if (card->ContainsPoint(p)) {
            selectedCard = card;
            touchActive = touchOnHand = true;
        }
    }
    if (touchActive) return true;
    if (turn == table_side::kHuman && player.playerHand.size() == 10 && !discardPile.empty()) {
        for (Card* card : discardPile) {
            if (busy(card)) continue;
            if (card->ContainsPoint(p)) {
                selectedCard = card;  // the highest in the pile stays selected
                touchActive = touchOnDiscard = true;
            }
        }
        if (touchActive) return true;
    }
    if (gameState == table_state::kTurns && turn == table_side::kHuman &&
        player.playerHand.size() == 10 && stockSprite &&
        stockSprite->getBoundingBox().containsPoint(p)) {
        touchActive = touchOnStock = true;
        return true;
    }
    HandleInputButtons(p);
    return true;  // every touch on the table is claimed, so its end comes here
}

void HelloWorld::onTouchEnded(engine::Touch* touch) {
    if (heldCard) {
        DropHeldCard(touch->getLocation());
        touchActive = touchOnHand = touchOnDiscard = touchOnStock = touchMayDrag = false;
        selectedCard = nullptr;
        return;
    }
    if (touchActive) {
        const std::size_t before = player.playerHand.size();
        HandleClickAndTap(touch->getLocation());
        SettleHand(before);
    }
    touchActive = touchOnHand = touchOnDiscard = touchOnStock = touchMayDrag = false;
    selectedCard = nullptr;
    AnswerIgnoredTap(touch->getLocation());
}

void HelloWorld::SettleHand(std::size_t before) {
    AutoSortHandPlayer();
    if (player.playerHand.size() == 11 && before == 10 && gameState == table_state::kTurns)
        SaveDeal();
}

void HelloWorld::onTouchMoved(engine::Touch* touch) {
    if (heldCard)
        FollowFinger(touch->getLocation());
    else
        StartDragIfMoved(touch->getLocation());
}

// A card in the finger when the touch is taken away goes back, and nothing
// of the touch is left to act on the next one.
void HelloWorld::onTouchCancelled(engine::Touch*) {
    engine::debugLog("touch cancelled");
    touchMayDrag = false;
    if (!heldCard) return;
    ReturnHeldCard();
    touchActive = touchOnHand = touchOnDiscard = touchOnStock = false;
    selectedCard = nullptr;
}

void HelloWorld::HandleClickAndTap(const engine::Vec2& p) {
    switch (gameState) {
        case table_state::kUpCardOffer:
            if (touchOnDiscard)
                HandleInputUsedCards(p);
            else
                HandleInputButtons(p);
            break;
        case table_state::kTurns:
            if (touchOnHand)
                HandleInputPlayerHand(p);
            else if (touchOnStock)
                HandleInputDeck(p);
            else if (touchOnDiscard)
                HandleInputUsedCards(p);
            else
                HandleInputButtons(p);
            break;
        case table_state::kLayingOff:
            HandleInputButtons(p);
            HandleInputPlayerHand(p);
            break;
        case table_state::kDealScored:
        case table_state::kMatchStatistics:
            HandleInputButtons(p);
            break;
        default:
            break;
    }
}

void HelloWorld::HandleInputButtons(const engine::Vec2& p) {
    switch (gameState) {
        case table_state::kUpCardOffer:
            if (turn == table_side::kHuman && pressed(passButton, p)) {
                ApplyMove(rules::MoveKind::kPass);
                turn = table_side::kComputer;
                humanUpcardDecided = true;
                // The computer started and has passed already: it draws first.
                if (!humanStarts) gameState = table_state::kTurns;
                SaveDeal();
            }
            break;
        case table_state::kTurns: {
            int type = -1;
            engine::Sprite* button = nullptr;
            if (pressed(knockButton, p)) {
                type = 0;
                button = knockButton;
            } else if (pressed(ginButton, p)) {
                type = 1;
                button = ginButton;
            } else if (pressed(bigGinButton, p)) {
                type = 2;
                button = bigGinButton;
            }
            if (type >= 0) {
                hide(button);
                ApplyMove(rules::MoveKind::kClose);
                closer = table_side::kHuman;
                gameState = table_state::kHumanCloses;
                closeType = type;
                Vibrate(FeelOfClose(type));
            }
            break;
        }
        case table_state::kLayingOff:
            if (pressed(continueButton, p)) {
                hide(continueButton);
                ApplyMove(rules::MoveKind::kEndLayOffs);
                gameState = table_state::kDealScored;
            }
            break;
        case table_state::kDealScored:
            if (pressed(continueButton, p)) ContinueAfterScore();
            break;
        case table_state::kMatchStatistics:
            if (pressed(continueButton, p)) ContinueAfterStats();
            break;
        case table_state::kMatchesWon:
            if (pressed(continueButton, p)) ContinueAfterTotalWins();
            break;
        default:
            break;
    }
}

void HelloWorld::HandleInputPlayerHand(const engine::Vec2& p) {
    if (gameState == table_state::kTurns && turn == table_side::kHuman &&
        player.playerHand.size() == 11 && selectedCard) {
        ApplyMove(rules::MoveKind::kDiscard, selectedCard);
        discardPending = true;
        discardPile.push_back(selectedCard);
        player.playerHand.eraseObject(selectedCard);
        selectedCard->runAction(engine::MoveTo::create(moveDuration, DiscardPoint()));
        player.FindBestPlay();
        Vibrate(Feel::kDiscard);
        return;
    }
    if (gameState != table_state::kLayingOff || closer != table_side::kComputer) return;
    // After the computer knocked, a tap on a deadwood card that extends one of
    // its melds lays the card off onto them. Only the card the player sees under
    // the finger counts: hand cards overlap, and a card half hidden beneath the
    // tapped one is not laid off with it.
    Card* touched = nullptr;
    for (std::size_t i = player.playerHand.size(); i-- > 0 && !touched;)
        if (player.playerHand[i]->getBoundingBox().containsPoint(p)) touched = player.playerHand[i];
    if (!touched) return;
    bool isDeadwood = false;
    for (int index : player.GetListIndexOfDeadwoodCards())
        isDeadwood |= player.playerHandAux.at(static_cast<std::size_t>(index)) == touched;
    SyncModelHands();  // the closer's melds as the table shows its hand
    if (!isDeadwood || !model.MayLayOff(touched->id)) return;
    ApplyMove(rules::MoveKind::kLayOff, touched);
    cpu.playerHand.pushBack(touched);
    cpu.FindBestPlay();
    player.playerHand.eraseObject(touched);
    player.FindBestPlay();
    ShowDeadwoodLabels();
    AutoSortHandPlayer();
    SortHandCpu();
    ReorderDrawCards();
}

void HelloWorld::HandleInputDeck(const engine::Vec2& p) {
    if (gameState != table_state::kTurns || turn != table_side::kHuman ||
        model.phase() != rules::Phase::kDraw || !model.MayDrawStock() || !stockSprite ||
        !stockSprite->getBoundingBox().containsPoint(p))
        return;
    ApplyMove(rules::MoveKind::kDrawStock);
    Card* card = DrawFromStock();
    card->StartFlipDownToUp();
    player.playerHand.pushBack(card);
    player.FindBestPlay();
}

void HelloWorld::HandleInputUsedCards(const engine::Vec2&) {
    if (gameState == table_state::kUpCardOffer) {
        if (turn == table_side::kHuman && model.turn() == rules::kHuman && model.MayTakePile()) {
            ApplyMove(rules::MoveKind::kTakePile);
            gameState = table_state::kTurns;
            UsedCardToPlayerHand();
            player.FindBestPlay();
            humanUpcardDecided = true;
        }
        return;
    }
    // The up-card that both sides passed on cannot be taken on the human's
    // first draw; the rule holds whenever the pile is down to that one card.
    if (gameState == table_state::kTurns && turn == table_side::kHuman &&
        model.phase() == rules::Phase::kDraw && model.MayTakePile()) {
        ApplyMove(rules::MoveKind::kTakePile);
        UsedCardToPlayerHand();
        player.FindBestPlay();
    }
}

void HelloWorld::UsedCardToPlayerHand() {
    Card* card = discardPile.back();
    discardPile.pop_back();
    player.playerHand.pushBack(card);
    // The computer remembers what the human took, until the human throws it again.
    cpu.opponentTakenCards.push_back(card);
}
