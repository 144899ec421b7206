#pragma once
// A seeded game played by taps, as a person would play it: the taps at the
// centres of buttons and at the visible strip of cards, and the human's side
// decided from the table. The desktop and the browser tests both plan their
// clicks and taps with it headless, then make them in the real window or page.
#include <optional>
#include <string>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/ui/menu.h"
#include "table/hello_world.h"
#include "tools/human_driver.h"

namespace tap_plan {

using Tap = human_driver::Tap;

// A button's centre while it shows (the stock takes taps also while its
// picture is hidden under the cards: `whenHidden`).
inline std::optional<Tap> centreOf(const engine::Node* node, const std::string& what,
                                   bool whenHidden = false) {
    if (!node || (!node->isVisible() && !whenHidden)) return std::nullopt;
    const engine::Rect b = node->getBoundingBox();
    return Tap{{b.minX() + b.size.width / 2, b.minY() + b.size.height / 2}, what};
}

// A menu item's centre in scene coordinates.
inline Tap itemCentre(const engine::MenuItemImage* item, const std::string& what) {
    const engine::Size s = item->getContentSize();
    return Tap{item->convertToWorldSpace({s.width / 2, s.height / 2}), what};
}

inline const engine::MenuItemImage* firstItem(const engine::Node* holder) {
    for (const auto& child : holder->getChildren()) {
        if (auto* item = dynamic_cast<const engine::MenuItemImage*>(child.get())) return item;
        if (const engine::MenuItemImage* inner = firstItem(child.get())) return inner;
    }
    return nullptr;
}

// The human's side, decided from the table as the real window's or page's
// taps will find it: the shared human driver with its plain strategy.
using Human = human_driver::HumanDriver;

}  // namespace tap_plan
