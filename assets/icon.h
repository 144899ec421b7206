#pragma once
#include <string>

#include "assets/cards.h"

namespace art {

// The game's icon (the desktop's menu entry, the browser's home screen) at every
// size listed in kIconSizes, as icons/icon-<size>.png under `outDir`.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 192, 256, 512};
void generateIcons(const CardSet& cards, const std::string& outDir);

}  // namespace art
