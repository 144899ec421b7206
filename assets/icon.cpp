#include "assets/icon.h"

#include "assets/art.h"

namespace art {
namespace {

constexpr int kSpades = 3, kHearts = 2;  // the suits' places in CardSet (C, D, H, S)

Paint felt(float size) {
    return Paint::vertical(hex(0x2A8250), 0, hex(0x0F3D22), size);
}

// Two aces fanned about the tile's centre: `height` is a card's height as a share of the
// tile, `spread` how far each card's centre sits from the tile's middle.
void fanAces(Image& tile, const CardSet& cards, float height, float spread) {
    const float s = static_cast<float>(tile.width);
    const Image& spade = cards.classic[kSpades][0];
    const Image& heart = cards.classic[kHearts][0];
    const float scale = s * height / static_cast<float>(spade.height);
    raster::blendTransformed(tile, spade, s * (0.5f - spread), s * 0.52f, -0.22f, scale);
    raster::blendTransformed(tile, heart, s * (0.5f + spread), s * 0.50f, 0.22f, scale);
}

// Two aces fanned on a rounded tile of the table's felt green. Small sizes are
// drawn at their own size, not scaled down from a large one, so edges stay crisp.
Image icon(const CardSet& cards, int size) {
    Image tile(size, size);
    const float s = static_cast<float>(size);
    fillRoundedRect(tile, 0, 0, s, s, s * 0.18f, felt(s));
    fanAces(tile, cards, 0.62f, 0.09f);
    return tile;
}

// The home screen's own shape: a phone cuts the picture to its circle or rounded square,
// so the felt fills every pixel and the aces stay inside the middle circle that every such
// shape keeps (kIconSafeZone of the side across). A card's far corner lies at most
// 0.616 of its height from its centre: 0.46 high and 0.07 apart, the fan reaches 0.35.
Image fullBleedIcon(const CardSet& cards, int size) {
    Image tile(size, size);
    const float s = static_cast<float>(size);
    fillRect(tile, 0, 0, s, s, felt(s));
    fanAces(tile, cards, 0.46f, 0.07f);
    return tile;
}

}  // namespace

void generateIcons(const CardSet& cards, const std::string& outDir) {
    for (int size : kIconSizes)
        save(outDir, "icons/icon-" + std::to_string(size) + ".png", icon(cards, size));
    for (int size : kMaskableIconSizes)
        save(outDir, "icons/maskable-" + std::to_string(size) + ".png", fullBleedIcon(cards, size));
    save(outDir, "icons/touch-icon-180.png", fullBleedIcon(cards, 180));
}

}  // namespace art
