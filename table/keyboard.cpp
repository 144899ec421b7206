// Keyboard play: the arrow keys move a focus over two rows, the piles (the
// stock and the discard pile) and the hand: Left and Right step within a row,
// Up goes to the piles and Down back to the hand. Enter or Space acts on the
// focus as a tap would; letters press the buttons (K knock, G gin or big gin,
// P pass, C continue or resume, N new game, H hint, O options); Escape closes
// the options panel as O does.
#include <cmath>

#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "table/keys.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::shown;

engine::Vec2 centreOf(const engine::Node* n) {
    const engine::Rect b = n->getBoundingBox();
    return {b.minX() + b.size.width / 2, b.minY() + b.size.height / 2};
}

}  // namespace

void HelloWorld::BuildKeyboard() {
    auto listener = engine::KeyListener::create();
    listener->onKeyReleased = [this](int key) { HandleKey(key); };
    engine::eventDispatcher().addKeyListener(listener.get(), this);
    if (engine::RefPtr<engine::Sprite> f = engine::Sprite::create("FocusFrame.png")) {
        f->setVisible(false);
        addChild(f.get(), layer::kFocusFrame);
        focusFrame = f.get();
    }
}

// A tap where the button is, as a person would press it.
bool HelloWorld::PressIfShown(engine::Node* button) {
    if (!shown(button)) return false;
    const engine::Vec2 p = centreOf(button);
    engine::Director& d = engine::Engine::current()->director();
    d.touchBegan(p);
    d.touchEnded(p);
    return true;
}

// C and Enter without a focus: Continue, else Resume (the match in play goes
// on), else New Game.
void HelloWorld::PressGoOn() {
    if (!PressIfShown(continueButton) && !PressIfShown(resumeButton)) PressIfShown(newGameButton);
}

// Left and Right step within the row the focus is in, round at its ends.
void HelloWorld::MoveFocus(int step) {
    const int hand = static_cast<int>(player.playerHand.size());
    if (focusIndex < 0) {
        focusIndex = step > 0 ? 0 : 1 + hand;
    } else if (focusIndex < 2) {
        focusIndex = 1 - focusIndex;
    } else if (hand > 0) {
        focusIndex = 2 + (focusIndex - 2 + step + hand) % hand;
    }
    if (focusIndex >= 2) lastHandFocus = focusIndex - 2;
}

// Up: from the hand to the pile the human may act on, or to the nearer of the
// two when both or neither may be; the hand card is remembered for Down.
void HelloWorld::FocusPiles() {
    if (focusIndex == 0 || focusIndex == 1) return;
    if (focusIndex >= 2) lastHandFocus = focusIndex - 2;
    const bool pileOffered =
        gameState == table_state::kUpCardOffer && turn == table_side::kHuman && !humanUpcardDecided;
    const bool stockOpen = shown(stockHighlight);
    const bool pileOpen = !discardPile.empty() && (shown(discardHighlight) || pileOffered);
    if (stockOpen != pileOpen) {
        focusIndex = stockOpen ? 0 : 1;
        return;
    }
    const std::size_t hand = player.playerHand.size();
    const std::size_t from = focusIndex >= 2 ? static_cast<std::size_t>(focusIndex - 2)
                             : hand          ? hand - 1
                                             : 0;
    if (from >= hand || !stockSprite || discardPile.empty()) {
        focusIndex = stockSprite ? 0 : 1;
        return;
    }
    const float x = centreOf(player.playerHand[from]).x;
    const float toStock = std::abs(x - centreOf(stockSprite).x);
    const float toPile = std::abs(x - centreOf(discardPile.back()).x);
    focusIndex = toStock <= toPile ? 0 : 1;
}

// Down: back to the hand card Up left from, else to the card nearest under
// the focused pile (the first card when nothing is focused).
void HelloWorld::FocusHand() {
    if (focusIndex >= 2 || player.playerHand.empty()) return;
    const int hand = static_cast<int>(player.playerHand.size());
    if (lastHandFocus >= 0 && lastHandFocus < hand) {
        focusIndex = 2 + lastHandFocus;
        return;
    }
    const engine::Node* pile = focusIndex == 0                           ? stockSprite
                               : focusIndex == 1 && !discardPile.empty() ? discardPile.back()
                                                                         : nullptr;
    int nearest = 0;
    if (pile) {
        const float x = centreOf(pile).x;
        float best = 0;
        for (int i = 0; i < hand; ++i) {
            const float d =
                std::abs(centreOf(player.playerHand[static_cast<std::size_t>(i)]).x - x);
            if (i == 0 || d < best) {
                best = d;
                nearest = i;
            }
        }
    }
    focusIndex = 2 + nearest;
    lastHandFocus = nearest;
}

void HelloWorld::ActOnFocus() {
    if (focusIndex < 0) return;
    engine::Director& d = engine::Engine::current()->director();
    engine::Vec2 p;
    if (focusIndex == 0) {
        if (!stockSprite) return;
        p = centreOf(stockSprite);
    } else if (focusIndex == 1) {
        if (discardPile.empty()) return;
        p = centreOf(discardPile.back());
    } else {
        const std::size_t i = static_cast<std::size_t>(focusIndex - 2);
        if (i >= player.playerHand.size()) return;
        // The left strip of a hand card is the part no other card covers.
        const engine::Rect b = player.playerHand[i]->getBoundingBox();
        p = {b.minX() + layout::kHandCardTapInset, b.minY() + b.size.height / 2};
    }
    d.touchBegan(p);
    d.touchEnded(p);
}

void HelloWorld::HandleKey(int key) {
    const bool panelOpen = gameState == table_state::kOptionsOpen;
    if (key == keys::Letter('o') || (panelOpen && key == keys::kBack)) {
        if (panelOpen)
            PressIfShown(backButton);
        else
            PressIfShown(optionsButton);
        return;
    }
    // The panel is worked with the pointer, or closed with O or Escape.
    if (panelOpen) return;
    switch (key) {
        case keys::kLeft:
            MoveFocus(-1);
            break;
        case keys::kRight:
            MoveFocus(1);
            break;
        case keys::kUp:
            FocusPiles();
            break;
        case keys::kDown:
            FocusHand();
            break;
        default:
            if (keys::IsEnter(key)) {
                // Without a focus, Enter presses the one button the table offers;
                // on the start screen Resume before New Game, which would end the
                // match in play.
                if (focusIndex < 0) {
                    PressGoOn();
                } else {
                    ActOnFocus();
                }
            } else if (key == keys::Letter('k')) {
                PressIfShown(knockButton);
            } else if (key == keys::Letter('g')) {
                if (!PressIfShown(bigGinButton)) PressIfShown(ginButton);
            } else if (key == keys::Letter('p')) {
                PressIfShown(passButton);
            } else if (key == keys::Letter('c')) {
                PressGoOn();
            } else if (key == keys::Letter('n')) {
                PressIfShown(newGameButton);
            } else if (key == keys::Letter('h')) {
                RequestHint();
            } else if (key == keys::Letter('s') && shareButton && shareButton->isVisible()) {
                ShareDayResult();
            } else if (key == keys::Letter('v')) {
                // V for the review: R is the rules' key on the menu.
                ToggleReview();
            }
            break;
    }
    ShowFocus();
}

void HelloWorld::ShowFocus() {
    if (!focusFrame) return;
    const int places = 2 + static_cast<int>(player.playerHand.size());
    if (focusIndex >= places) focusIndex = places - 1;
    const engine::Node* target = nullptr;
    if (focusIndex == 0)
        target = stockSprite;
    else if (focusIndex == 1)
        target = discardPile.empty() ? nullptr : discardPile.back();
    else if (focusIndex >= 2)
        target = player.playerHand[static_cast<std::size_t>(focusIndex - 2)];
    const bool onTable =
        gameState >= table_state::kUpCardOffer && gameState <= table_state::kLayingOff;
    focusFrame->setVisible(target && onTable);
    if (!target) return;
    focusFrame->setPosition(target->getPosition());
    // Large cards and the smaller second design keep the frame around the card.
    const engine::Size box = target->getBoundingBox().size;
    if (constants.cardWidth > 0 && constants.cardHeight > 0) {
        focusFrame->setScaleX(box.width / static_cast<float>(constants.cardWidth));
        focusFrame->setScaleY(box.height / static_cast<float>(constants.cardHeight));
    }
}
