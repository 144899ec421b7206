#pragma once
// What the core hands a backend to draw: texture ids, textured quads and the
// style of a text. Nodes the game holds keep them (a label its text style), so
// they live here rather than in the backend interface, which only the core and
// the backends see.
#include <cstdint>
#include <string>

#include "engine/geometry.h"

namespace engine {

// 0 is "no texture". A backend never hands out one id twice, not even after
// the texture is destroyed.
using TextureId = uint32_t;

struct TextStyle {
    std::string fontPath;  // a TrueType file, already resolved against the resource folder
    int size = 12;
    Color4B color{255, 255, 255, 255};
    Color4B outlineColor{0, 0, 0, 255};
    int outlineWidth = 0;
};

// One textured rectangle. `source` is in texels of the texture (top-left origin);
// `dest` in frame pixels. The flips mirror the source inside `dest`; `tint`
// multiplies every texel (its alpha is the opacity).
struct Quad {
    TextureId texture = 0;
    Rect source;
    Rect dest;
    bool flipX = false, flipY = false;
    Color4B tint;
    bool smooth = false;  // linear filtering instead of nearest

    // Texture ids are never reused, so two equal lists of quads draw the same pixels.
    friend bool operator==(const Quad& a, const Quad& b) {
        return a.texture == b.texture && a.source == b.source && a.dest == b.dest &&
               a.flipX == b.flipX && a.flipY == b.flipY && a.tint == b.tint && a.smooth == b.smooth;
    }
};

}  // namespace engine
