#include "tools/table_invariants.h"

#include <algorithm>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"

namespace table_invariants {

namespace {

constexpr std::size_t kDealtCards = 52;

// Outside states 3 to 7 the cards are not held to account, and CardsAccountedFor answers with an
// empty string.
bool dealt(int state) {
    return state >= 3 && state <= 7;
}

}  // namespace

std::string CardsAccountedFor(HelloWorld& h) {
    std::vector<int> seen;
    return CardsAccountedFor(h, seen);
}

// The caller lends `seen`, so a check made every frame can reuse its memory.
std::string CardsAccountedFor(HelloWorld& h, std::vector<int>& seen) {
    if (!dealt(h.gameState)) return "";
    seen.assign(h.deck.cards.size(), 0);
    // A card the deck does not list is passed over; it shows only if a listed card is missing in
    // its stead.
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
    // The closing card may already lie on the discard pile; marking it again would count one card
    // twice.
    if (h.closingCard &&
        std::find(h.discardPile.begin(), h.discardPile.end(), h.closingCard) == h.discardPile.end())
        mark(h.closingCard);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The first 52 cards of the deck must each be in exactly one place and the rest in none. A
        // count of 0 is a lost card, 2 a doubled one.
        const int want = i < kDealtCards ? 1 : 0;
        if (seen[i] != want)
            return h.deck.cards[i]->name + " is in " + std::to_string(seen[i]) + " places";
    }
    return "";
}

bool IsStep(int from, int to, int previous) {
    // The options panel may open from any state, and closing it may only lead back to `previous`,
    // the state the table remembers.
    if (from == to || to == table_state::kOptionsOpen) return true;
    if (from == table_state::kOptionsOpen) return to == previous;
    switch (from) {
        case table_state::kStartScreen:
            // New Game deals; Resume also puts a stored deal back as it stood.
            return to == table_state::kShuffle || to == table_state::kUpCardOffer ||
                   to == table_state::kTurns || to == table_state::kLayingOff ||
                   to == table_state::kDealScored;
        case table_state::kShuffle:
            return to == table_state::kDeal;
        case table_state::kDeal:
            return to == table_state::kUpCardOffer;
        case table_state::kUpCardOffer:
            return to == table_state::kTurns;
        case table_state::kTurns:
            // The turns may also lead straight to a new shuffle, past kDealScored.
            return to == table_state::kShuffle || to == table_state::kHumanCloses ||
                   to == table_state::kLayingOff || to == table_state::kDealScored;
        case table_state::kHumanCloses:
            return to == table_state::kLayingOff || to == table_state::kDealScored;
        case table_state::kLayingOff:
            return to == table_state::kDealScored;
        case table_state::kDealScored:
            return to == table_state::kShuffle || to == table_state::kMatchStatistics;
        case table_state::kMatchStatistics:
            return to == table_state::kMatchesWon;
        case table_state::kMatchesWon:
            return to == table_state::kShuffle;
        default:
            return false;
    }
}

// Starts from the table and the write count as they stand, so what happened before is not judged.
// A null backend turns the store check off.
Checker::Checker(HelloWorld& table, engine::HeadlessBackend* backend, bool scriptedHuman)
    : h_(table),
      backend_(backend),
      scriptedHuman_(scriptedHuman),
      lastState_(table.gameState),
      lastTurn_(table.turn),
      storeWrites_(backend ? backend->storeWrites() : 0) {}

// Between two looks a touch may make one transition and the frame's step the
// next: states 1 and 5 are left in the same step that enters them.
bool IsTransition(int from, int to, int previous) {
    // Allows the two steps in one look: kDealScored to kDeal passes, because state 1 may follow
    // kDealScored and kDeal follows state 1.
    return IsStep(from, to, previous) || (to == table_state::kDeal && IsStep(from, 1, previous)) ||
           ((to == table_state::kLayingOff || to == table_state::kDealScored) &&
            IsStep(from, 5, previous));
}

std::string Checker::check() {
    std::string fault = checkState();
    if (fault.empty()) fault = checkCards();
    if (fault.empty()) fault = checkHeld();
    if (fault.empty()) fault = checkProgress();
    if (fault.empty()) fault = checkStore();
    if (fault.empty()) fault = checkModel();
    return fault;
}

// The table shows its model deal: the same cards in the same places, and no
// move of the table that the rules refused.
std::string Checker::checkModel() {
    if (h_.modelRefusals > 0) return "the table made a move its rules refuse";
    std::string why;
    if (!h_.ModelMatchesTable(&why)) return why;
    return "";
}

std::string Checker::checkState() {
    const int from = lastState_, to = h_.gameState;
    // Remembered before the change is judged, so a forbidden change is told once and not at every
    // later look.
    lastState_ = to;
    if (from == to) return "";
    if (to == table_state::kShuffle) turns_ = 0;
    // Any change of state counts as progress.
    stillFrames_ = 0;
    if (IsTransition(from, to, h_.previousGameState)) return "";
    return "gameState moved from " + std::to_string(from) + " to " + std::to_string(to) +
           ", which the round state machine has no transition for";
}

std::string Checker::checkCards() {
    std::string fault = CardsAccountedFor(h_, seen_);
    if (!fault.empty()) return fault;
    const int state = h_.gameState;
    if (state == 3 || state == 4) {
        const std::size_t human = h_.player.playerHand.size(), cpu = h_.cpu.playerHand.size();
        // A hand has 10 cards, or 11 between a draw and a discard. Both sides cannot be in between
        // at once, so 22 together is a fault even though each hand alone would pass.
        if (human < 10 || human > 11 || cpu < 10 || cpu > 11 || human + cpu > 21)
            return "hands of " + std::to_string(human) + " (human) and " + std::to_string(cpu) +
                   " (computer) cards during the turns";
    }
    // The draw rule ends a deal while two cards remain, so the stock never runs dry.
    if (dealt(state) && h_.stock.size() < 2)
        return "the stock was drawn down to " + std::to_string(h_.stock.size()) + " cards";
    return "";
}

// A card in the finger stays in its list until it is dropped: a hand card
// in the hand, the stock's or the pile's top card on top. Over everything lie
// only it and a card dropped where it did nothing, on its way back.
std::string Checker::checkHeld() {
    const Card* held = h_.heldCard;
    if (held) {
        if (!h_.touchActive)
            return "the card " + held->name + " is held with no touch on the table";
        bool inPlace = false;
        switch (h_.heldFrom) {
            case HelloWorld::HeldFrom::kHand:
                inPlace = h_.player.playerHand.contains(held);
                break;
            case HelloWorld::HeldFrom::kStock:
                inPlace = !h_.stock.empty() && h_.stock.front() == held;
                break;
            case HelloWorld::HeldFrom::kPile:
                inPlace = !h_.discardPile.empty() && h_.discardPile.back() == held;
                break;
        }
        if (!inPlace) return "the held card " + held->name + " left its place while held";
    }
    if (h_.returningCard && h_.returningCard->getNumberOfRunningActions() == 0)
        return "the card " + h_.returningCard->name + " stands still on its way back";
    for (const Card* c : h_.deck.cards) {
        const bool over = c->getLocalZOrder() >= layer::kHeldCard;
        if (over != (c == held || c == h_.returningCard))
            return "the card " + c->name +
                   (over ? " lies over everything"
                         : " in the finger or on its way back lies under other cards");
    }
    return "";
}

std::string Checker::checkProgress() {
    // Only a change seen during the turns counts as a turn, but lastTurn_ follows in every state,
    // so a change made elsewhere is not counted later.
    if (h_.gameState == table_state::kTurns && h_.turn != lastTurn_) {
        ++turns_;
        stillFrames_ = 0;
    }
    lastTurn_ = h_.turn;
    if (turns_ > kMaxTurnsPerDeal)
        return "a deal went on for more than " + std::to_string(kMaxTurnsPerDeal) + " turns";
    // Packs the pile sizes into one number that serves only to notice a change. Stock 31, discard
    // 1 and hands of 10 give 127070; after the human draws from the stock it is 122976.
    const std::size_t shape = h_.stock.size() * 4096 + h_.discardPile.size() * 64 +
                              h_.player.playerHand.size() * 2 + h_.cpu.playerHand.size();
    if (shape != lastShape_) stillFrames_ = 0;
    lastShape_ = shape;
    // Waiting for a person's touch is no fault; a scripted human always acts.
    const bool shouldMove =
        h_.gameState >= table_state::kShuffle && h_.gameState <= table_state::kMatchStatistics &&
        (scriptedHuman_ ||
         (h_.gameState <= table_state::kDeal || h_.turn == table_side::kComputer));
    // Time spent waiting for a person is wiped out, so it does not add to the computer's own still
    // frames.
    if (!shouldMove) {
        stillFrames_ = 0;
        return "";
    }
    // The count goes up once for each call of check(), so the limit is measured in looks.
    if (++stillFrames_ > kMaxStillFrames)
        return "nothing happened for " + std::to_string(kMaxStillFrames) + " frames in state " +
               std::to_string(h_.gameState);
    return "";
}

std::string Checker::checkStore() {
    if (!backend_ || backend_->storeWrites() == storeWrites_) return "";
    storeWrites_ = backend_->storeWrites();
    engine::Store& s = engine::Engine::current()->store();
    // A match that is over leaves no match to resume: the store already holds
    // the next one's empty score while the table still shows the last.
    const bool over = h_.player.totalPoints > 99 || h_.cpu.totalPoints > 99;
    const std::pair<const char*, long long> held[] = {
        {"totalPointsPlayer", over ? 0 : h_.player.totalPoints},
        {"totalPointsCpu", over ? 0 : h_.cpu.totalPoints},
        {"roundsPlayerWon", over ? 0 : h_.roundsPlayerWon},
        {"roundsCpuWon", over ? 0 : h_.roundsCpuWon},
        {"totalWinMatchesPlayer", h_.totalWinMatchesPlayer},
        {"totalWinMatchesCpu", h_.totalWinMatchesCpu},
        {"percentAI", h_.percentAI},
        {"percentSliderGameSpeed", h_.percentSliderGameSpeed},
    };
    // The deal of the day is played beside the stored match, which keeps its
    // own score and deals: only the options are the table's.
    const std::size_t first = h_.DayDeal() ? 6 : 0;
    for (std::size_t k = first; k < std::size(held); ++k) {
        const auto& [key, value] = held[k];
        const long long stored = s.getIntegerForKey(key, -1);
        const bool neverStored = stored == -1 && s.getIntegerForKey(key, -2) == -2;
        if (!neverStored && stored != value)
            return std::string("after a store the stored \"") + key + "\" is " +
                   std::to_string(stored) + " while the table holds " + std::to_string(value);
    }
    return "";
}

}  // namespace table_invariants
