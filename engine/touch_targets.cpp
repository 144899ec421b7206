#include "engine/touch_targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine::touch_targets {

namespace {

struct Entry {
    Node* node = nullptr;
    std::function<bool()> takesTouches;
    Node* caption = nullptr;
    std::function<Rect()> drawn;
    std::string name;
};

// Never destroyed: nodes may go after the statics do, at the program's end.
std::vector<Entry>& entries() {
    static auto* list = new std::vector<Entry>();
    return *list;
}

Entry* find(const Node* node) {
    for (Entry& e : entries())
        if (e.node == node) return &e;
    return nullptr;
}

const Node* rootOf(const Node* node) {
    while (node->getParent())
        node = node->getParent();
    return node;
}

Rect worldBox(const Node* node) {
    const Size& s = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace({0, 0});
    const Vec2 b = node->convertToWorldSpace({s.width, s.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect grown(const Rect& r) {
    const float w = std::max(r.size.width, kMinimumTouchSize);
    const float h = std::max(r.size.height, kMinimumTouchSize);
    const float cx = r.minX() + r.size.width / 2, cy = r.minY() + r.size.height / 2;
    return {cx - w / 2, cy - h / 2, w, h};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

Rect drawnOf(const Entry& e) {
    Rect r = e.drawn ? e.drawn() : worldBox(e.node);
    if (e.caption && e.caption->isVisibleOnScreen()) r = unite(r, worldBox(e.caption));
    return r;
}

bool activeEntry(const Entry& e) {
    return e.node->isVisibleOnScreen() && (!e.takesTouches || e.takesTouches());
}

// `area` (grown from `mine`) stops short of `other`'s grown area at the middle
// of the gap between the two drawn rectangles, on the side where they are
// apart the most (a gap below 0 where they overlap).
void giveWay(Rect& area, const Rect& mine, const Rect& other) {
    if (!overlap(area, grown(other))) return;
    const float right = other.minX() - mine.maxX(), left = mine.minX() - other.maxX();
    const float above = other.minY() - mine.maxY(), below = mine.minY() - other.maxY();
    // Side by side (a menu's items) or drawn over each other, the line runs
    // where they meet or through the middle of what both draw; there the one
    // drawn on top takes the touch, as what a control draws is its own.
    const float gap = std::max({right, left, above, below});
    float x0 = area.minX(), x1 = area.maxX(), y0 = area.minY(), y1 = area.maxY();
    if (gap == right)
        x1 = std::min(x1, mine.maxX() + right / 2);
    else if (gap == left)
        x0 = std::max(x0, mine.minX() - left / 2);
    else if (gap == above)
        y1 = std::min(y1, mine.maxY() + above / 2);
    else
        y0 = std::max(y0, mine.minY() - below / 2);
    area = {x0, y0, x1 - x0, y1 - y0};
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
    return buffer;
}

std::string box(const Affine& toFrame, const Rect& r) {
    const Vec2 a = toFrame.apply({r.minX(), r.maxY()}), b = toFrame.apply({r.maxX(), r.minY()});
    return "\"x\": " + number(std::min(a.x, b.x)) + ", \"y\": " + number(std::min(a.y, b.y)) +
           ", \"w\": " + number(std::fabs(b.x - a.x)) + ", \"h\": " + number(std::fabs(b.y - a.y));
}

void listLabels(Node* node, const Affine& toFrame, float scale, std::string& out) {
    if (!node->isVisible()) return;
    if (const auto* label = dynamic_cast<const Label*>(node);
        label && !label->getString().empty() && label->getOpacity() > 0) {
        const float em = static_cast<float>(label->getFontSize()) *
                         std::fabs(label->nodeToWorldTransform().sy) * scale;
        if (out.back() != '[') out += ", ";
        out += "{\"text\": " + quoted(label->getString()) + ", \"size\": " + number(em) + ", " +
               box(toFrame, worldBox(label)) + "}";
    }
    for (const RefPtr<Node>& child : node->childrenInDrawOrder())
        listLabels(child.get(), toFrame, scale, out);
}

}  // namespace

void add(Node* node, std::function<bool()> takesTouches) {
    if (!node) return;
    if (Entry* e = find(node)) {
        e->takesTouches = std::move(takesTouches);
        return;
    }
    node->markTouchTarget();
    entries().push_back({node, std::move(takesTouches), nullptr, {}, {}});
}

void forget(const Node* node) {
    std::erase_if(entries(), [node](const Entry& e) { return e.node == node; });
    // A caption that goes takes its part of the area with it.
    for (Entry& e : entries())
        if (e.caption == node) e.caption = nullptr;
}

bool listed(const Node* node) {
    return find(node) != nullptr;
}

void setCaption(const Node* node, Node* caption) {
    if (Entry* e = find(node)) {
        e->caption = caption;
        if (caption) caption->markTouchTarget();
    }
}

void setDrawnArea(const Node* node, std::function<Rect()> drawn) {
    if (Entry* e = find(node)) e->drawn = std::move(drawn);
}

void setName(const Node* node, std::string name) {
    if (Entry* e = find(node)) e->name = std::move(name);
}

bool active(const Node* node) {
    const Entry* e = find(node);
    return e && activeEntry(*e);
}

Rect drawnRect(const Node* node) {
    const Entry* e = find(node);
    return e ? drawnOf(*e) : worldBox(node);
}

Rect touchRect(const Node* node) {
    const Entry* e = find(node);
    if (!e) return worldBox(node);
    if (!activeEntry(*e)) return {};
    const Rect mine = drawnOf(*e);
    Rect area = grown(mine);
    const Node* root = rootOf(node);
    for (const Entry& other : entries()) {
        if (other.node == node || !activeEntry(other) || rootOf(other.node) != root) continue;
        giveWay(area, mine, drawnOf(other));
    }
    return area;
}

bool hits(const Node* node, const Vec2& point) {
    const Entry* e = find(node);
    if (!e) return worldBox(node).containsPoint(point);
    if (!activeEntry(*e)) return false;
    // What is drawn is the control's own, whatever its neighbours' areas say.
    const Rect mine = drawnOf(*e);
    if (mine.containsPoint(point)) return true;
    // The touch area is the drawn one grown, then cut back by the neighbours':
    // a tap clear of the grown one (by more than rounding can move an edge)
    // misses without the neighbours being asked. Every tap asks each control.
    const Rect g = grown(mine);
    const float slack = 1 + 1e-4f * (std::fabs(g.minX()) + std::fabs(g.maxX()) +
                                     std::fabs(g.minY()) + std::fabs(g.maxY()));
    if (point.x < g.minX() - slack || point.x > g.maxX() + slack || point.y < g.minY() - slack ||
        point.y > g.maxY() + slack)
        return false;
    return touchRect(node).containsPoint(point);
}

std::vector<const Node*> activeIn(const Node* root) {
    std::vector<const Node*> out;
    for (const Entry& e : entries())
        if (activeEntry(e) && rootOf(e.node) == root) out.push_back(e.node);
    return out;
}

std::string report(Director& director) {
    const View& view = director.getView();
    const Affine toFrame = view.designToFrame();
    std::string out = "{\"scale\": " + number(std::fabs(toFrame.sx)) + ", \"targets\": [";
    Scene* scene = director.getRunningScene();
    bool first = true;
    if (scene) {
        for (const Node* node : activeIn(scene)) {
            const Entry* e = find(node);
            if (!first) out += ", ";
            first = false;
            out += "{\"name\": " + quoted(e->name) + ", " + box(toFrame, touchRect(node)) + "}";
        }
    }
    out += "], \"labels\": [";
    if (scene) listLabels(scene, toFrame, std::fabs(toFrame.sx), out);
    return out + "]}";
}

}  // namespace engine::touch_targets
