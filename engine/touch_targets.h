#pragma once
// The places a finger can tap: every control (buttons, check boxes, sliders,
// radio buttons, menu items) and the pictures a scene uses as buttons are
// listed here with their touch area.
//
// A finger is wider than most of what is drawn: a control's touch area is
// what it draws (with its caption, when a tap on the caption works it too),
// grown round its centre to at least kMinimumTouchSize each way. Where the
// grown areas of two controls on the screen would overlap, both stop at the
// middle of the gap between what they draw, so that a tap goes to the
// nearer one; what a control draws is always its own.
//
// Only nodes that are on the screen (visible up to their scene) and take
// touches count, each against the others of its own scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Director;
class Node;

// 80 design points: 44 CSS pixels where the design area is drawn at 0.55 of
// its size, as on a 640 x 360 phone; 49 on an 844 x 390 one.
inline constexpr float kMinimumTouchSize = 80;

namespace touch_targets {

// Lists `node` as a place to tap; `takesTouches` says whether it does now
// (enabled), beyond being on the screen. The node leaves the list when it is
// destroyed, or by forget.
void add(Node* node, std::function<bool()> takesTouches = {});
void forget(const Node* node);
bool listed(const Node* node);
// A node whose box belongs to the touch area too (a check box's caption).
void setCaption(const Node* node, Node* caption);
// What the area is drawn from, in design coordinates, when not the node's box
// (a slider's bar with room for the thumb at both ends).
void setDrawnArea(const Node* node, std::function<Rect()> drawn);
// A name for the reports (by default the node's picture's or none).
void setName(const Node* node, std::string name);

// On the screen and taking touches now.
bool active(const Node* node);
// What the node draws of itself and its caption, in design coordinates.
Rect drawnRect(const Node* node);
// Its touch area now, in design coordinates (empty when not active).
Rect touchRect(const Node* node);
// Whether a point (design coordinates) is in the node's touch area.
bool hits(const Node* node, const Vec2& point);

// The active targets of a scene (the tree under `root`).
std::vector<const Node*> activeIn(const Node* root);

// What a test measures on the running scene, as one line of JSON in frame
// pixels (origin top left): {"scale": frame pixels per design point,
// "targets": [{"name", "x", "y", "w", "h"} touch areas],
// "labels": [{"text", "size" (the font's em in frame pixels), "x", "y", "w", "h"}]}
// of every label on the screen.
std::string report(Director& director);

}  // namespace touch_targets
}  // namespace engine
