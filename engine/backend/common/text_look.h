#pragma once
// The engine's text style as the raster library's text look, for the backends
// that draw their own text.
#include "engine/backend/backend.h"
#include "engine/backend/raster/text.h"

namespace engine {

inline raster::TextLook lookOf(const TextStyle& style) {
    const auto rgba = [](Color4B c) { return raster::Rgba{c.r, c.g, c.b, c.a}; };
    return {style.size, rgba(style.color), style.outlineWidth, rgba(style.outlineColor)};
}

}  // namespace engine
