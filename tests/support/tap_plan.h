#pragma once
// A seeded game played by taps, as a person would play it: the taps at the
// centres of buttons and at the visible strip of cards, and the human's side
// decided from the table. The desktop and the browser tests both plan their
// clicks and taps with it headless, then make them in the real window or page.
#include <optional>
#include <set>
#include <string>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/ui/menu.h"
#include "table/hello_world.h"
#include "tests/support/human_strategy.h"

namespace tap_plan {

struct Tap {
    engine::Vec2 point;
    std::string what;
    const Card* layOff = nullptr;  // the card a lay-off tap offers
};

// A button's centre while it shows (the stock takes taps also while its
// picture is hidden under the cards: `whenHidden`).
inline std::optional<Tap> centreOf(const engine::Node* node, const std::string& what,
                                   bool whenHidden = false) {
    if (!node || (!node->isVisible() && !whenHidden)) return std::nullopt;
    const engine::Rect b = node->getBoundingBox();
    return Tap{{b.minX() + b.size.width / 2, b.minY() + b.size.height / 2}, what};
}

// A menu item's centre in scene coordinates.
inline Tap itemCentre(const engine::MenuItemImage* item, const std::string& what) {
    const engine::Size s = item->getContentSize();
    return Tap{item->convertToWorldSpace({s.width / 2, s.height / 2}), what};
}

inline const engine::MenuItemImage* firstItem(const engine::Node* holder) {
    for (const auto& child : holder->getChildren()) {
        if (auto* item = dynamic_cast<const engine::MenuItemImage*>(child.get())) return item;
        if (const engine::MenuItemImage* inner = firstItem(child.get())) return inner;
    }
    return nullptr;
}

// The human's side, decided from the table as the smoke test's clicks will
// find it: take a card that lowers the deadwood, close whenever a closing
// button shows, throw the highest deadwood card, lay off whatever fits.
class Human {
  public:
    explicit Human(HelloWorld& h) : h_(h) {}

    // The tap the human makes now, if any is due; none while cards move.
    std::optional<Tap> next() {
        if (h_.gameState == 6 && h_.closer == 0) {
            // After a human knock the computer lays off by itself, and the table
            // then sorts both hands again whenever their moves end, so it never
            // comes to rest: Continue once the lay-offs have had their time.
            if (restingInLayOff_ < kLayOffSeconds) return std::nullopt;
            return centreOf(h_.continueButton, "Continue");
        }
        if (h_.CheckAnimations()) return std::nullopt;
        switch (h_.gameState) {
            case 3:
                if (h_.turn != 0 || h_.humanUpcardDecided) return std::nullopt;
                if (human_strategy::LowersDeadwood(h_.player, h_.discardPile.back()))
                    return cardTap(h_.discardPile.back(), "take the up-card");
                return centreOf(h_.passButton, "Pass");
            case 4:
                return turn();
            case 6:
                if (auto t = layOff()) return t;
                return centreOf(h_.continueButton, "Continue");
            default:
                return std::nullopt;
        }
    }

    // Called after every frame: the time the lay-offs after a human knock have had.
    void tick(float dt) {
        const bool layingOff = h_.gameState == 6 && h_.closer == 0 && !h_.revealPending;
        restingInLayOff_ = layingOff ? restingInLayOff_ + dt : 0;
    }

    // Remembers a lay-off tap made, so that a card it did not take is not tapped again.
    void made(const Tap& t) {
        if (t.layOff) tried_.insert(t.layOff);
    }

  private:
    // The visible part of a hand card: the left strip the next card does not cover.
    static Tap cardTap(const Card* card, const std::string& what) {
        const engine::Rect b = card->getBoundingBox();
        return Tap{{b.minX() + 12, b.minY() + b.size.height / 2}, what + " " + card->name};
    }

    std::optional<Tap> turn() {
        if (h_.turn != 0 || h_.discardPending) return std::nullopt;
        const std::pair<engine::Sprite*, const char*> closing[] = {
            {h_.bigGinButton, "Big Gin"}, {h_.ginButton, "Gin"}, {h_.knockButton, "Knock"}};
        for (const auto& [button, name] : closing)
            if (auto t = centreOf(button, name)) return t;
        if (h_.player.playerHand.size() == 10) {
            const bool pileAllowed = human_strategy::MayTakeFromPile(h_);
            if (pileAllowed && human_strategy::LowersDeadwood(h_.player, h_.discardPile.back()))
                return cardTap(h_.discardPile.back(), "take");
            return centreOf(h_.stockSprite, "draw from the stock", true);
        }
        if (h_.player.playerHand.size() == 11)
            return cardTap(human_strategy::HighestDeadwoodCard(h_.player), "throw");
        return std::nullopt;
    }

    std::optional<Tap> layOff() {
        Card* c = human_strategy::NextLayOff(h_, tried_);
        if (!c) return std::nullopt;
        Tap t = cardTap(c, "lay off");
        t.layOff = c;
        return t;
    }

    static constexpr float kLayOffSeconds = 2;
    HelloWorld& h_;
    std::set<const Card*> tried_;
    float restingInLayOff_ = 0;
};

}  // namespace tap_plan
