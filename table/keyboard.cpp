// Keyboard play: the arrow keys move a focus over the stock, the discard pile
// and the hand; Enter or Space acts on it as a tap would; letters press the
// buttons (K knock, G gin or big gin, P pass, C continue, H hint, O options).
#include "engine/engine.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "table/keys.h"

namespace {

bool shown(const engine::Node* n) {
    return n && n->isVisible();
}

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

void HelloWorld::MoveFocus(int step) {
    const int places = 2 + static_cast<int>(player.playerHand.size());
    if (focusIndex < 0) {
        focusIndex = step > 0 ? 0 : places - 1;
        return;
    }
    focusIndex = (focusIndex + step + places) % places;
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
    if (key == keys::Letter('o')) {
        if (panelOpen)
            PressIfShown(backButton);
        else
            PressIfShown(optionsButton);
        return;
    }
    if (panelOpen) return;  // the panel is worked with the pointer, or closed with O
    switch (key) {
        case keys::kLeft:
        case keys::kUp:
            MoveFocus(-1);
            break;
        case keys::kRight:
        case keys::kDown:
            MoveFocus(1);
            break;
        default:
            if (keys::IsEnter(key)) {
                // Without a focus, Enter presses the one button the table offers.
                if (focusIndex < 0) {
                    if (!PressIfShown(continueButton) && !PressIfShown(newGameButton))
                        PressIfShown(resumeButton);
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
                if (!PressIfShown(continueButton)) PressIfShown(newGameButton);
            } else if (key == keys::Letter('r')) {
                PressIfShown(resumeButton);
            } else if (key == keys::Letter('h')) {
                RequestHint();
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
    if (target) focusFrame->setPosition(target->getPosition());
}
