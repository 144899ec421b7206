// The up-card offer, the turns, the draw rule, and the computer's side of a turn.
#include <algorithm>

#include "engine/action.h"
#include "engine/label.h"
#include "table/hello_world.h"

engine::Vec2 HelloWorld::DiscardPoint() const {
    return {static_cast<float>(constants.discardPositionX),
            static_cast<float>(constants.pilesPositionY)};
}

engine::Vec2 HelloWorld::MessagePoint() const {
    return {static_cast<float>(constants.screenWidth / 2),
            static_cast<float>(constants.screenHeight) / 1.5f};
}

void HelloWorld::StepUpcard() {
    ReorderDrawCards();
    if (CheckAnimations()) return;
    if (turn == 1 && (!humanStarts || humanUpcardDecided)) AIPassCard();
}

void HelloWorld::StepTurns() {
    if (deadwoodLabelPlayer) deadwoodLabelPlayer->setString(std::to_string(player.GetDeadwood()));
    ReorderDrawCards();
    if (CheckAnimations()) return;
    if (discardPending) {
        discardPending = false;
        if (turn == 1) {
            turn = 0;
            return;
        }
        turn = 1;
        // The human threw a card it had taken from the pile: it no longer holds it.
        if (!discardPile.empty()) {
            const std::string& top = discardPile.back()->name;
            auto& taken = cpu.opponentTakenCards;
            auto it = std::find_if(taken.begin(), taken.end(),
                                   [&top](const Card* c) { return c->name == top; });
            if (it != taken.end()) taken.erase(it);
        }
        return;
    }
    // Two cards left in the stock and nobody closed: the deal is a draw, and
    // the same side starts the next one.
    if (stock.size() == 2 && player.playerHand.size() == 10 && cpu.playerHand.size() == 10) {
        InitTextMsg("DRAW GAME");
        ResetRound();
        gameState = 1;
        return;
    }
    if (turn != 1) return;  // the human plays by touch
    cpu.FindBestPlay();
    if (cpu.CpuCanClose(discardPile, player.totalPoints)) {
        CpuCloseGame();
        return;
    }
    if (cpu.playerHand.size() == 11) {
        Card* card = cpu.ThrowCard(discardPile, player.totalPoints);
        if (!card) {
            // Nothing to throw means every card is melded: close rather than wait.
            CpuCloseGame();
            return;
        }
        cpu.playerHand.eraseObject(card);
        card->StartFlipDownToUp();
        card->runAction(engine::MoveTo::create(moveDuration, DiscardPoint()));
        discardPile.push_back(card);
        discardPending = true;
        return;
    }
    AIPlay();
}

void HelloWorld::AIPassCard() {
    if (discardPile.empty()) return;
    Card* c = discardPile.back();
    const bool take = cpu.IsValidCard(c, discardPile);
    if (take) {
        c->StartFlipUpToDown();
        const float x =
            static_cast<float>(150 + 0.6 * 125 * (static_cast<double>(cpu.playerHand.size()) + 1));
        c->runAction(engine::MoveTo::create(moveDuration, {x, 543}));
        cpu.playerHand.pushBack(c);
        discardPile.pop_back();
        cpu.FindBestPlay();
        cpuPassedUpcard = false;
    } else {
        cpuPassedUpcard = true;
    }
    if (!humanStarts) {
        if (take) {
            gameState = 4;  // the computer discards in its next step
        } else {
            message.Start("Cpu pass", MessagePoint());
            turn = 0;  // the human decides next, still on the offer
        }
        return;
    }
    if (humanUpcardDecided) {
        gameState = 4;
        if (!take) {
            turn = 0;  // the human must now draw from the stock
            message.Start("Cpu pass", MessagePoint());
        }
    }
}

void HelloWorld::AIPlay() {
    if (discardPile.empty()) return;
    Card* c = discardPile.back();
    if (cpu.IsValidCard(c, discardPile)) {
        const int meldedBefore = cpu.bestPlay->meldedCards;
        cpu.playerHand.pushBack(c);
        cpu.FindBestPlay();
        Card* d = cpu.ThrowCard(discardPile, player.totalPoints);
        if (cpu.CpuCanClose(discardPile, player.totalPoints)) {
            discardPile.pop_back();
            CpuCloseGame();
            cpu.FindBestPlay();
            SortHandCpu();
            ReorderDrawCards();
            return;
        }
        if (cpu.bestPlay->meldedCards > meldedBefore && d) {
            // Taking it melds more: keep it and throw at once.
            c->StartFlipUpToDown();
            d->StartFlipDownToUp();
            discardPile.pop_back();
            cpu.playerHand.eraseObject(d);
            discardPile.push_back(d);
            d->runAction(engine::MoveTo::create(moveDuration, DiscardPoint()));
            discardPending = true;
            cpu.FindBestPlay();
            SortHandCpu();
            ReorderDrawCards();
            return;
        }
        // It would meld nothing more: leave it on the pile and draw instead.
        cpu.playerHand.eraseObject(c);
        cpu.FindBestPlay();
    }
    if (stock.empty()) return;
    Card* card = stock.front();
    stock.erase(stock.begin());
    cpu.playerHand.pushBack(card);
    cpu.FindBestPlay();
    SortHandCpu();
    ReorderDrawCards();
}

void HelloWorld::CpuCloseGame() {
    closer = 1;
    revealPending = true;
    if (cpu.BigGin()) {
        closeType = 2;
        if (!discardPile.empty()) discardPile.back()->StartFlipUpToDown();
        message.Start("Big Gin", MessagePoint());
    } else {
        if (cpu.Gin()) {
            closeType = 1;
            message.Start("Gin", MessagePoint());
        } else {
            closeType = 0;
            message.Start("Knock", MessagePoint());
        }
        if (cpu.playerHand.size() == 11) {
            if (Card* k = cpu.GetCardCloseGame()) {
                k->StartFlipUpToDown();
                k->runAction(engine::MoveTo::create(moveDuration, DiscardPoint()));
                closingCard = k;
                cpu.playerHand.eraseObject(k);
                discardPile.push_back(k);
                cpu.FindBestPlay();
            }
        } else if (!discardPile.empty()) {
            // Closing before drawing: the human's last discard is turned down.
            discardPile.back()->StartFlipUpToDown();
        }
    }
    FixCloserDeadwood();
    if (closeType != 0) {
        gameState = 7;
        if (revealPending) {
            revealPending = false;
            cpu.FindBestPlay();
            for (Card* card : cpu.playerHand)
                card->StartFlipDownToUp();
        }
        return;
    }
    InitTextMsg("Lay off");
    gameState = 6;
}
