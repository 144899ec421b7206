// The guidance beside the rules: a prompt line that says what the human may
// do now, marks on the cards that matter (the offered up-card, the card just
// drawn, the cards that fit the computer's melds), a short answer to a tap
// that does nothing, the "18 -> 4" deadwood label and the computer's melds
// marked once its hand is shown. Everything here only reads the deal.
#include <algorithm>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::show;
using table_nodes::shown;

constexpr float kAnswerSeconds = 1.6f;
const engine::Color4B kPromptColour{255, 255, 255, 255};
const engine::Color4B kAnswerColour{255, 196, 64, 255};
// The computer's moves in the light blue of its speech bubble's rim.
const engine::Color4B kNewsColour{200, 220, 255, 255};

// The raw pointer returned stays valid after the local reference goes, because the parent holds
// the sprite as its child. Null means the picture did not load, and callers must allow for it.
engine::Sprite* addHidden(engine::Node* parent, const char* file, int layer) {
    engine::RefPtr<engine::Sprite> s = engine::Sprite::create(file);
    if (!s) {
        engine::log(std::string("Error while loading: '") + file + "'");
        return nullptr;
    }
    s->setVisible(false);
    parent->addChild(s.get(), layer);
    return s.get();
}

// The first test keeps a card with neither a current nor a front texture from passing as face up,
// since two nulls would compare equal.
bool faceUp(const Card* c) {
    return c->getTexture() && c->getTexture() == c->frontTexture;
}

}  // namespace

// "the 10 of hearts", "the queen of spades": a card's name goes inside a
// sentence, so a face card is written as the words around it are.
namespace {

// CardInWords, added to the end of `text`.
void AddCardInWords(std::string& text, const Card* card) {
    if (!card) return;
    static const char* const ranks[] = {"",  "ace", "2", "3",  "4",    "5",     "6",
                                        "7", "8",   "9", "10", "jack", "queen", "king"};
    const char* rank = card->rank >= 1 && card->rank <= 13 ? ranks[card->rank] : "";
    const std::string& s = card->suit;
    const char* suit = s == "C"   ? "clubs"
                       : s == "D" ? "diamonds"
                       : s == "H" ? "hearts"
                       : s == "S" ? "spades"
                                  : nullptr;
    if (!suit || !*rank) {
        text += "the joker";
        return;
    }
    text += "the ";
    text += rank;
    text += " of ";
    text += suit;
}

}  // namespace

std::string CardInWords(const Card* card) {
    std::string text;
    AddCardInWords(text, card);
    return text;
}

// "your 7 of hearts": a card of the player's, named inside a sentence.
std::string YourCardInWords(const Card* card) {
    std::string text = CardInWords(card);
    if (text.rfind("the ", 0) == 0) text.replace(0, 4, "your ");
    return text;
}

void HelloWorld::BuildGuidanceNodes() {
    const float x = static_cast<float>(constants.screenWidth) / 2;
    promptPlate = addHidden(this, "PromptPlate.png", layer::kGuidance);
    if (promptPlate) promptPlate->setPosition(x, layout::kPromptY);
    engine::RefPtr<engine::Label> label =
        engine::Label::createWithTTF("", layout::kFont, layout::kPromptTextSize);
    if (label) {
        label->setTextColor(kPromptColour);
        label->setPosition(x, layout::kPromptY);
        label->setVisible(false);
        addChild(label.get(), layer::kGuidanceText);
        promptLabel = label.get();
    }
    // What the computer just did, over the prompt on the same plate.
    engine::RefPtr<engine::Label> news =
        engine::Label::createWithTTF("", layout::kFont, layout::kPromptTextSize);
    if (news) {
        news->setTextColor(kNewsColour);
        news->setPosition(x, layout::kPromptY + layout::kPromptLineOffset);
        news->setVisible(false);
        addChild(news.get(), layer::kGuidanceText);
        newsLabel = news.get();
    }
    // Not guidance: the computer's cards among the player's are always told apart.
    for (auto& mark : laidOffMarks)
        mark = addHidden(this, "LaidOffMark.png", layer::kGuidance);
    // Not guidance: shown also with the guidance off.
    saveNotice = SaveNotice::AddTo(this, {x, layout::kSaveNoticeY}, layer::kSaveNotice);
    drawnMark = addHidden(this, "DrawnMark.png", layer::kGuidance);
    hintMark = addHidden(this, "HintMark.png", layer::kGuidanceText);
    for (auto& mark : fitMarks)
        mark = addHidden(this, "FitMark.png", layer::kGuidance);
    for (auto& marker : cpuMeldMarkers)
        marker = addHidden(this, "cuadrado.png", layer::kMeldMarkers);
    upcardGlow = addHidden(this, "Selected.png", layer::kBackground);
    if (upcardGlow) {
        upcardGlow->setPosition(DiscardPoint());
        upcardGlow->setColor({120, 232, 254});
    }
    hintGlow = addHidden(this, "Selected.png", layer::kHintGlow);
    if (hintGlow) hintGlow->setColor({255, 176, 32});
    if (engine::RefPtr<engine::Button> b = engine::Button::create("Hint.png", "HintSelected.png")) {
        // Between the two deadwood icons, right of the prompt line: it covers no
        // card, also when the hand holds eleven.
        b->setPosition(static_cast<float>(constants.screenWidth) - layout::kDeadwoodInset,
                       layout::kHintButtonY);
        b->setVisible(false);
        addChild(b.get(), layer::kHintButton);
        hintButton = b.get();
        hintButton->addTouchEventListener([this](engine::Ref*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) RequestHint();
        });
    } else {
        engine::log("Error while loading: 'Hint.png'");
    }
}

// Into `text`, whose storage is kept from one prompt to the next.
void HelloWorld::PromptText(std::string& text) const {
    text.clear();
    const bool mine = turn == table_side::kHuman && !discardPending;
    switch (gameState) {
        case table_state::kUpCardOffer:
            if (turn == table_side::kHuman && !humanUpcardDecided && !discardPile.empty()) {
                text += "Take the up-card, ";
                AddCardInWords(text, discardPile.back());
                text += ", or Pass";
                return;
            }
            text += "The computer decides on the up-card";
            return;
        case table_state::kTurns: {
            if (!mine) {
                text += "The computer is playing";
                return;
            }
            const bool mayClose = HumanMayClose();
            const rules::CloseType type = model.CloseTypeOf(rules::kHuman);
            const char* close = type == rules::CloseType::kBigGin ? "Big Gin"
                                : type == rules::CloseType::kGin  ? "Gin"
                                                                  : "Knock";
            if (player.playerHand.size() == 11) {
                text += "Tap a card to discard it";
            } else if (HumanMayTakePile()) {
                text += "Draw from the stock or take ";
                AddCardInWords(text, discardPile.back());
                text += " from the pile";
            } else {
                text += "Draw a card from the stock";
            }
            if (mayClose) {
                text += ", or ";
                text += close;
                text += " now";
            }
            return;
        }
        case table_state::kHumanCloses:
            return;
        case table_state::kLayingOff:
            if (closer == table_side::kHuman) {
                const std::vector<rules::CardId>& laid = model.laidOff();
                text += ComputerLayOffText(cpuLayOffsDone && shown(continueButton),
                                           static_cast<int>(laid.size()),
                                           laid.empty() ? nullptr : CardOfId(laid.front()));
                return;
            }
            for (int index : player.GetListIndexOfDeadwoodCards())
                if (cpu.CardCanCombineWithClosePlay(
                        player.playerHandAux.at(static_cast<std::size_t>(index)))) {
                    text +=
                        "Tap your marked cards to lay them off on the computer's melds, then "
                        "Continue";
                    return;
                }
            text += "No card of yours fits the computer's melds: press Continue";
            return;
        default:
            return;
    }
}

void HelloWorld::MarkHandCard(engine::Sprite* mark, const Card* card) {
    if (!mark) return;
    if (!card) {
        mark->setVisible(false);
        return;
    }
    const engine::Rect box = card->getBoundingBox();
    // Over the left strip of the card, which the next card leaves uncovered.
    const float strip = std::min(box.size.width, layout::kMarkStripWidth);
    // The smaller of card width and strip width keeps the mark over a card narrower than the
    // strip. For a box starting at x 100 with a strip of 30, the mark's centre is at 115 plus the
    // offset.
    mark->setPosition(box.minX() + strip / 2 + layout::kMarkOffsetX,
                      box.maxY() + layout::kMarkOffsetY);
    mark->setVisible(true);
}

// Deals stored by the game before the one record kept the computer's pile
// cards the human saw in two numbers of their own; the model is put back with them.
void HelloWorld::LoadSeenTaken() {
    engine::Store& s = engine::Engine::current()->store();
    const int64_t low = s.getIntegerForKey("hintCpuTakenLow", 0);
    const int64_t high = s.getIntegerForKey("hintCpuTakenHigh", 0);
    // The 52 bits are kept as two halves of 26. A high half of 1 becomes bit 26, the Ace of
    // hearts. A negative half cannot come from SaveSeenTaken, so the whole memory is then dropped.
    pendingTakenMask = (low >= 0 && high >= 0)
                           ? static_cast<uint64_t>(low) | static_cast<uint64_t>(high) << 26
                           : 0;
    // Remembering the loaded value lets SaveSeenTaken skip the write when the resumed deal yields
    // the same cards.
    storedTakenMask = pendingTakenMask;
}

void HelloWorld::TrackTableMoves() {
    if (gameState <= table_state::kDeal) {
        // A fresh deal: what the computer took in an earlier one is no longer known.
        cpuTakenCards.clear();
        drawnCard = nullptr;
        trackedPileTop = nullptr;
        trackedHandSize = player.playerHand.size();
        return;
    }
    // The card the human just drew: the one card of an eleven-card hand that
    // the ten-card hand did not hold (the hand may be sorted already).
    if (player.playerHand.size() == 11 && trackedHandSize == 10 &&
        gameState == table_state::kTurns) {
        const auto end = trackedHand.begin() + 10;
        for (Card* c : player.playerHand)
            if (std::find(trackedHand.begin(), end, c) == end) drawnCard = c;
    } else if (player.playerHand.size() != 11) {
        drawnCard = nullptr;
    }
    trackedHandSize = player.playerHand.size();
    std::size_t i = 0;
    for (Card* c : player.playerHand)
        if (i < trackedHand.size()) trackedHand[i++] = c;
    // A pile card that went into the computer's hand is known to the human,
    // until the computer throws it again: the model keeps them.
    if (gameState == table_state::kUpCardOffer || gameState == table_state::kTurns) {
        const std::vector<rules::CardId>& taken = model.taken(rules::kComputer);
        bool same = taken.size() == cpuTakenCards.size();
        for (std::size_t k = 0; same && k < taken.size(); ++k)
            same = cpuTakenCards[k]->id == taken[k];
        if (!same) {
            cpuTakenCards.clear();
            for (rules::CardId id : taken)
                if (Card* c = CardOfId(id)) cpuTakenCards.push_back(c);
        }
    }
    trackedPileTop = discardPile.empty() ? nullptr : discardPile.back();
}

void HelloWorld::ShowCpuMelds() {
    const bool revealed =
        (gameState == table_state::kLayingOff || gameState == table_state::kDealScored) &&
        !cpu.playerHand.empty() && faceUp(cpu.playerHand[0]) && sortByMelds;
    PlaceMeldMarkers(cpu, cpuMeldMarkers, cpuMeldMarkersPlaced, revealed);
}

void HelloWorld::NoteTapStart() {
    // Call this before the tap is acted on: AnswerIgnoredTap builds the same number afterwards,
    // and a difference means the tap did something. The factor 100 leaves two digits for the hand
    // size, so a moment of 57 with ten cards gives 5710.
    tapMoment = HintMoment() * 100 + static_cast<long>(cpu.playerHand.size());
}

void HelloWorld::ShowAnswer(const std::string& text) {
    answerText = text;
    // The serial is part of GuidanceKey, so a second answer is noticed even when it follows while
    // the first is still showing.
    ++answerSerial;
    answerTime = kAnswerSeconds;
}

void HelloWorld::AnswerIgnoredTap(const engine::Vec2& p) {
    if (!guidance || HintMoment() * 100 + static_cast<long>(cpu.playerHand.size()) != tapMoment)
        return;
    Card* handCard = nullptr;
    for (std::size_t i = player.playerHand.size(); i-- > 0 && !handCard;)
        if (player.playerHand[i]->ContainsPoint(p)) handCard = player.playerHand[i];
    const bool onStock = stockSprite && stockSprite->getBoundingBox().containsPoint(p);
    const bool onPile = !discardPile.empty() && discardPile.back()->ContainsPoint(p);
    if (!handCard && !onStock && !onPile) return;
    AnswerIgnored(handCard, onStock, onPile, false);
}

// A dropped card answers what its tap answers; where its tap would have
// acted, the answer says where to drop it.
void HelloWorld::AnswerIgnored(const Card* handCard, bool onStock, bool onPile, bool dropped) {
    if (!guidance) return;
    const bool mine = turn == table_side::kHuman && !discardPending;
    const std::size_t cards = player.playerHand.size();
    switch (gameState) {
        case table_state::kUpCardOffer:
            if (mine && !humanUpcardDecided && dropped && onPile)
                ShowAnswer("Drop the up-card on your hand to take it, or press Pass");
            else if (mine && !humanUpcardDecided)
                ShowAnswer("First take the up-card or press Pass");
            else
                ShowAnswer("Wait: the computer decides on the up-card");
            break;
        case table_state::kTurns: {
            const bool pileTakes = HumanMayTakePile();
            if (!mine)
                ShowAnswer("Wait: the computer is playing");
            else if (cards == 11 && !handCard)
                ShowAnswer("You hold eleven cards: tap one of yours to discard it");
            else if (cards == 11 && dropped)
                ShowAnswer("Drop the card on the pile to discard it");
            else if (cards == 10 && onPile && dropped && pileTakes)
                ShowAnswer("Drop the card on your hand to take it");
            else if (cards == 10 && onPile)
                ShowAnswer(
                    "The up-card both of you passed cannot be taken now: draw from the stock");
            else if (cards == 10 && onStock && dropped)
                ShowAnswer("Drop the card on your hand to draw it");
            else if (cards == 10 && handCard)
                ShowAnswer("Draw first: the stock or the top of the pile");
            break;
        }
        case table_state::kLayingOff: {
            if (closer != table_side::kComputer || !handCard) break;
            bool fits = false;
            for (int index : player.GetListIndexOfDeadwoodCards())
                fits |= player.playerHandAux.at(static_cast<std::size_t>(index)) == handCard &&
                        cpu.CardCanCombineWithClosePlay(handCard);
            const std::string card = CardInWords(handCard).substr(4);
            if (dropped && fits)
                ShowAnswer("Drop the " + card + " on the computer's melds to lay it off");
            else
                ShowAnswer("The " + card + " does not fit the computer's melds");
            break;
        }
        default:
            break;
    }
}

int64_t HelloWorld::GuidanceKey() const {
    int64_t key = HintMoment();
    key = key * 100 + static_cast<int64_t>(cpu.playerHand.size());
    key = key * 1000 + answerSerial % 1000;
    // The top discard is named: a take and a throw in one step keep the pile's size.
    // Asked every frame: a card still at the place it was found last is there still
    // (the deck holds each card once).
    long top = 63;
    if (!discardPile.empty()) {
        const Card* card = discardPile.back();
        const long size = static_cast<long>(deck.cards.size());
        if (topCardPlace < 0 || topCardPlace >= size ||
            deck.cards[static_cast<std::size_t>(topCardPlace)] != card)
            topCardPlace = deck.cards.indexOf(card);
        top = topCardPlace % 63;
    }
    key = key * 64 + top;
    key = key * 64 + newsSerial % 64;
    const bool flags[] = {
        humanUpcardDecided,  cpuPassedUpcard,       discardPending,
        answerTime > 0,      shown(knockButton),    shown(ginButton),
        shown(bigGinButton), shown(continueButton), closer == table_side::kComputer,
        cpuLayOffsDone};
    for (bool f : flags)
        key = key * 2 + (f ? 1 : 0);
    return key;
}

// The count is reset before any return, so cards from an earlier lay-off are not marked again.
// UpdateGuidance reuses the result until the key changes.
void HelloWorld::FindFittingCards() {
    fittingCount = 0;
    if (gameState != table_state::kLayingOff || closer != table_side::kComputer) return;
    for (int index : player.GetListIndexOfDeadwoodCards()) {
        Card* c = player.playerHandAux.at(static_cast<std::size_t>(index));
        if (fittingCount < fittingCards.size() && cpu.CardCanCombineWithClosePlay(c))
            fittingCards[fittingCount++] = c;
    }
}

void HelloWorld::HideGuidance() {
    const std::initializer_list<engine::Node*> guides = {
        promptPlate, promptLabel, newsLabel, hintMark, drawnMark, hintGlow, hintButton, upcardGlow};
    for (engine::Node* n : guides)
        show(n, false);
    for (engine::Sprite* m : fitMarks)
        show(m, false);
}

void HelloWorld::UpdateGuidance(float dt) {
    ApplyCardScales();
    TrackTableMoves();
    TrackLayOffs();
    ShowCpuMelds();
    AnnounceClose();
    ShowResultPanels();
    PlaceContinueButton();
    ShowDayNote();
    ShowFocus();
    ShowLaidOffMarks();
    const bool panelOpen = gameState == table_state::kOptionsOpen;
    answerTime = std::max(0.0f, answerTime - dt);
    if (!guidance || panelOpen) {
        HideGuidance();
        return;
    }
    // The words and the cards that fit are worked out again only when the
    // table has changed, so that a still frame allocates nothing.
    const int64_t key = GuidanceKey();
    if (key != guidanceKey) {
        guidanceKey = key;
        if (answerTime > 0)
            promptText = answerText;
        else
            PromptText(promptText);
        NewsText(newsText);
        FindFittingCards();
    }
    // The prompt line: the answer to an ignored tap for a moment, else what may
    // be done; over it, what the computer did. The computer's speech bubble
    // stands clear of both: only the status text in the middle hides them.
    const std::string& text = promptText;
    const bool line = !text.empty() && !StatusTextActive();
    const bool twoLines = line && !newsText.empty();
    show(promptPlate, line);
    show(promptLabel, line);
    show(newsLabel, twoLines);
    if (promptPlate) promptPlate->setScaleY(twoLines ? layout::kPromptTwoLinesScaleY : 1.0f);
    if (promptLabel && line) {
        promptLabel->setString(text);
        promptLabel->setTextColor(answerTime > 0 ? kAnswerColour : kPromptColour);
        promptLabel->setPosition(promptLabel->getPositionX(),
                                 layout::kPromptY - (twoLines ? layout::kPromptLineOffset : 0));
    }
    if (newsLabel && twoLines) newsLabel->setString(newsText);
    // A steady frame, not the piles' pulse: the offer is a question, not a move.
    show(upcardGlow, gameState == table_state::kUpCardOffer && turn == table_side::kHuman &&
                         !humanUpcardDecided && !CardsMove());
    MarkHandCard(drawnMark, gameState == table_state::kTurns && turn == table_side::kHuman
                                ? drawnCard
                                : nullptr);
    std::size_t k = 0;
    if (gameState == table_state::kLayingOff && closer == table_side::kComputer && !CardsMove())
        for (; k < fittingCount; ++k)
            MarkHandCard(fitMarks[k], fittingCards[k]);
    // Only this shows a fit mark: those past the ones it showed last time are hidden already.
    for (std::size_t i = k; i < fitMarksShown && i < fitMarks.size(); ++i)
        show(fitMarks[i], false);
    fitMarksShown = k;
    // With eleven cards: the deadwood now, and what the best discard would leave.
    if (deadwoodLabelPlayer) {
        const bool both = gameState == table_state::kTurns && player.playerHand.size() == 11;
        if (both) ShowHumanDeadwood();
        // Smaller, so that both numbers stay inside the label's plate.
        deadwoodLabelPlayer->setScale(both ? layout::kDeadwoodPairScale : 1.0f);
    }
    show(hintButton, HintAvailable());
    ShowHint();
}
