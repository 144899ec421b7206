#pragma once
// The look the menu's paper screens (the rules and the statistics) share: the
// table's font, dark ink on the paper, and felt green for headings.
#include "engine/geometry.h"
#include "table/layout_names.h"

namespace paper_look {
inline constexpr const char* kFont = layout::kFont;
inline constexpr engine::Color4B kInk{35, 32, 26, 255};
inline constexpr engine::Color4B kFelt{15, 81, 50, 255};
}  // namespace paper_look
