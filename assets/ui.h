#pragma once

#include <string>

#include "assets/art.h"
#include "assets/cards.h"

namespace art {

// The table, the menu, buttons, icons and panels.
void generateUi(const Fonts& fonts, const CardSet& cards, const std::string& outDir);

}  // namespace art
