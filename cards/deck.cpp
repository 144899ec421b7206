#include "cards/deck.h"

#include <cstdint>
#include <random>

#include "engine/engine.h"

namespace {

const char* const kSuits[] = {"C", "D", "H", "S"};

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

}  // namespace

Deck::Deck() : seedSource(&Deck::SeedFromRandomDevice) {
    engine::Engine* e = engine::Engine::current();
    // "jokers" is only ever read: a fresh installation plays with 52 cards.
    const bool jokers = e && e->store().getBoolForKey("jokers", false);
    numberOfCards = jokers ? 54 : 52;
    cards.reserve(static_cast<std::size_t>(numberOfCards));
    for (int i = 0; i < numberOfCards; ++i) {
        const int rank = i < 52 ? i % 13 + 1 : i;
        const std::string suit = i < 52 ? kSuits[i / 13] : "J";
        const std::string normal = i < 52 ? suit + std::to_string(rank) + ".png" : "JokerBlack.png";
        const std::string alternative = "res/" + lower(suit) + std::to_string(rank) + ".png";
        engine::RefPtr<Card> card = Card::create(normal);
        if (!card) {
            ReportMissing(normal);
            continue;
        }
        card->InitCardValues(rank, suit);
        if (!card->SetAlternativeTexture(alternative)) ReportMissing(alternative);
        cards.pushBack(card.get());
    }
}

Deck::~Deck() {
    cards.clear();
}

void Deck::ReportMissing(const std::string& fileName) {
    if (!complete) return;  // one line is enough to say what to fix
    complete = false;
    engine::Engine* e = engine::Engine::current();
    const std::string folder = e ? e->resourceRoot() : std::string("(no engine)");
    const std::string why = e ? e->textures().lastError() : std::string();
    engine::log("deck: card picture '" + fileName + "' could not be loaded from folder '" + folder +
                "'" + (why.empty() ? "" : " (" + why + ")"));
}

uint32_t Deck::SeedFromRandomDevice() {
    std::random_device device("/dev/urandom");
    return static_cast<uint32_t>(device());
}

namespace {

// A position below `count`, evenly. Not std::uniform_int_distribution: its
// algorithm is each standard library's own, and one seed must deal the same
// game on the desktop (libstdc++) as in the browser (libc++).
std::size_t DrawBelow(std::mt19937& generator, uint32_t count) {
    const uint32_t limit = UINT32_MAX - UINT32_MAX % count;  // the uneven top is drawn again
    uint32_t x = 0;
    do {
        x = static_cast<uint32_t>(generator());
    } while (x >= limit);
    return x % count;
}

}  // namespace

void Deck::Shuffle() {
    std::mt19937 generator(seedSource ? seedSource() : SeedFromRandomDevice());
    const auto size = static_cast<uint32_t>(cards.size());
    if (size == 0) return;
    // Exactly 48 exchanges, whatever the deck's size: positions 48 and above
    // move only when a draw picks them.
    for (uint32_t i = 0; i < 48 && i < size; ++i)
        cards.swap(i, DrawBelow(generator, size));
}

void Deck::Reset() {
    for (Card* card : cards) {
        card->Reset();
        card->SetActive(true);
    }
    nextCardIndex = 0;
    Shuffle();
}

void Deck::ResetCardsPosition(const engine::Vec2& point) {
    for (Card* card : cards)
        card->setPosition(point);
}

Card* Deck::GetCard() {
    if (nextCardIndex < 0 || nextCardIndex >= static_cast<int>(cards.size())) return nullptr;
    return cards[static_cast<std::size_t>(nextCardIndex++)];
}

void Deck::GetCardBackTexture(engine::Texture* back, engine::Texture* alternativeBack) {
    for (Card* card : cards) {
        card->backTexture = back;
        card->alternativeBackTexture = alternativeBack;
        card->SetBackCardTexture();
    }
}

void Deck::SetAlternativeCards(bool on) {
    for (Card* card : cards)
        card->SetAlternativeCard(on);
}
