#pragma once

// Shared helpers for the asset generator: colours, text placement, suit shapes and saving.

#include <cstdint>
#include <string>

#include "engine/backend/raster/draw.h"
#include "engine/backend/raster/font.h"
#include "engine/backend/raster/image.h"

namespace art {

using raster::Image;
using raster::Paint;
using raster::Path;
using raster::PointF;
using raster::Rgba;
using raster::Transform;

constexpr float kPi = 3.14159265358979f;

struct Fonts {
    raster::Font regular;  // Liberation Sans (Arial metrics)
    raster::Font bold;     // captions; the regular face when the bold one is missing
    raster::Font serif;    // the parlour card design's indices; falls back to bold
};

// 0xRRGGBB.
constexpr Rgba hex(uint32_t rgb, uint8_t alpha = 255) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
            static_cast<uint8_t>(rgb), alpha};
}
Rgba mix(Rgba a, Rgba b, float t);
// Multiplies the colour channels, leaving alpha.
Rgba shade(Rgba c, float factor);
Rgba withAlpha(Rgba c, uint8_t alpha);

// Deterministic across runs and machines, unlike the standard distributions.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    float uniform();                  // [0, 1)
    float range(float lo, float hi);  // [lo, hi)

  private:
    uint64_t state_;
};

struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open; empty when nothing is inked
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};
Bounds inkBounds(const Image& img);
Image crop(const Image& img, int x, int y, int w, int h);
Image trimmed(const Image& img);
// Keeps alpha and replaces the colour with a vertical gradient over the image's own height.
void recolour(Image& img, Rgba top, Rgba bottom);

enum class Align { Left, Center, Right };

// Draws a line of text with its capital height centred on `cy`, so labels of one size line up
// whatever letters they hold. `x` is the left edge, the centre or the right edge of the line.
void drawText(Image& dst, const raster::Font& font, const std::string& text, int pixelSize, float x,
              float cy, Rgba color, Align align = Align::Center, int outline = 0,
              Rgba outlineColor = {0, 0, 0, 255});
// Caption with a soft drop shadow beneath, for light text on coloured buttons and panels.
void drawCaption(Image& dst, const raster::Font& font, const std::string& text, int pixelSize,
                 float cx, float cy, Rgba color, Rgba shadow, float shadowOffset = 2.0f);

enum class Suit { Clubs, Diamonds, Hearts, Spades };
bool isRed(Suit s);
// The suit symbol, one unit tall, centred on the origin; all parts wound the same way so the
// non-zero rule joins them.
Path suitPath(Suit s);
// Draws the symbol `height` pixels tall centred on (cx, cy), turned by `radians`.
void drawSuit(Image& img, Suit s, float cx, float cy, float height, const Paint& paint,
              float radians = 0.0f);

// A blurred copy of `shape`'s silhouette in `color`, offset by (dx, dy), composited under
// nothing: draw it first, then the shape.
void drawShadow(Image& dst, const Image& shape, int dx, int dy, int radius, Rgba color);

// Writes a PNG (or JPEG for .jpg names) below `dir`, creating folders; exits on failure,
// since a build with a missing asset is worse than a failed one.
// A JPEG is written at `jpegQuality`; any other name is a PNG.
void save(const std::string& dir, const std::string& name, const Image& img, int jpegQuality = 90);

}  // namespace art
