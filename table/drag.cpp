// Dragging a card: the card in the finger, where it may be dropped, and the
// card that goes back when it is dropped where it does nothing. A drop makes
// its move through the handlers a tap goes through (input.cpp): a drag is one
// more way to make the same move, never a second set of rules.
#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/runtime.h"
#include "table/hello_world.h"

using engine::Vec2;

namespace {

bool busy(const Card* card) {
    return card->isFlipping || card->getNumberOfRunningActions() > 0;
}

engine::Store& store() {
    return engine::Engine::current()->store();
}

}  // namespace

// Decided once per touch, the first time the finger has gone past the
// threshold: a touch that slides on from a card the table does not let go
// stays a tap to the end.
void HelloWorld::StartDragIfMoved(const Vec2& p) {
    if (!touchActive || !touchMayDrag) return;
    const Vec2 d = p - touchStart;
    if (std::hypot(d.x, d.y) <= layout::kDragThreshold) return;
    touchMayDrag = false;
    const bool offerOrTurns =
        gameState == table_state::kUpCardOffer || gameState == table_state::kTurns;
    Card* card = nullptr;
    HeldFrom from = HeldFrom::kHand;
    if (touchOnHand && (offerOrTurns || gameState == table_state::kLayingOff) &&
        player.playerHand.contains(selectedCard)) {
        card = selectedCard;
    } else if (touchOnDiscard && offerOrTurns && !discardPile.empty() &&
               selectedCard == discardPile.back()) {
        card = selectedCard;
        from = HeldFrom::kPile;
    } else if (touchOnStock && gameState == table_state::kTurns && !stock.empty()) {
        card = stock.front();
        from = HeldFrom::kStock;
    }
    if (!card || busy(card)) return;
    heldCard = card;
    heldFrom = from;
    heldHome = card->getPosition();
    heldLayer = card->getLocalZOrder();
    grabOffset = heldHome - touchStart;
    card->setLocalZOrder(layer::kHeldCard);
    FollowFinger(p);
}

// The card keeps the spot the finger took it by under the finger.
void HelloWorld::FollowFinger(const Vec2& p) {
    if (heldCard) heldCard->setPosition(p + grabOffset);
}

void HelloWorld::DropHeldCard(const Vec2& p) {
    Card* card = heldCard;
    if (!card) return;
    const Vec2 centre = card->getPosition();
    const std::size_t before = player.playerHand.size();
    bool moved = false;
    bool reordered = false;
    switch (heldFrom) {
        case HeldFrom::kHand:
            if (OverHand(centre)) {
                reordered =
                    MoveCardInHand(card, HandSlotNearest(centre.x, player.playerHand.size()));
                moved = true;  // in its place again, or in a new one
            } else if (gameState == table_state::kTurns && OverPile(centre)) {
                HandleInputPlayerHand(p);  // the discard of the card in the finger
                moved = !player.playerHand.contains(card);
            } else if (gameState == table_state::kLayingOff && OverCpuHand(centre)) {
                // The finger is on the card, and no other card of the hand lies there.
                HandleInputPlayerHand(p);
                moved = !player.playerHand.contains(card);
            }
            break;
        case HeldFrom::kStock:
            // A tap where the touch began, on the stock.
            if (OverHand(centre)) HandleInputDeck(touchStart);
            moved = player.playerHand.contains(card);
            break;
        case HeldFrom::kPile:
            if (OverHand(centre)) HandleInputUsedCards(touchStart);
            moved = player.playerHand.contains(card);
            break;
    }
    if (!moved) {
        ReturnHeldCard();
        AnswerIgnored(heldFrom == HeldFrom::kHand ? card : nullptr, heldFrom == HeldFrom::kStock,
                      heldFrom == HeldFrom::kPile, true);
        return;
    }
    heldCard = nullptr;
    card->setLocalZOrder(heldLayer);
    // A card drawn into a hand in the player's own order goes where it was dropped.
    if (heldFrom != HeldFrom::kHand && ownHandOrder)
        MoveCardInHand(card, HandSlotNearest(centre.x, player.playerHand.size()));
    SettleHand(before);
    ReorderDrawCards();
    if (reordered) {
        SaveHandOrder();
        store().flush();
    }
}

void HelloWorld::ReturnHeldCard() {
    if (!heldCard) return;
    SettleReturningCard(true);
    returningCard = heldCard;
    returnHome = heldHome;
    returnLayer = heldLayer;
    returnMove = heldCard->runAction(engine::MoveTo::create(layout::kReturnSeconds, heldHome));
    heldCard = nullptr;
}

void HelloWorld::SettleReturningCard(bool now) {
    if (!returningCard) return;
    Card* card = returningCard;
    const bool home = !returnMove || returnMove->isDone() || card->getNumberOfRunningActions() == 0;
    if (!home && !now) return;
    if (!home) {
        card->stopAction(returnMove.get());
        // Another move started on it since (the options sorted the hand) goes on.
        if (card->getNumberOfRunningActions() == 0) card->setPosition(returnHome);
    }
    returningCard = nullptr;
    returnMove.reset();
    card->setLocalZOrder(returnLayer);
    ReorderDrawCards();
}

// Nearer to the hand's row than to the piles.
bool HelloWorld::OverHand(const Vec2& c) const {
    return c.y < (HumanSlot(0).y + static_cast<float>(constants.pilesPositionY)) / 2;
}

// The card's centre on the pile's top card.
bool HelloWorld::OverPile(const Vec2& c) const {
    const Vec2 pile = DiscardPoint();
    return std::abs(c.x - pile.x) <= static_cast<float>(constants.cardWidth) / 2 &&
           std::abs(c.y - pile.y) <= static_cast<float>(constants.cardHeight) / 2;
}

// Nearer to the computer's row, where its melds lie open, than to the piles.
bool HelloWorld::OverCpuHand(const Vec2& c) const {
    return c.y > (CpuSlot(0).y + static_cast<float>(constants.pilesPositionY)) / 2;
}

std::size_t HelloWorld::HandSlotNearest(float x, std::size_t count) const {
    std::size_t best = 0;
    float bestDistance = 0;
    const int n = static_cast<int>(count);
    for (int i = 0; i < n; ++i) {
        const float distance = std::abs(SlotInHand(&HelloWorld::HumanSlot, i, n).x - x);
        if (i == 0 || distance < bestDistance) {
            best = static_cast<std::size_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

bool HelloWorld::MoveCardInHand(Card* card, std::size_t to) {
    const long from = player.playerHand.indexOf(card);
    if (from < 0 || static_cast<std::size_t>(from) == to) return false;
    engine::RefPtr<Card> keep(card);
    player.playerHand.erase(static_cast<std::size_t>(from));
    player.playerHand.insert(std::min(to, player.playerHand.size()), card);
    ownHandOrder = true;
    return true;
}

void HelloWorld::SortChosen() {
    ownHandOrder = false;
    SaveHandOrder();
}
