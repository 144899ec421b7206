// Closing a deal: the closing card laid face down, the computer's hand turned
// up, and the computer laying off onto the human's melds after a human knock.
#include "engine/action.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "table/hello_world.h"

void HelloWorld::FixCloserDeadwood() {
    closerDeadwood = closer == table_side::kHuman ? player.GetDeadwood() : cpu.GetDeadwood();
    closerDeadwoodFixed = true;
}

// A card laid off onto the closer's melds joins the closer's hand, and its new
// analysis could meld a deadwood card of the closer too: a knocker holding
// 4S 5S 6S with 8S loose, given 7S, would meld 4S to 8S and lose 8 points of
// deadwood after the deal was closed. The closer's count stays as it was.
int HelloWorld::DeadwoodOf(int side) {
    if (closerDeadwoodFixed && side == closer) return closerDeadwood;
    return side == 0 ? player.GetDeadwood() : cpu.GetDeadwood();
}

void HelloWorld::ShowDeadwoodLabels() {
    if (deadwoodLabelPlayer) deadwoodLabelPlayer->setString(std::to_string(DeadwoodOf(0)));
    if (deadwoodLabelCpu) deadwoodLabelCpu->setString(std::to_string(DeadwoodOf(1)));
}

void HelloWorld::StepHumanCloses() {
    if (CheckAnimations()) return;
    if (closer == table_side::kHuman) {
        const std::size_t cards = player.playerHand.size();
        if (cards == 10 || (cards == 11 && player.BigGin())) {
            // Closing before drawing, or big gin: the top discard is turned down.
            if (!discardPile.empty()) {
                closingCard = discardPile.back();
                closingCard->StartFlipUpToDown();
            }
        } else if (cards == 11) {
            // The card laid down leaves the hand but not onto the pile list:
            // only the closing-card reference holds it.
            closingCard = player.GetCardCloseGame();
            if (closingCard) {
                closingCard->StartFlipUpToDown();
                closingCard->runAction(engine::MoveTo::create(moveDuration, DiscardPoint()));
                player.playerHand.eraseObject(closingCard);
                player.FindBestPlay();
            }
        }
        revealPending = true;
        if (continueButton) continueButton->setVisible(true);
        FixCloserDeadwood();
    }
    if (closeType == close_type::kKnock) {
        gameState = table_state::kLayingOff;
    } else {
        gameState = table_state::kDealScored;
        if (continueButton) continueButton->setVisible(false);
        revealPending = true;
    }
    SaveDeal();
}

void HelloWorld::StepLayOff() {
    if (CheckAnimations()) return;
    if (revealPending) {
        revealPending = false;
        cpu.FindBestPlay();
        for (Card* card : cpu.playerHandAux)
            card->StartFlipDownToUp();
        ShowDeadwoodLabels();
        if (continueButton) continueButton->setVisible(true);
        SortHandCpu();
        ReorderDrawCards();
        return;
    }
    if (closer == table_side::kComputer)
        return;  // the human lays off by touch, then presses Continue
    // A round each step, paced by its cards' moves: a card laid off can make
    // another fit (the 6 and then the 7 of a run). Once a round lays off
    // nothing the computer is done: the hands are laid out a last time and
    // then left standing still.
    if (cpuLayOffsDone) return;
    ai::SeatStep step;
    const bool laid = cpuSeat->LayOffRound(
        model,
        [this](rules::CardId id) { return player.CardCanCombineWithClosePlay(CardOfId(id)); },
        [this](rules::CardId id) {
            player.playerHand.pushBack(CardOfId(id));
            player.FindBestPlay();
        },
        step);
    NoteSeatStep(step);
    cpuLayOffsDone = !laid;
    ShowDeadwoodLabels();
    LayOutHandCpu();
    AutoSortHandPlayer();
    ReorderDrawCards();
}
