/*
 * Supplies the drawing blocks for the generated pictures: colour arithmetic, a repeatable random
 * sequence, ink measuring, text, suit outlines, shadows and file output. Most steps work on whole
 * images in memory. Text is rendered by the font, placed by its measured capitals and blended in,
 * while shadows are built and blurred on a layer of their own so that the picture beneath stays
 * sharp. Suits are unit-sized outlines, scaled and turned only when drawn. Capital measurements
 * are cached between calls; the random state lives in each generator.
 */
#include "assets/art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

namespace art {

Rgba mix(Rgba a, Rgba b, float t) {
    auto m = [t](uint8_t x, uint8_t y) {
        // Expects t within 0 to 1, since the result is not clamped before it is narrowed to a
        // byte. Mixing 0 and 255 at 0.45 gives 114.75, stored as 115.
        return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba shade(Rgba c, float factor) {
    auto s = [factor](uint8_t v) {
        // A factor above 1 can pass the byte range, so the clamp comes before the cast: 200 at 1.5
        // gives 300, stored as 255 instead of wrapping to 44.
        return static_cast<uint8_t>(std::clamp(std::lround(v * factor), 0L, 255L));
    };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

Rgba withAlpha(Rgba c, uint8_t alpha) {
    return {c.r, c.g, c.b, alpha};
}

uint64_t Rng::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform() {
    // Keeps the top 24 bits, as many as a float holds exactly. The largest result is (2^24 - 1) /
    // 2^24, so rounding can never produce 1.
    return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
}

float Rng::range(float lo, float hi) {
    return lo + (hi - lo) * uniform();
}

Bounds inkBounds(const Image& img) {
    // Starts inside out, so the first inked pixel sets all four edges.
    Bounds b{img.width, img.height, 0, 0};
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Nearly transparent pixels, with alpha below 8, do not count as ink.
            if (img.get(x, y).a < 8) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x + 1);
            b.y1 = std::max(b.y1, y + 1);
        }
    }
    // Without ink the box is still inside out; return zeros so that width and height are 0, not
    // negative.
    if (b.x1 <= b.x0) return {};
    return b;
}

Image crop(const Image& img, int x, int y, int w, int h) {
    Image out(w, h);
    // The rectangle may reach past the source; pixels out there are skipped, not read.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < img.width && y + j < img.height)
                out.set(i, j, img.get(x + i, y + j));
    return out;
}

Image trimmed(const Image& img) {
    const Bounds b = inkBounds(img);
    return crop(img, b.x0, b.y0, b.width(), b.height());
}

void recolour(Image& img, Rgba top, Rgba bottom) {
    const Bounds b = inkBounds(img);
    for (int y = 0; y < img.height; ++y) {
        // Measured over the inked rows: with ink on rows 10 to 20, row 15 gets 5 / 10 = 0.5. Rows
        // outside are clamped to the end colours, and a single inked row avoids a division by
        // zero.
        const float t =
            b.height() > 1 ? std::clamp(float(y - b.y0) / (b.height() - 1), 0.0f, 1.0f) : 0.0f;
        const Rgba c = mix(top, bottom, t);
        for (int x = 0; x < img.width; ++x) {
            const Rgba p = img.get(x, y);
            // The gradient's alpha scales the pixel's own, so coverage is unchanged only when both
            // end colours are opaque.
            img.set(x, y, {c.r, c.g, c.b, static_cast<uint8_t>(p.a * c.a / 255)});
        }
    }
}

namespace {

struct CapMetrics {
    int top = 0, baseline = 0;  // rows within a rendered line box
};

// Where capitals sit inside the line box for one face and size, found by drawing an "H".
CapMetrics capMetrics(const raster::Font& font, int pixelSize, int outline) {
    // Keyed by the font's address, so a font must stay alive and in place for as long as its
    // entries are used.
    static std::map<std::pair<const raster::Font*, int>, CapMetrics> cache;
    // Size and outline share one number, which stays unique while the outline is 0 to 63: size 20
    // with outline 2 gives 1282.
    const auto key = std::make_pair(&font, pixelSize * 64 + outline);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const Image h = font.render("H", pixelSize, {0, 0, 0, 255}, outline, {0, 0, 0, 0});
    Bounds b = inkBounds(h);
    const CapMetrics m{b.y0, b.y1};
    cache.emplace(key, m);
    return m;
}

}  // namespace

void drawText(Image& dst, const raster::Font& font, const std::string& text, int pixelSize, float x,
              float cy, Rgba color, Align align, int outline, Rgba outlineColor) {
    const Image img = font.render(text, pixelSize, color, outline, outlineColor);
    if (img.empty()) return;
    const CapMetrics m = capMetrics(font, pixelSize, outline);
    float left = x;
    if (align == Align::Center) left = x - img.width / 2.0f;
    if (align == Align::Right) left = x - img.width;
    // Centres the capitals, not the line box. With capitals on rows 5 to 25 and cy at 100, the box
    // starts at 85 and the capitals span 90 to 110.
    const float top = cy - (m.top + m.baseline) / 2.0f;
    raster::blend(dst, img, static_cast<int>(std::lround(left)),
                  static_cast<int>(std::lround(top)));
}

void drawCaption(Image& dst, const raster::Font& font, const std::string& text, int pixelSize,
                 float cx, float cy, Rgba color, Rgba shadow, float shadowOffset) {
    Image layer(dst.width, dst.height);
    drawText(layer, font, text, pixelSize, cx, cy + shadowOffset, shadow);
    raster::blur(layer, 1);
    raster::blend(dst, layer, 0, 0);
    drawText(dst, font, text, pixelSize, cx, cy, color);
}

bool isRed(Suit s) {
    return s == Suit::Diamonds || s == Suit::Hearts;
}

namespace {

// Left half of a heart from its bottom tip to the dip between the lobes; the right half is
// its mirror image.
void heartContour(Path& p) {
    // With y growing downwards this runs clockwise on screen, as do the other contours here; one
    // wound the other way would cut a hole where it overlaps its neighbours.
    p.moveTo(0.0f, 0.5f);
    p.cubicTo(-0.10f, 0.36f, -0.5f, 0.12f, -0.5f, -0.17f);
    p.cubicTo(-0.5f, -0.37f, -0.36f, -0.5f, -0.24f, -0.5f);
    p.cubicTo(-0.11f, -0.5f, -0.03f, -0.42f, 0.0f, -0.31f);
    p.cubicTo(0.03f, -0.42f, 0.11f, -0.5f, 0.24f, -0.5f);
    p.cubicTo(0.36f, -0.5f, 0.5f, -0.37f, 0.5f, -0.17f);
    p.cubicTo(0.5f, 0.12f, 0.10f, 0.36f, 0.0f, 0.5f);
    p.close();
}

// The flared foot shared by spades and clubs.
void stemContour(Path& p, float top) {
    p.moveTo(0.035f, top);
    p.quadTo(0.05f, 0.38f, 0.22f, 0.5f);
    p.lineTo(-0.22f, 0.5f);
    p.quadTo(-0.05f, 0.38f, -0.035f, top);
    p.close();
}

void circleContour(Path& p, float cx, float cy, float r) {
    // The usual control-point distance for approximating a quarter circle with one cubic curve.
    const float k = 0.5523f * r;
    p.moveTo(cx + r, cy);
    p.cubicTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    p.cubicTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    p.cubicTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    p.cubicTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    p.close();
}

}  // namespace

Path suitPath(Suit s) {
    Path p;
    switch (s) {
        case Suit::Hearts:
            heartContour(p);
            break;
        case Suit::Diamonds:
            p.moveTo(0.0f, -0.5f);
            p.quadTo(0.16f, -0.2f, 0.38f, 0.0f);
            p.quadTo(0.16f, 0.2f, 0.0f, 0.5f);
            p.quadTo(-0.16f, 0.2f, -0.38f, 0.0f);
            p.quadTo(-0.16f, -0.2f, 0.0f, -0.5f);
            p.close();
            break;
        case Suit::Spades: {
            // A heart turned upside down (a half turn keeps its winding), squat, over a stem.
            Path body;
            heartContour(body);
            // The body now spans y from -0.5 to 0.3, with the heart's dip at 0.8 * 0.31 - 0.1 =
            // 0.148. The stem starts at 0.1, above that dip, so the two overlap without a gap.
            p.add(body, Transform::translate(0.0f, -0.1f) * Transform::scale(-0.96f, -0.8f));
            stemContour(p, 0.1f);
            break;
        }
        case Suit::Clubs:
            circleContour(p, 0.0f, -0.265f, 0.235f);
            circleContour(p, -0.255f, 0.085f, 0.235f);
            circleContour(p, 0.255f, 0.085f, 0.235f);
            // Fills the small gap that the three circles leave between them.
            p.moveTo(0.0f, -0.2f).lineTo(0.2f, 0.12f).lineTo(-0.2f, 0.12f).close();
            stemContour(p, 0.05f);
            break;
    }
    return p;
}

void drawSuit(Image& img, Suit s, float cx, float cy, float height, const Paint& paint,
              float radians) {
    // Read from right to left: scale the unit symbol, turn it about its own centre, then move it
    // into place.
    const Transform t = Transform::translate(cx, cy) * Transform::rotate(radians) *
                        Transform::scale(height, height);
    raster::fillPath(img, suitPath(s).transformed(t), paint);
}

void drawShadow(Image& dst, const Image& shape, int dx, int dy, int radius, Rgba color) {
    Image shadow(dst.width, dst.height);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const int tx = x + dx, ty = y + dy;
            // Parts shifted off the destination are dropped before the blur.
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            const uint8_t a = shape.get(x, y).a;
            if (a)
                shadow.set(tx, ty,
                           {color.r, color.g, color.b, static_cast<uint8_t>(a * color.a / 255)});
        }
    }
    raster::blur(shadow, radius);
    raster::blend(dst, shadow, 0, 0);
}

void save(const std::string& dir, const std::string& name, const Image& img, int jpegQuality) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    std::error_code ec;
    // The error code keeps a failure here from throwing; a folder that could not be made shows up
    // as a failed write below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    // The match is exact and case-sensitive, so "a.JPG" would be written as a PNG.
    const bool jpeg = path.extension() == ".jpg";
    const bool ok = jpeg ? raster::saveJpeg(path.string(), img, jpegQuality, &error)
                         : raster::savePng(path.string(), img, &error);
    if (!ok) {
        std::fprintf(stderr, "velantra-assets: %s\n", error.c_str());
        std::exit(1);
    }
}

}  // namespace art
