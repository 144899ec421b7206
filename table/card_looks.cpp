// The card options for every eye: the four-colour deck (clubs green, diamonds
// blue) in both designs, and large cards, a bigger hand row laid out so that
// eleven cards and a hand grown by lay-offs still fit.
#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/texture.h"
#include "table/hello_world.h"

namespace {

std::string frontFile(const Card& card, bool alternative, bool fourColour) {
    std::string name = fourColour ? "four/" : "";
    if (alternative) name += "res/";
    name.push_back(alternative ? static_cast<char>(std::tolower(card.suit[0])) : card.suit[0]);
    name += std::to_string(card.rank) + ".png";
    return name;
}

bool isSuitCard(const Card& card) {
    return card.suit.size() == 1 && std::string("CDHS").find(card.suit[0]) != std::string::npos &&
           card.rank >= 1 && card.rank <= 13;
}

}  // namespace

void HelloWorld::SetFourColourCards(bool on) {
    fourColourCards = on;
    engine::TextureCache& cache = engine::Engine::current()->textures();
    for (Card* card : deck.cards) {
        if (!isSuitCard(*card)) continue;
        engine::Texture* front = cache.addImage(frontFile(*card, false, on));
        engine::Texture* alternative = cache.addImage(frontFile(*card, true, on));
        if (!front || !alternative) {
            engine::log("Error while loading: '" + frontFile(*card, !front ? false : true, on) +
                        "'; the cards keep their colours");
            fourColourCards = false;
            return;
        }
        const engine::Texture* shown = card->getTexture();
        const bool faceUp =
            shown && (shown == card->frontTexture || shown == card->alternativeFrontTexture);
        card->frontTexture = front;
        card->alternativeFrontTexture = alternative;
        if (faceUp && !card->isFlipping) card->SetFrontCardTexture();
    }
}

void HelloWorld::SetLargeCards(bool on) {
    largeCards = on;
    ApplyCardScales();
    SortHandPlayer();
}

void HelloWorld::ApplyCardScales() {
    // Without large cards every card keeps the size its picture set it to
    // (SetAlternativeTexture): nothing to do once the large ones are undone.
    if (!largeCards && !cardsScaledLarge) return;
    cardsScaledLarge = largeCards;
    for (Card* card : deck.cards) {
        const float base = card->isAlternative ? layout::kAlternativeCardScale : 1.0f;
        const bool inHand = largeCards && player.playerHand.contains(card);
        card->setScale(inHand ? base * layout::kLargeCardScale : base);
    }
}

engine::Vec2 HelloWorld::LargeHumanSlot(int i) const {
    using namespace layout;
    const float w = static_cast<float>(constants.cardWidth) * kLargeCardScale;
    const float h = static_cast<float>(constants.cardHeight) * kLargeCardScale;
    const float first = kLargeRowLeft + w / 2, last = kLargeRowRight - w / 2;
    return {first + (last - first) * static_cast<float>(i) / 10, kLargeRowBottom + h / 2};
}
