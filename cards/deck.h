#pragma once
// All cards of the game, created once and kept in deck order for the life of
// the table. The deck owns its cards; it shuffles their order before a deal
// and hands them out from the top.
#include <cstdint>
#include <functional>
#include <string>

#include "cards/card.h"
#include "engine/ref.h"

class Deck {
  public:
    Deck();
    ~Deck();
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;

    void Shuffle();
    void Reset();
    void ResetCardsPosition(const engine::Vec2& point);
    // The card at `nextCardIndex`, which then advances; null past the last card.
    Card* GetCard();
    void GetCardBackTexture(engine::Texture* back, engine::Texture* alternativeBack);
    void SetAlternativeCards(bool on);

    // Whether every card and both of its pictures were found. A deck that is not
    // complete has printed one line naming the first missing file and folder.
    bool IsComplete() const { return complete; }

    // The shuffle's seed normally comes from the random device; tests and tools
    // replace it so that a seeded deal is reproducible.
    using SeedSource = std::function<uint32_t()>;
    void SetSeedSource(SeedSource source) { seedSource = std::move(source); }
    static uint32_t SeedFromRandomDevice();

    engine::RefVector<Card> cards;
    int nextCardIndex = 0;
    int numberOfCards = 52;

  private:
    void ReportMissing(const std::string& fileName);

    SeedSource seedSource;
    bool complete = true;
};
