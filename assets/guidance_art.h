#pragma once
// The pictures of the table's guidance and of the menu's own screens: the marks over hand
// cards (a drawn card, cards that fit, the hint), the keyboard focus frame, the plate under the
// prompt line and the paper panel of the rules and statistics screens.
#include <string>

#include "assets/art.h"

namespace art {

void generateGuidanceArt(const Fonts& fonts, const std::string& outDir);

}  // namespace art
