/*
 * Fills in a playing card's game data, chooses which of its pictures the sprite shows, and turns
 * it over by narrowing and widening the visible strip. The StartFlip methods merely set flags; the
 * motion happens in Update, which needs a call every frame and goes through the matching direction
 * method to StepFlip. At the end StepFlip clears the elapsed time, and the next flip relies on
 * starting from that zero.
 */
#include "cards/card.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"

using engine::RefPtr;
using engine::Texture;

RefPtr<Card> Card::create(const std::string& fileName) {
    RefPtr<Card> card(new Card());
    if (!card->initWithFile(fileName)) return nullptr;
    return card;
}

RefPtr<Card> Card::createWithoutPicture() {
    return RefPtr<Card>(new Card());
}

Card::~Card() = default;

namespace {

// The suit's number for its letter, or -1 for anything else.
int SuitNumber(const std::string& suit) {
    for (int s = rules::kClubs; s <= rules::kJokerSuit; ++s)
        if (suit.size() == 1 && suit[0] == rules::SuitLetter(s)) return s;
    return -1;
}

// A joker's rank is already its number in the deck, 52 or 53, so the range 1 to 13 is tested only
// for the four suits: rank 14 of clubs gives kNoCard.
rules::CardId IdFor(int rank, const std::string& suitName) {
    const int suit = SuitNumber(suitName);
    if (suit == rules::kJokerSuit)
        return rules::IsJoker(rank) ? rules::IdOf(rank, suit) : rules::kNoCard;
    if (suit < 0 || rank < 1 || rank > 13) return rules::kNoCard;
    return rules::IdOf(rank, suit);
}

}  // namespace

void Card::InitCardValues(int cardRank, const std::string& cardSuit) {
    name = std::to_string(cardRank) + cardSuit;
    rank = cardRank;
    value = cardRank < 10 ? cardRank : 10;
    suit = cardSuit;
    id = IdFor(cardRank, cardSuit);
    // The face is whatever picture the sprite shows at this moment, so this must run before a back
    // is set; otherwise the back would be kept as the face.
    frontTexture = getTexture();
    isFlipping = false;
    flipDuration = 0.5f;
}

void Card::setPosition(const engine::Vec2& point) {
    Sprite::setPosition(point);
    // MoveTo also comes through here, so during a move nextPosition follows the sprite instead of
    // holding the destination.
    if (!(nextPosition == point)) nextPosition = point;
}

void Card::Reset() {
    flipUpToDown = false;
    flipDownToUp = false;
    // A flip cut short by a new deal (Continue pressed while the computer's hand
    // still turns over) must end here: with its direction cleared it would
    // otherwise never finish and the table would wait for it forever.
    if (isFlipping) {
        isFlipping = false;
        flipElapsed = 0;
        flipPercent = 0;
    }
    SetBackCardTexture();
    // Read after the back is set, so the rectangle fits that picture and undoes a strip narrowed
    // by a flip.
    if (const Texture* t = getTexture()) {
        flipRect = {0, 0, t->getContentSize().width, t->getContentSize().height};
        SetRectangle(flipRect);
    }
    isActive = true;
    setVisible(true);
}

void Card::SetActive(bool on) {
    isActive = on;
    setVisible(on);
}

void Card::SetBackCardTexture() {
    setTexture(isAlternative ? alternativeBackTexture : backTexture);
}

void Card::SetFrontCardTexture() {
    setTexture(isAlternative ? alternativeFrontTexture : frontTexture);
}

void Card::SetRectangle(const engine::Rect& rect) {
    setTextureRect(rect);
}

bool Card::SetAlternativeTexture(const std::string& fileName) {
    engine::Engine* e = engine::Engine::current();
    alternativeFrontTexture = e ? e->textures().addImage(fileName) : nullptr;
    return alternativeFrontTexture != nullptr;
}

void Card::SetAlternativeCard(bool on) {
    isAlternative = on;
    setScale(on ? 0.95f : 1.0f);  // the alternative pictures are drawn at 95 % size
    // isAlternative has already changed but the sprite still shows the old design, hence the test
    // against both backs to learn which side is up.
    const Texture* shown = getTexture();
    if (shown == backTexture || shown == alternativeBackTexture)
        SetBackCardTexture();
    else
        SetFrontCardTexture();
}

void Card::Update(float dt, bool sound) {
    if (!isFlipping) return;
    // The sound marks the first frame of a flip, and only that one.
    if (flipElapsed == 0 && sound) engine::Audio::playEffect("CardFlip.wav", false, 1, 0, 1);
    flipElapsed += dt;
    if (flipDownToUp)
        UpdateFlipDownToUpAnimation();
    else if (flipUpToDown)
        UpdateFlipUpToDownAnimation();
}

void Card::StartFlipDownToUp() {
    isFlipping = true;
    flipDownToUp = true;
}

void Card::StartFlipUpToDown() {
    isFlipping = true;
    flipUpToDown = true;
}

void Card::UpdateFlipDownToUpAnimation() {
    StepFlip(isAlternative ? alternativeFrontTexture : frontTexture, frontTexture, flipDownToUp);
}

void Card::UpdateFlipUpToDownAnimation() {
    StepFlip(isAlternative ? alternativeBackTexture : backTexture, backTexture, flipUpToDown);
}

// The shown strip narrows symmetrically to nothing at the half-way point, the
// picture changes to the other side, and the strip widens back to full width.
void Card::StepFlip(Texture* target, Texture* compare, bool& directionFlag) {
    auto shownSize = [this] {
        const Texture* t = getTexture();
        return t ? t->getContentSize() : getContentSize();
    };
    // Tested before the division: a long frame lands on the full picture instead of passing 100 %,
    // and a flipDuration of 0 finishes at once.
    if (flipElapsed >= flipDuration) {
        setTexture(target);
        isFlipping = false;
        directionFlag = false;
        flipElapsed = 0;
        flipPercent = 0;
        const engine::Size s = shownSize();
        flipRect = {0, 0, s.width, s.height};
        SetRectangle(flipRect);
        return;
    }
    flipPercent = flipElapsed / flipDuration * 100;
    int p;
    if (flipPercent < 50) {
        p = static_cast<int>(std::trunc(flipPercent));
    } else {
        if (getTexture() != compare) setTexture(target);
        p = 100 - static_cast<int>(std::trunc(flipPercent));
    }
    // Measured after the possible swap, so the cut fits the picture now shown.
    const engine::Size s = shownSize();
    const float cut = s.width * static_cast<float>(p) / 100;
    flipRect = {cut, 0, s.width - 2 * cut, s.height};
    SetRectangle(flipRect);
}

bool Card::HandleInput(const engine::Vec2& point) {
    if (!isActive || !getBoundingBox().containsPoint(point)) return false;
    setPosition(point);
    return true;
}

bool Card::ContainsPoint(const engine::Vec2& point) const {
    return getBoundingBox().containsPoint(point);
}
