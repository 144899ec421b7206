#include "assets/icon.h"

#include "assets/art.h"

namespace art {
namespace {

constexpr int kSpades = 3, kHearts = 2;  // the suits' places in CardSet (C, D, H, S)

// Two aces fanned on a rounded tile of the table's felt green. Small sizes are
// drawn at their own size, not scaled down from a large one, so edges stay crisp.
Image icon(const CardSet& cards, int size) {
    Image tile(size, size);
    const float s = static_cast<float>(size);
    fillRoundedRect(tile, 0, 0, s, s, s * 0.18f,
                    Paint::vertical(hex(0x2A8250), 0, hex(0x0F3D22), s));
    const Image& spade = cards.classic[kSpades][0];
    const Image& heart = cards.classic[kHearts][0];
    const float scale = s * 0.62f / static_cast<float>(spade.height);
    raster::blendTransformed(tile, spade, s * 0.41f, s * 0.52f, -0.22f, scale);
    raster::blendTransformed(tile, heart, s * 0.59f, s * 0.50f, 0.22f, scale);
    return tile;
}

}  // namespace

void generateIcons(const CardSet& cards, const std::string& outDir) {
    for (int size : kIconSizes)
        save(outDir, "icons/icon-" + std::to_string(size) + ".png", icon(cards, size));
}

}  // namespace art
