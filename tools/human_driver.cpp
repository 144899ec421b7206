#include "tools/human_driver.h"

#include <algorithm>

#include "engine/sprite.h"
#include "engine/ui/button.h"

namespace human_driver {

namespace {

// After a human knock the computer lays off by itself and the table sorts both
// hands again whenever their moves end, so it never comes to rest: Continue
// once this long has passed without a card laid off. (Counted from the last
// card, not from the first round: at a slow game speed the rounds are more
// than a second apart, and a person waits for the computer to finish.)
constexpr float kLayOffSeconds = 3;

bool contains(const std::vector<const Card*>& list, const Card* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

template <class List>
bool holds(const List& list, const Card* c) {
    for (const Card* x : list)
        if (x == c) return true;
    return false;
}

// A button's centre while it shows (the stock takes taps also while its
// picture is hidden under the cards: `whenHidden`).
std::optional<Tap> centreOf(const engine::Node* node, const char* what, bool whenHidden = false) {
    if (!node || (!node->isVisible() && !whenHidden)) return std::nullopt;
    const engine::Rect b = node->getBoundingBox();
    return Tap{{b.minX() + b.size.width / 2, b.minY() + b.size.height / 2}, what};
}

// The visible part of a hand card: the left strip the next card does not cover.
Tap cardTap(const Card* card, const std::string& what) {
    const engine::Rect b = card->getBoundingBox();
    return Tap{{b.minX() + layout::kHandCardTapInset, b.minY() + b.size.height / 2},
               what + " " + card->name};
}

// A drag of `card` taken at the tap's point ends with the card's centre at `to`.
Tap withDrop(Tap t, const Card* card, engine::Vec2 to) {
    t.dropAt = to + (t.point - card->getPosition());
    return t;
}

engine::Vec2 handRow(const HelloWorld& h) {
    return h.HumanSlot(5);
}

}  // namespace

bool LowersDeadwood(Player& p, Card* card) {
    const int before = p.GetDeadwood();
    p.playerHand.pushBack(card);
    p.FindBestPlay();
    const Card* laidDown = p.GetCardCloseGame();
    const int after = p.GetDeadwood() - (laidDown ? laidDown->value : 0);
    p.playerHand.popBack();
    p.FindBestPlay();
    return after < before;
}

Card* HighestDeadwoodCard(Player& p) {
    Card* best = nullptr;
    for (int index : p.GetListIndexOfDeadwoodCards()) {
        Card* c = p.playerHandAux[static_cast<std::size_t>(index)];
        if (!best || c->rank > best->rank) best = c;
    }
    return best ? best : p.playerHand.back();
}

bool MayTakeFromPile(const HelloWorld& h) {
    return h.HumanMayTakePile();
}

HumanDriver::HumanDriver(HelloWorld& table) : h_(table) {}

HumanDriver::HumanDriver(HelloWorld& table, int level) : h_(table), level_(level) {
    if (level == kFollowsHint) return;  // the table's own advice, no mirror
    mirror_ = std::make_unique<CpuPlayer>();
    mirror_->SetAILevel(level == kMasterLevel ? 4 : level);
    mirror_->SetMasterOpponent(level == kMasterLevel);
    mirror_->SetLogSink([](const std::string&) {});
}

HumanDriver::~HumanDriver() = default;

std::optional<Tap> HumanDriver::next() {
    if (h_.gameState == table_state::kLayingOff && h_.closer == table_side::kHuman) {
        if (restingInLayOff_ < kLayOffSeconds) return std::nullopt;
        return centreOf(h_.continueButton, "Continue");
    }
    if (h_.CheckAnimations()) return std::nullopt;
    switch (h_.gameState) {
        case table_state::kStartScreen:
            return centreOf(h_.newGameButton, "New Game");
        case table_state::kUpCardOffer:
            return upCardOffer();
        case table_state::kTurns:
            return turn();
        case table_state::kLayingOff:
            if (auto t = layOff()) return t;
            return centreOf(h_.continueButton, "Continue");
        case table_state::kDealScored:
        case table_state::kMatchStatistics:
        case table_state::kMatchesWon:
            return centreOf(h_.continueButton, "Continue");
        default:
            return std::nullopt;
    }
}

void HumanDriver::made(const Tap& t) {
    if (t.layOff) tried_.push_back(t.layOff);
}

void HumanDriver::tick(float dt) {
    const bool layingOff = h_.gameState == table_state::kLayingOff &&
                           h_.closer == table_side::kHuman && !h_.revealPending;
    const std::size_t cards = h_.cpu.playerHand.size();
    restingInLayOff_ = layingOff && cards == layOffCards_ ? restingInLayOff_ + dt : 0;
    layOffCards_ = cards;
    if (h_.gameState != table_state::kLayingOff) tried_.clear();
    watchPile();
}

// A card that leaves the pile and does not come into the human's hand went to
// the computer, in plain sight; one that comes back onto the pile it no longer holds.
void HumanDriver::watchPile() {
    if (h_.gameState <= table_state::kDeal) {
        takenByCpu_.clear();
        lastPile_.clear();
        return;
    }
    for (Card* c : lastPile_)
        if (!holds(h_.discardPile, c) && !holds(h_.player.playerHand, c) && c != h_.closingCard &&
            !holds(takenByCpu_, c))
            takenByCpu_.push_back(c);
    takenByCpu_.erase(std::remove_if(takenByCpu_.begin(), takenByCpu_.end(),
                                     [this](Card* c) { return holds(h_.discardPile, c); }),
                      takenByCpu_.end());
    lastPile_.assign(h_.discardPile.begin(), h_.discardPile.end());
}

std::optional<Tap> HumanDriver::upCardOffer() {
    if (h_.turn != table_side::kHuman || h_.humanUpcardDecided || h_.discardPile.empty())
        return std::nullopt;
    if (wantsToTake(h_.discardPile.back()))
        return withDrop(cardTap(h_.discardPile.back(), "take the up-card"), h_.discardPile.back(),
                        handRow(h_));
    return centreOf(h_.passButton, "Pass");
}

std::optional<Tap> HumanDriver::turn() {
    if (h_.turn != table_side::kHuman || h_.discardPending) return std::nullopt;
    if (auto t = closeIfShown()) return t;
    if (h_.player.playerHand.size() == 10) return draw();
    if (h_.player.playerHand.size() == 11) return discard();
    return std::nullopt;
}

std::optional<Tap> HumanDriver::closeIfShown() {
    const std::pair<engine::Sprite*, const char*> closing[] = {
        {h_.bigGinButton, "Big Gin"}, {h_.ginButton, "Gin"}, {h_.knockButton, "Knock"}};
    for (const auto& [button, name] : closing)
        if (button && button->isVisible() && mayClose()) return centreOf(button, name);
    return std::nullopt;
}

std::optional<Tap> HumanDriver::draw() {
    if (MayTakeFromPile(h_) && wantsToTake(h_.discardPile.back()))
        return withDrop(cardTap(h_.discardPile.back(), "take"), h_.discardPile.back(), handRow(h_));
    std::optional<Tap> t = centreOf(h_.stockSprite, "draw from the stock", true);
    if (t && !h_.stock.empty()) t = withDrop(*t, h_.stock.front(), handRow(h_));
    return t;
}

std::optional<Tap> HumanDriver::discard() {
    const Card* card = chooseDiscard();
    return withDrop(cardTap(card, "throw"), card, h_.DiscardPoint());
}

std::optional<Tap> HumanDriver::layOff() {
    for (int index : h_.player.GetListIndexOfDeadwoodCards()) {
        Card* c = h_.player.playerHandAux[static_cast<std::size_t>(index)];
        // The computer's melds lie open on the table once it has knocked.
        if (!h_.cpu.CardCanCombineWithClosePlay(c) || contains(tried_, c)) continue;
        Tap t = withDrop(cardTap(c, "lay off"), c, h_.CpuSlot(5));
        t.layOff = c;
        return t;
    }
    return std::nullopt;
}

// The level's own draw rule, as the table plays it for the computer: take the
// card only when the strategy wants it and it closes the hand or melds more.
bool HumanDriver::wantsToTake(Card* top) {
    if (level_ == kFollowsHint) {
        const HintAction a = h_.ComputeHint().action;
        return a == HintAction::TakeUpcard || a == HintAction::TakeDiscard;
    }
    if (!mirror_) return LowersDeadwood(h_.player, top);
    mirrorHand();
    if (!mirror_->IsValidCard(top, h_.discardPile)) return false;
    const int meldedBefore = mirror_->bestPlay ? mirror_->bestPlay->meldedCards : 0;
    mirror_->playerHand.pushBack(top);
    mirror_->FindBestPlay();
    const Card* thrown = mirror_->ThrowCard(h_.discardPile, h_.cpu.totalPoints);
    const bool take = mirrorMayClose() || (thrown && mirror_->bestPlay &&
                                           mirror_->bestPlay->meldedCards > meldedBefore);
    mirror_->playerHand.popBack();
    return take;
}

Card* HumanDriver::chooseDiscard() {
    if (level_ == kFollowsHint) {
        const HintAdvice advice = h_.ComputeHint();
        return advice.action == HintAction::Discard && advice.card ? advice.card
                                                                   : HighestDeadwoodCard(h_.player);
    }
    if (!mirror_) return HighestDeadwoodCard(h_.player);
    mirrorHand();
    Card* c = mirror_->ThrowCard(h_.discardPile, h_.cpu.totalPoints);
    return c ? c : HighestDeadwoodCard(h_.player);
}

bool HumanDriver::mayClose() {
    if (level_ == kFollowsHint) return h_.ComputeHint().action == HintAction::Close;
    if (!mirror_) return true;
    mirrorHand();
    return mirrorMayClose();
}

// The close rule of the mirror's strategy; the Master weighs the knock by
// the pile and the computer's points, which a person sees too.
bool HumanDriver::mirrorMayClose() {
    return mirror_->CpuCanClose(h_.discardPile, h_.cpu.totalPoints);
}

// The mirror holds the human's hand and knows, as its own opponent's cards,
// only those the computer was seen to take from the pile.
void HumanDriver::mirrorHand() {
    mirror_->playerHand.clear();
    for (Card* c : h_.player.playerHand)
        mirror_->playerHand.pushBack(c);
    mirror_->opponentTakenCards.assign(takenByCpu_.begin(), takenByCpu_.end());
    // The Master weighs the score of the match; the levels' mirrors have
    // always played as if at 0 points, and keep doing so.
    if (level_ == kMasterLevel) mirror_->totalPoints = h_.player.totalPoints;
    mirror_->FindBestPlay();
}

}  // namespace human_driver
