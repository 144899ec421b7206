// Shuffling and dealing, clearing a deal or a match, and laying the hands out.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/translate.h"
#include "table/hello_world.h"

using engine::Vec2;

namespace {

// Slot x positions are worked out in floating point and truncated to whole points.
float slotX(double x) {
    return static_cast<float>(static_cast<int>(std::trunc(x)));
}

}  // namespace

// The human's cards overlap by 35 % of a card, the computer's by 40 %.
Vec2 HelloWorld::HumanSlot(int i) const {
    if (largeCards) return LargeHumanSlot(i);
    const int half = constants.cardWidth / 2;
    return {slotX(constants.handMarginX + layout::kHandSlotShift + half +
                  layout::kHumanCardStep * constants.cardWidth * i),
            static_cast<float>(constants.handMarginY + constants.cardHeight / 2)};
}

Vec2 HelloWorld::CpuSlot(int i) const {
    const int half = constants.cardWidth / 2;
    return {slotX(constants.handMarginX + layout::kHandSlotShift + half +
                  layout::kCpuCardStep * constants.cardWidth * i),
            static_cast<float>(constants.screenHeight -
                               (constants.cardHeight / 2 + layout::kCpuHandTopMargin))};
}

// While being dealt, the computer's cards stop kHandSlotShift points short of their slots.
Vec2 HelloWorld::CpuDealingSlot(int i) const {
    const int half = constants.cardWidth / 2;
    return {slotX(constants.handMarginX + half + layout::kCpuCardStep * constants.cardWidth * i),
            CpuSlot(i).y};
}

void HelloWorld::StepShuffle() {
    if (CheckAnimations()) return;
    // TRANSLATORS: the big text in the middle of the table.
    InitTextMsg(engine::tr("Shuffling"));
    ShowShuffleAnimation();
    deck.Shuffle();
    gameState = table_state::kDeal;
    if (sound) engine::Audio::playEffect("CardsShuffle.wav", false, 1, 0, 1);
}

void HelloWorld::StepDeal() {
    if (!CheckAnimations() && player.playerHand.empty()) {
        DealToPlayer();
        ReorderDrawCards();
    }
    if (!CheckAnimations() && cpu.playerHand.empty()) {
        DealToCpu();
        ReorderDrawCards();
    }
    if (CheckAnimations() || player.playerHand.empty() || cpu.playerHand.empty()) return;
    InitDeal();
    gameState = table_state::kUpCardOffer;
    InitTextMsg(engine::tr("Playing"));
    turn = humanStarts ? 0 : 1;
    StartModelDeal();
    player.FindBestPlay();
    cpu.FindBestPlay();
    ShowHumanDeadwood();
    ReorderDrawCards();
    SaveDeal();
}

// The deck splits into two heaps, the cards gather in the middle one by one
// from the last to the first, and return to the stock from the first to the
// last, all arriving together after 2.8 seconds.
void HelloWorld::ShowShuffleAnimation() {
    const float y = static_cast<float>(constants.pilesPositionY);
    const float stockX = static_cast<float>(constants.stockPositionX);
    auto heapA = engine::MoveTo::create(0.5f, {stockX + layout::kShuffleHeapAOffsetX, y});
    auto heapB = engine::MoveTo::create(0.5f, {stockX + layout::kShuffleHeapBOffsetX, y});
    for (int i = 0; i < 52 && i < static_cast<int>(deck.cards.size()); ++i) {
        Card* card = deck.cards[static_cast<std::size_t>(i)];
        card->setLocalZOrder(layer::kShuffledDeckTop - i);    // the first card lies on top
        if (card->getNumberOfRunningActions() > 0) continue;  // keeps the move it has
        const float d = 0.025f * static_cast<float>(i);
        card->runAction(engine::Sequence::create(
            {(i % 2 == 0 ? heapA : heapB)->clone(), engine::DelayTime::create(1.3f - d),
             engine::MoveTo::create(0.5f, {stockX + layout::kShuffleMiddleOffsetX, y}),
             engine::DelayTime::create(d), engine::MoveTo::create(0.5f, {stockX, y})}));
    }
}

void HelloWorld::DealToPlayer() {
    for (int i = 0; i < 10; ++i) {
        Card* card = deck.GetCard();
        if (!card) return;
        card->StartFlipDownToUp();
        player.playerHand.pushBack(card);
    }
    player.FindBestPlay();
    ShowHumanDeadwood();
    AutoSortHandPlayer();
}

void HelloWorld::DealToCpu() {
    for (int i = 0; i < 10; ++i) {
        Card* card = deck.GetCard();
        if (!card) return;
        card->runAction(engine::MoveTo::create(moveDuration, CpuDealingSlot(i)));
        cpu.playerHand.pushBack(card);
    }
    if (deadwoodLabelCpu) deadwoodLabelCpu->setString("?");  // hidden until its hand is shown
}

void HelloWorld::InitDeal() {
    const Vec2 pile(static_cast<float>(constants.discardPositionX),
                    static_cast<float>(constants.pilesPositionY));
    if (Card* up = deck.GetCard()) {
        up->runAction(engine::MoveTo::create(moveDuration, pile));
        up->StartFlipDownToUp();
        discardPile.push_back(up);
    }
    // The table deals from the first 52 positions only, also with jokers in the deck.
    const Vec2 stockPoint(static_cast<float>(constants.stockPositionX),
                          static_cast<float>(constants.pilesPositionY));
    while (deck.nextCardIndex < constants.numberOfCardsTable) {
        Card* card = deck.GetCard();
        if (!card) break;
        card->setPosition(stockPoint);
        stock.push_back(card);
    }
}

void HelloWorld::ResetRound() {
    ownHandOrder = false;  // each deal is dealt sorted
    humanUpcardDecided = false;
    cpuPassedUpcard = false;
    roundBonus = 0;
    player.ResetRound();
    cpu.ResetRound();
    cpu.ResetAI();
    stock.clear();
    discardPile.clear();
    deck.Reset();
    deck.nextCardIndex = 0;
    closingCard = nullptr;
    discardPending = false;
    closerDeadwoodFixed = false;
    turnsWithoutStockDraw = 0;
    deck.Shuffle();
    deck.ResetCardsPosition({static_cast<float>(constants.stockPositionX),
                             static_cast<float>(constants.pilesPositionY)});
    undercutByCpu = undercutByHuman = false;
    roundBonus = deadwoodDifference = 0;
    // Empty until the next deal is dealt: there is no deadwood before it.
    if (deadwoodLabelCpu) deadwoodLabelCpu->setString("");
    if (deadwoodLabelPlayer) deadwoodLabelPlayer->setString("");
    SavePoints();
}

// From the moment the hand is dealt: the up-card offer is decided on it. With
// guidance, eleven cards in the turns also show what the best discard would
// leave. The turn's step and the guidance both ask for it in the same frame,
// so the text is decided here alone and the label keeps it when nothing changed.
void HelloWorld::ShowHumanDeadwood() {
    if (!deadwoodLabelPlayer) return;
    // Asked every frame of the turns, and nearly always the text the label
    // shows: it is written into a buffer of its own and compared first.
    char text[32];
    char* end = std::to_chars(text, text + 12, player.GetDeadwood()).ptr;
    if (guidance && gameState == table_state::kTurns && player.playerHand.size() == 11) {
        constexpr std::string_view arrow = " -> ";
        end = std::copy(arrow.begin(), arrow.end(), end);
        end = std::to_chars(end, text + sizeof text, player.DeadwoodAfterLayDown()).ptr;
    }
    const std::string_view shown(text, static_cast<std::size_t>(end - text));
    if (deadwoodLabelPlayer->getString() != shown)
        deadwoodLabelPlayer->setString(std::string(shown));
}

void HelloWorld::ResetGameOver() {
    ResetRound();
    player.totalPoints = 0;
    cpu.totalPoints = 0;
    roundsPlayerWon = roundsCpuWon = 0;
    finalScorePlayer = finalScoreCpu = 0;
    if (pointsLabelPlayer) pointsLabelPlayer->setString("0");
    if (pointsLabelCpu) pointsLabelCpu->setString("0");
    // A new match leaves no deal of the old one to resume.
    engine::Engine::current()->store().setIntegerForKey("dealStored", 0);
    storedDeal = 0;
    SavePoints();
    ClearMatchHistory();
}

// A hand grown past eleven cards by lay-offs is drawn closer together, between
// the first and the eleventh slot: at the usual spacing its last cards would
// run off the table's edge and under the icons and the options button.
Vec2 HelloWorld::SlotInHand(Vec2 (HelloWorld::*slot)(int) const, int i, int count) const {
    if (count <= 11) return (this->*slot)(i);
    const float first = (this->*slot)(0).x, last = (this->*slot)(10).x;
    return {slotX(first + (last - first) * static_cast<float>(i) / static_cast<float>(count - 1)),
            (this->*slot)(0).y};
}

// The card in the finger stays there; it takes its slot when it is dropped.
void HelloWorld::SortHandPlayer() {
    const int count = static_cast<int>(player.playerHand.size());
    int i = 0;
    for (Card* card : player.playerHand) {
        const Vec2 slot = SlotInHand(&HelloWorld::HumanSlot, i++, count);
        if (card != heldCard) card->runAction(engine::MoveTo::create(moveDuration, slot));
    }
}

void HelloWorld::SortHandCpu() {
    cpu.SortByMelds(true, false);
    const int count = static_cast<int>(cpu.playerHand.size());
    int i = 0;
    for (Card* card : cpu.playerHand)
        card->runAction(
            engine::MoveTo::create(moveDuration, SlotInHand(&HelloWorld::CpuSlot, i++, count)));
}

// The computer's cards close up in their order, leaving no gap where a card
// was played.
void HelloWorld::LayOutHandCpu() {
    const int count = static_cast<int>(cpu.playerHand.size());
    int i = 0;
    for (Card* card : cpu.playerHand)
        card->runAction(
            engine::MoveTo::create(moveDuration, SlotInHand(&HelloWorld::CpuSlot, i++, count)));
}

// A hand in the player's own order keeps it: only the gaps close.
void HelloWorld::AutoSortHandPlayer() {
    if (ownHandOrder) {
        SortHandPlayer();
        return;
    }
    if (sortByMelds)
        player.SortByMelds(sortByRank, sortBySuit);
    else if (sortByRank)
        player.SortByRank();
    else if (sortBySuit)
        player.SortBySuit();
    SortHandPlayer();
}
