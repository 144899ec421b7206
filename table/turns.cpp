// The up-card offer, the turns, the draw rule, and the computer's side of a turn.
#include <algorithm>

#include "engine/action.h"
#include "engine/label.h"
#include "engine/translate.h"
#include "table/hello_world.h"

engine::Vec2 HelloWorld::DiscardPoint() const {
    return {static_cast<float>(constants.discardPositionX),
            static_cast<float>(constants.pilesPositionY)};
}

engine::Vec2 HelloWorld::MessagePoint() const {
    return {static_cast<float>(constants.screenWidth / 2), layout::kMessageY};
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
    // The computer's step is the seat's (ai/computer_seat.h): it decides, keeps
    // its hand and applies its moves to the model; the table shows them.
    Card* top = discardPile.empty() ? nullptr : discardPile.back();
    const ai::SeatStep step = cpuSeat->Move(model);
    NoteSeatStep(step);
    if (step.moves.empty()) return;
    const rules::MoveKind first = step.moves.front().kind;
    if (first == rules::MoveKind::kClose) {
        ShowComputerClose();
        return;
    }
    if (first == rules::MoveKind::kDiscard) {
        Card* card = CardOfId(step.moves.front().card);
        cpuNews.thrown = card;
        NoteComputerNews();
        card->StartFlipDownToUp();
        card->runAction(engine::MoveTo::create(moveDuration, DiscardPoint()));
        discardPile.push_back(card);
        discardPending = true;
        LayOutHandCpu();
        return;
    }
    ShowComputerDraw(step, top);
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
    if (DayDeal()) {
        // The day has one deal: its result shows that it was drawn.
        NoteDayDrawn();
        gameState = table_state::kDealScored;
        return true;
    }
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
    const ai::SeatStep step = cpuSeat->Move(model);
    NoteSeatStep(step);
    const bool take = !step.moves.empty() && step.moves.front().kind == rules::MoveKind::kTakePile;
    if (take) {
        // The card goes to the slot after the hand's others (the seat holds it already).
        c->StartFlipUpToDown();
        const float x = static_cast<float>(constants.handMarginX +
                                           layout::kCpuCardStep * constants.cardWidth *
                                               static_cast<double>(cpu.playerHand.size()));
        c->runAction(engine::MoveTo::create(moveDuration, {x, CpuSlot(0).y}));
        discardPile.pop_back();
        cpuPassedUpcard = false;
        cpuNews.taken = c;
        cpuNews.tookUpCard = true;
    } else {
        cpuPassedUpcard = true;
        cpuNews.passed = true;
    }
    NoteComputerNews();
    if (!humanStarts) {
        if (take) {
            gameState = table_state::kTurns;  // the computer discards in its next step
        } else {
            message.Start(engine::tr("Pass"), MessagePoint());
            turn = table_side::kHuman;  // the human decides next, still on the offer
        }
        SaveDeal();
        return;
    }
    if (humanUpcardDecided) {
        gameState = table_state::kTurns;
        if (!take) {
            turn = table_side::kHuman;  // the human must now draw from the stock
            message.Start(engine::tr("Pass"), MessagePoint());
        }
        SaveDeal();
    }
}

// The computer took the pile card and closed, took it and threw another, or
// drew from the stock; the seat has sorted its hand after each.
void HelloWorld::ShowComputerDraw(const ai::SeatStep& step, Card* top) {
    const rules::MoveKind first = step.moves.front().kind;
    if (first == rules::MoveKind::kTakePile) {
        cpuNews.taken = top;
        // The up-card both passed on, taken as the computer's first draw, was never the player's.
        cpuNews.tookUpCard = top && top->id == model.upCard() && discardPile.size() == 1;
    } else {
        cpuNews.drew = true;
    }
    NoteComputerNews();
    if (first == rules::MoveKind::kTakePile && step.moves.size() > 1 &&
        step.moves[1].kind == rules::MoveKind::kClose) {
        discardPile.pop_back();
        ShowComputerClose();
        LayOutHandCpu();
        ReorderDrawCards();
        SaveDeal();  // again, in the order the hand now shows
        return;
    }
    if (first == rules::MoveKind::kTakePile) {
        // Taking it melds more: keep it and throw at once.
        Card* d = CardOfId(step.moves[1].card);
        cpuNews.thrown = d;
        top->StartFlipUpToDown();
        d->StartFlipDownToUp();
        discardPile.pop_back();
        discardPile.push_back(d);
        d->runAction(engine::MoveTo::create(moveDuration, DiscardPoint()));
        discardPending = true;
        LayOutHandCpu();
        ReorderDrawCards();
        return;
    }
    // From the stock.
    DrawFromStock();
    LayOutHandCpu();
    ReorderDrawCards();
    SaveDeal();
}

void HelloWorld::NoteSeatStep(const ai::SeatStep& step) {
    if (step.fault.empty()) return;
    ++modelRefusals;
    engine::log("the computer's move: " + step.fault);
}

// The seat has closed the model's deal and laid its closing card down.
void HelloWorld::ShowComputerClose() {
    closer = table_side::kComputer;
    revealPending = true;
    closeType = static_cast<int>(model.closeType());
    cpuNews.close = closeType;
    NoteComputerNews();
    if (closeType == close_type::kBigGin) {
        if (!discardPile.empty()) discardPile.back()->StartFlipUpToDown();
        message.Start(engine::tr("Big Gin"), MessagePoint());
    } else {
        message.Start(closeType == close_type::kGin ? engine::tr("Gin") : engine::tr("Knock"),
                      MessagePoint());
        if (!model.closingCardOnPile() && model.closingCard() != rules::kNoCard) {
            Card* k = CardOfId(model.closingCard());
            k->StartFlipUpToDown();
            k->runAction(engine::MoveTo::create(moveDuration, DiscardPoint()));
            closingCard = k;
            discardPile.push_back(k);
            LayOutHandCpu();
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
