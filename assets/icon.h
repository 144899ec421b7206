#pragma once
#include <string>

#include "assets/cards.h"

namespace art {

// The game's icon (the desktop's menu entry, the browser's home screen) at every
// size listed in kIconSizes, as icons/icon-<size>.png under `outDir`; for a phone's
// home screen, which cuts the picture to a shape of its own, the same aces on felt to
// every edge at kMaskableIconSizes (icons/maskable-<size>.png) and at the 180 pixels an
// iPhone asks for (icons/touch-icon-180.png).
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 192, 256, 512};
inline constexpr int kMaskableIconSizes[] = {192, 512};
// The share of the side across the circle, centred, in which a full-bleed icon's picture lies.
inline constexpr float kIconSafeZone = 0.8f;
void generateIcons(const CardSet& cards, const std::string& outDir);

}  // namespace art
