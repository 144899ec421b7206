#pragma once
// Plain value types of the 2D engine. Engine coordinates have their origin at the
// bottom left of the design area, y growing upwards.
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    friend constexpr bool operator==(Size a, Size b) {
        return a.width == b.width && a.height == b.height;
    }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    // Edges count as inside, as a finger on a card's border still touches it.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.origin == b.origin && a.size == b.size;
    }
};

// Strips along the frame's edges, in frame pixels: where a phone's notch or
// rounded corners hide part of the screen.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    friend constexpr bool operator==(const Insets& a, const Insets& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// What a scene is told of the screen, in design coordinates: the visible area
// (everything the frame shows; a background fills it) and the safe part of it
// (clear of notches and rounded corners; what is tapped at an edge stands in it).
struct ScreenArea {
    Rect visible{0, 0, 1136, 640};
    Rect safe{0, 0, 1136, 640};
    friend constexpr bool operator==(const ScreenArea& a, const ScreenArea& b) {
        return a.visible == b.visible && a.safe == b.safe;
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    friend constexpr bool operator==(Color3B x, Color3B y) {
        return x.r == y.r && x.g == y.g && x.b == y.b;
    }
    static constexpr Color3B white() { return {255, 255, 255}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend constexpr bool operator==(Color4B x, Color4B y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

// The engine only scales and translates (nothing in the game rotates), so a
// transform is four numbers: x' = sx * x + tx, y' = sy * y + ty.
struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    constexpr Vec2 apply(Vec2 p) const { return {sx * p.x + tx, sy * p.y + ty}; }
    // (this * o)(p) = this(o(p))
    constexpr Affine operator*(const Affine& o) const {
        return {sx * o.sx, sy * o.sy, sx * o.tx + tx, sy * o.ty + ty};
    }
    constexpr Affine inverse() const {
        const float ix = sx != 0 ? 1 / sx : 0, iy = sy != 0 ? 1 / sy : 0;
        return {ix, iy, -tx * ix, -ty * iy};
    }
};

}  // namespace engine
