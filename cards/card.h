#pragma once
// One playing card: its game data (name, rank, suit, value, id) and the sprite the
// player sees, which can show four pictures (face or back, normal or
// alternative design) and turns over in a 0.5-second flip.
//
// The deck creates every card once and owns it; hands and piles only refer to
// cards. The four pictures belong to the engine's texture cache; the card only
// refers to them, and the sprite keeps the one it shows alive.
#include <string>

#include "engine/runtime.h"
#include "engine/sprite.h"
#include "rules/cards.h"

class Card : public engine::Sprite {
  public:
    // Null when the picture file cannot be loaded.
    static engine::RefPtr<Card> create(const std::string& fileName);
    // A card without pictures, for tools that only need its game data.
    static engine::RefPtr<Card> createWithoutPicture();
    ~Card() override;

    void InitCardValues(int cardRank, const std::string& cardSuit);
    void setPosition(const engine::Vec2& point) override;
    using engine::Node::setPosition;

    void Reset();
    void SetActive(bool on);
    void SetBackCardTexture();
    void SetFrontCardTexture();
    void SetRectangle(const engine::Rect& rect);
    // Loads the face of the alternative design; false when the file is missing.
    bool SetAlternativeTexture(const std::string& fileName);
    void SetAlternativeCard(bool on);

    void Update(float dt, bool sound);
    void StartFlipDownToUp();
    void StartFlipUpToDown();
    void UpdateFlipDownToUpAnimation();
    void UpdateFlipUpToDownAnimation();

    bool HandleInput(const engine::Vec2& point);
    bool ContainsPoint(const engine::Vec2& point) const;

    // Kept for the record: the game calls none of these accessors and nothing
    // reads `vector` or `touch`; they are the card's plain accessors for its owner.
    engine::Vec2 getNextPosition() const { return nextPosition; }
    void setNextPosition(const engine::Vec2& point) { nextPosition = point; }
    engine::Vec2 getVector() const { return vector; }
    void setVector(const engine::Vec2& point) { vector = point; }
    engine::Touch* getTouch() const { return touch; }
    void setTouch(engine::Touch* t) { touch = t; }

    std::string name;
    int value = 0;
    int rank = 0;
    std::string suit;
    // The card as the rules library counts it (rules/cards.h): suit x 13 +
    // rank - 1, jokers 52 and 53; rules::kNoCard for a rank and suit that name no
    // card of the deck.
    rules::CardId id = rules::kNoCard;
    float flipElapsed = 0;
    float flipDuration = 0;
    float flipPercent = 0;
    bool isFlipping = false;
    bool flipUpToDown = false;
    bool flipDownToUp = false;
    bool isActive = false;
    bool isAlternative = false;
    engine::Texture* backTexture = nullptr;
    engine::Texture* alternativeBackTexture = nullptr;
    engine::Texture* frontTexture = nullptr;
    engine::Texture* alternativeFrontTexture = nullptr;
    engine::Rect flipRect;
    engine::Vec2 nextPosition;
    engine::Vec2 vector;
    engine::Touch* touch = nullptr;  // for the owner's use; not owned

  protected:
    Card() = default;

  private:
    // One step of a flip towards `target`; `compare` is the picture whose
    // absence in the second half means the swap has not happened yet.
    void StepFlip(engine::Texture* target, engine::Texture* compare, bool& directionFlag);
};
