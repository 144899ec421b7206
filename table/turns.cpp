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
            static_cast<float>(constants.screenHeight) / layout::kMessageYDivisor};
}

void HelloWorld::StepUpcard() {
    ReorderDrawCards();
    if (CheckAnimations()) return;
    if (turn == table_side::kComputer && (!humanStarts || humanUpcardDecided)) AIPassCard();
}

void HelloWorld::StepTurns() {
    ShowHumanDeadwood();
    ReorderDrawCards();
    if (CheckAnimations()) return;
    if (discardPending) {
        PassTurn();
        return;
    }
    // Checked here too for a table put back from the store between turns.
    if (EndDealIfDrawn()) return;
    if (turn != table_side::kComputer) return;  // the human plays by touch
    cpu.FindBestPlay();
    if (cpu.CpuCanClose(discardPile, player.totalPoints)) {
        CpuCloseGame();
        return;
    }
    if (cpu.playerHand.size() == 11) {
        Card* card = cpu.ThrowCard(discardPile, player.totalPoints);
        if (!card) {
            // Nothing the strategy may throw means every card it keeps is
            // melded, and the hand closes. Were the rules not to let it close,
            // it throws the card a close would lay down rather than wait.
            SyncModelHands();
            if (model.MayClose()) {
                CpuCloseGame();
                return;
            }
            card = CardOfId(model.analysis(rules::kComputer).CloseCard());
            if (!card) card = cpu.playerHand.back();
        }
        ApplyMove(rules::MoveKind::kDiscard, card);
        cpu.playerHand.eraseObject(card);
        card->StartFlipDownToUp();
        card->runAction(engine::MoveTo::create(moveDuration, DiscardPoint()));
        discardPile.push_back(card);
        discardPending = true;
        LayOutHandCpu();
        return;
    }
    AIPlay();
}

// The turn passes the moment the discard has landed, and the draw rule is
// decided in the same step, before the next side can take a card: a tap on
// the stock in the frame after the discard must find the deal already ended.
void HelloWorld::PassTurn() {
    discardPending = false;
    ApplyMove(rules::MoveKind::kEndTurn);
    if (turn == table_side::kHuman) ForgetCardTakenBack();
    turn = 1 - turn;  // the other side
    ++turnsWithoutStockDraw;
    if (EndDealIfDrawn()) return;
    SaveDeal();
}

// The human threw a card it had taken from the pile: it no longer holds it.
void HelloWorld::ForgetCardTakenBack() {
    if (discardPile.empty()) return;
    const std::string& top = discardPile.back()->name;
    auto& taken = cpu.opponentTakenCards;
    auto it =
        std::find_if(taken.begin(), taken.end(), [&top](const Card* c) { return c->name == top; });
    if (it != taken.end()) taken.erase(it);
}

// Two cards left in the stock while both hands hold ten: nobody can draw any
// more, so the deal is a draw and the same side starts the next one. A deal in
// which the sides only trade pile cards for `kPileTurnsForDraw` turns in a
// row, the stock untouched, is a draw too: it could go on for ever.
bool HelloWorld::DealIsDrawn() const {
    return model.DrawConditionHolds();
}

bool HelloWorld::EndDealIfDrawn() {
    if (!DealIsDrawn()) return false;
    InitTextMsg("DRAW GAME");
    WriteNextDeal();
    ResetRound();
    gameState = table_state::kShuffle;
    return true;
}

// Neither side may take one of the stock's last two cards.
bool HelloWorld::StockCanBeDrawn() const {
    return static_cast<int>(stock.size()) > rules::kStockKept;
}

Card* HelloWorld::DrawFromStock() {
    Card* card = stock.front();
    stock.erase(stock.begin());
    turnsWithoutStockDraw = 0;
    return card;
}

void HelloWorld::AIPassCard() {
    if (discardPile.empty()) return;
    Card* c = discardPile.back();
    const bool take = cpu.IsValidCard(c, discardPile);
    ApplyMove(take ? rules::MoveKind::kTakePile : rules::MoveKind::kPass);
    if (take) {
        c->StartFlipUpToDown();
        const float x = static_cast<float>(constants.handMarginX +
                                           layout::kCpuCardStep * constants.cardWidth *
                                               (static_cast<double>(cpu.playerHand.size()) + 1));
        c->runAction(engine::MoveTo::create(moveDuration, {x, CpuSlot(0).y}));
        cpu.playerHand.pushBack(c);
        discardPile.pop_back();
        cpu.FindBestPlay();
        cpuPassedUpcard = false;
    } else {
        cpuPassedUpcard = true;
    }
    if (!humanStarts) {
        if (take) {
            gameState = table_state::kTurns;  // the computer discards in its next step
        } else {
            message.Start("Cpu pass", MessagePoint());
            turn = table_side::kHuman;  // the human decides next, still on the offer
        }
        SaveDeal();
        return;
    }
    if (humanUpcardDecided) {
        gameState = table_state::kTurns;
        if (!take) {
            turn = table_side::kHuman;  // the human must now draw from the stock
            message.Start("Cpu pass", MessagePoint());
        }
        SaveDeal();
    }
}

void HelloWorld::AIPlay() {
    // With no pile to take from, the computer draws from the stock rather than
    // wait for ever.
    Card* c = discardPile.empty() ? nullptr : discardPile.back();
    if (c && cpu.IsValidCard(c, discardPile)) {
        const int meldedBefore = cpu.bestPlay->meldedCards;
        cpu.playerHand.pushBack(c);
        cpu.FindBestPlay();
        Card* d = cpu.ThrowCard(discardPile, player.totalPoints);
        if (cpu.CpuCanClose(discardPile, player.totalPoints)) {
            ApplyMove(rules::MoveKind::kTakePile);
            discardPile.pop_back();
            CpuCloseGame();
            cpu.FindBestPlay();
            SortHandCpu();
            ReorderDrawCards();
            SaveDeal();  // again, in the order the hand now shows
            return;
        }
        if (cpu.bestPlay->meldedCards > meldedBefore && d) {
            // Taking it melds more: keep it and throw at once.
            ApplyMove(rules::MoveKind::kTakePile);
            ApplyMove(rules::MoveKind::kDiscard, d);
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
    if (!StockCanBeDrawn()) return;
    ApplyMove(rules::MoveKind::kDrawStock);
    cpu.playerHand.pushBack(DrawFromStock());
    cpu.FindBestPlay();
    SortHandCpu();
    ReorderDrawCards();
    SaveDeal();
}

void HelloWorld::CpuCloseGame() {
    ApplyMove(rules::MoveKind::kClose);
    closer = table_side::kComputer;
    revealPending = true;
    if (cpu.BigGin()) {
        closeType = close_type::kBigGin;
        if (!discardPile.empty()) discardPile.back()->StartFlipUpToDown();
        message.Start("Big Gin", MessagePoint());
    } else {
        if (cpu.Gin()) {
            closeType = close_type::kGin;
            message.Start("Gin", MessagePoint());
        } else {
            closeType = close_type::kKnock;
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
                LayOutHandCpu();
            }
        } else if (!discardPile.empty()) {
            // Closing before drawing: the human's last discard is turned down.
            discardPile.back()->StartFlipUpToDown();
        }
    }
    FixCloserDeadwood();
    Vibrate(FeelOfClose(closeType));
    if (closeType != close_type::kKnock) {
        gameState = table_state::kDealScored;
        if (revealPending) {
            revealPending = false;
            cpu.FindBestPlay();
            for (Card* card : cpu.playerHand)
                card->StartFlipDownToUp();
        }
        SaveDeal();
        return;
    }
    InitTextMsg("Lay off");
    gameState = table_state::kLayingOff;
    SaveDeal();
}
