// The round state machine: the frame handler and its per-frame helpers.
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/translate.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::show;

bool moving(const Card* card) {
    return card->getNumberOfRunningActions() > 0;
}

}  // namespace

void HelloWorld::update(float dt) {
    if (leaveForMenu) {
        leaveForMenu = false;
        menuCloseCallback(nullptr);
        return;
    }
    SettleReturningCard(false);
    UpdateCards(dt);
    PerformStep();
    StepReview();
    // After the step, so that the frame shows the buttons and markers of the
    // state the step has left: a turn passed to the human in this step shows
    // its Knock, Gin or Big Gin button in this very frame.
    SetVisibilityButtons();
    ShowCircleMeldCards();
    UpdateGuidance(dt);
}

void HelloWorld::PerformStep() {
    switch (gameState) {
        case table_state::kStartScreen:
            StepStartScreen();
            break;
        case table_state::kShuffle:
            StepShuffle();
            break;
        case table_state::kDeal:
            StepDeal();
            break;
        case table_state::kUpCardOffer:
            StepUpcard();
            break;
        case table_state::kTurns:
            StepTurns();
            break;
        case table_state::kHumanCloses:
            StepHumanCloses();
            break;
        case table_state::kLayingOff:
            StepLayOff();
            break;
        case table_state::kDealScored:
            StepScore();
            break;
        case table_state::kMatchStatistics:
            StepStats();
            break;
        case table_state::kMatchesWon:
            StepTotalWins();
            break;
        default:
            break;  // 10, the options panel, stands still
    }
}

void HelloWorld::StepStartScreen() {
    if (newGameButton && !newGameButton->isVisible()) newGameButton->setVisible(true);
    // An interrupted match can be played on: its points, or its first deal. The
    // points by the avatars are that match's, and a line under Resume says so.
    if (player.totalPoints != 0 || cpu.totalPoints != 0 || storedDeal >= 3) {
        show(resumeButton, true);
        if (matchInPlayLabel && !matchInPlayLabel->isVisible()) {
            // TRANSLATORS: under the Resume button; {0} the player's match
            // points, {1} the computer's.
            matchInPlayLabel->setTextSource([you = player.totalPoints, it = cpu.totalPoints] {
                return engine::Substitute(
                    engine::tr("Resume carries on the match in play: you {0}, the computer {1}"),
                    {engine::FormatNumber(you), engine::FormatNumber(it)});
            });
            matchInPlayLabel->setVisible(true);
        }
    }
}

bool HelloWorld::CheckAnimations() {
    return heldCard || CardsMove();
}

bool HelloWorld::CardsMove() {
    for (Card* card : deck.cards) {
        if (!card) break;
        if (moving(card)) return true;
    }
    if (player.isAnimating() || cpu.isAnimating()) return true;
    for (Card* card : discardPile)
        if (card->isFlipping || moving(card)) return true;
    if (closingCard && (closingCard->isFlipping || moving(closingCard))) return true;
    if (message.Active()) return true;
    return StatusTextActive();
}

// A card that is not turning over has nothing to update: most frames, most cards.
void HelloWorld::UpdateCards(float dt) {
    for (Card* card : player.playerHand)
        if (card->isFlipping) card->Update(dt, sound);
    for (Card* card : cpu.playerHand)
        if (card->isFlipping) card->Update(dt, sound);
    for (Card* card : discardPile)
        if (card->isFlipping) card->Update(dt, sound);
    if (closingCard && closingCard->isFlipping) closingCard->Update(dt, sound);
}

// Each button and highlight is set once a frame, to what the state asks: a
// highlight hidden and shown again would start its pulse anew every frame.
void HelloWorld::SetVisibilityButtons() {
    bool pass = false, bigGin = false, gin = false, knock = false, fromPile = false,
         fromStock = false;
    const bool humanPlays = model.turn() == rules::kHuman;
    if (gameState == table_state::kUpCardOffer && turn == table_side::kHuman && humanPlays &&
        model.phase() == rules::Phase::kUpCardOffer)
        pass = true;
    if (gameState == table_state::kTurns && turn == table_side::kHuman) {
        // The human may close before drawing too, and while its discard lands.
        if (HumanMayClose()) {
            const rules::CloseType type = model.CloseTypeOf(rules::kHuman);
            bigGin = type == rules::CloseType::kBigGin;
            gin = type == rules::CloseType::kGin;
            knock = type == rules::CloseType::kKnock;
        }
        if (humanPlays && model.phase() == rules::Phase::kDraw) {
            fromPile = model.MayTakePile();
            fromStock = true;
        }
    }
    show(passButton, pass);
    show(bigGinButton, bigGin);
    show(ginButton, gin);
    show(knockButton, knock);
    ShowHighlight(discardHighlight, fromPile);
    ShowHighlight(stockHighlight, fromStock);
}

// The card in the finger, and one on its way back, keep the layer over
// everything until they are home.
void HelloWorld::ReorderDrawCards() {
    int i = 0;
    auto place = [this](Card* card, int z) {
        if (card != heldCard && card != returningCard) card->setLocalZOrder(z);
    };
    for (Card* card : player.playerHand) {
        if (!card) break;
        place(card, layer::kHumanHand + i++);
    }
    i = 0;
    for (Card* card : discardPile) {
        if (!card) break;
        place(card, layer::kDiscardPile + i++);
    }
    i = 0;
    for (Card* card : cpu.playerHand) {
        if (!card) break;
        place(card, layer::kCpuHand + i++);
    }
}
