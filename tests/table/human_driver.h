#pragma once
// A test driver for the human side: it plays by touches at the nodes'
// positions, as a person would, with a plain strategy (take a card that lowers
// the deadwood, close whenever a closing button shows, throw the highest
// deadwood card, lay off whatever fits).
#include <algorithm>
#include <set>

#include "tests/support/human_strategy.h"
#include "tests/table/table_fixture.h"

namespace table_testing {

class HumanDriver {
  public:
    explicit HumanDriver(Table& t) : t_(t), h_(*t.table) {}

    // One decision, if it is the human's to make now; returns whether it acted.
    bool act() {
        // Buttons take presses while cards move; a person waits only to play cards.
        if (h_.gameState == 6 && h_.closer == 0) {
            // Give the computer's lay-off passes some time after a human knock.
            if (++waitedInLayOff_ < 64 * 3) return false;
            waitedInLayOff_ = 0;
            return tapIfShown(h_.continueButton);
        }
        if (h_.CheckAnimations()) return false;
        switch (h_.gameState) {
            case 0:
                return tapIfShown(h_.newGameButton);
            case 3:
                if (h_.turn != 0 || h_.humanUpcardDecided) return false;
                if (human_strategy::LowersDeadwood(h_.player, h_.discardPile.back())) {
                    tapCard(h_.discardPile.back());
                    return true;
                }
                return tapIfShown(h_.passButton);
            case 4:
                return playTurn();
            case 6:
                if (layOff()) return true;
                return tapIfShown(h_.continueButton);
            case 7:
            case 8:
            case 9:
                return tapIfShown(h_.continueButton);
            default:
                return false;
        }
    }

    // Taps the visible part of a hand card: the left strip, which the next card does not cover.
    void tapCard(const Card* card) {
        const engine::Rect b = card->getBoundingBox();
        t_.tapAt({b.minX() + 12, b.minY() + b.size.height / 2});
    }

  private:
    bool tapIfShown(engine::Node* node) {
        if (!node || !node->isVisible()) return false;
        t_.tap(node);
        return true;
    }

    bool playTurn() {
        if (h_.turn != 0 || h_.discardPending) return false;
        for (engine::Sprite* b : {h_.bigGinButton, h_.ginButton, h_.knockButton})
            if (tapIfShown(b)) return true;
        if (h_.player.playerHand.size() == 10) {
            const bool pileAllowed = human_strategy::MayTakeFromPile(h_);
            if (pileAllowed && human_strategy::LowersDeadwood(h_.player, h_.discardPile.back())) {
                tapCard(h_.discardPile.back());
            } else {
                t_.tap(h_.stockSprite);
            }
            return true;
        }
        if (h_.player.playerHand.size() == 11) {
            tapCard(human_strategy::HighestDeadwoodCard(h_.player));
            return true;
        }
        return false;
    }

    bool layOff() {
        if (Card* c = human_strategy::NextLayOff(h_, tried_)) {
            tried_.insert(c);
            tapCard(c);
            return true;
        }
        tried_.clear();
        return false;
    }

    Table& t_;
    HelloWorld& h_;
    std::set<const Card*> tried_;
    int waitedInLayOff_ = 0;
};

// Every card of the first 52 lies in exactly one place once a deal is dealt:
// the stock, a hand, the discard pile, or (a card the human laid down when
// closing) only the closing card. Returns the first fault, or "".
inline std::string cardsAccountedFor(HelloWorld& h) {
    if (h.gameState < 3 || h.gameState > 7) return "";
    std::vector<int> seen(h.deck.cards.size(), 0);
    auto mark = [&](const Card* c) {
        const long i = h.deck.cards.indexOf(c);
        if (i >= 0) ++seen[static_cast<std::size_t>(i)];
    };
    for (Card* c : h.stock)
        mark(c);
    for (Card* c : h.player.playerHand)
        mark(c);
    for (Card* c : h.cpu.playerHand)
        mark(c);
    for (Card* c : h.discardPile)
        mark(c);
    if (h.closingCard &&
        std::find(h.discardPile.begin(), h.discardPile.end(), h.closingCard) == h.discardPile.end())
        mark(h.closingCard);
    for (std::size_t i = 0; i < 52; ++i)
        if (seen[i] != 1)
            return h.deck.cards[i]->name + " is in " + std::to_string(seen[i]) + " places";
    return "";
}

}  // namespace table_testing
