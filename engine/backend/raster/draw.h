#pragma once

#include <vector>

#include "engine/backend/raster/image.h"

// Anti-aliased drawing on straight-alpha RGBA images. Coordinates are in pixels with (0, 0) at
// the top-left corner of the top-left pixel, so pixel (x, y) has its centre at (x + 0.5, y + 0.5).
// Every fill composites "over" what is already there and clips to the image.
namespace raster {

struct PointF {
    float x = 0, y = 0;
};

// A 2D affine map: x' = a*x + c*y + e, y' = b*x + d*y + f.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Transform translate(float dx, float dy) { return {1, 0, 0, 1, dx, dy}; }
    static Transform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise on screen, since y points down.
    static Transform rotate(float radians);
    PointF apply(PointF p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // (l * r) applies r first, then l.
    friend Transform operator*(const Transform& l, const Transform& r);
};

// A solid colour or a vertical gradient from `top` at y0 to `bottom` at y1 (image coordinates,
// clamped beyond them).
struct Paint {
    Rgba top, bottom;
    float y0 = 0, y1 = 0;

    // Implicit on purpose: a plain colour is by far the common paint.
    Paint(Rgba c) : top(c), bottom(c) {}
    static Paint vertical(Rgba topColor, float topY, Rgba bottomColor, float bottomY);
    Rgba at(float y) const;
};

enum class FillRule { NonZero, EvenOdd };

// Contours made of lines and Bezier curves, always treated as closed when filled. Curves are
// kept exact and only flattened when drawn, so a shape designed in a unit box and then scaled
// up stays smooth.
class Path {
  public:
    Path& moveTo(float x, float y);
    Path& lineTo(float x, float y);
    Path& quadTo(float cx, float cy, float x, float y);
    Path& cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    Path& close();
    // Appends every contour of `other` mapped through `t`.
    Path& add(const Path& other, const Transform& t = {});
    Path transformed(const Transform& t) const;
    bool empty() const { return segments_.empty(); }

    // Polylines within about a tenth of a pixel of the curves; `closed` tells which contours
    // were closed with close().
    std::vector<std::vector<PointF>> flatten(std::vector<bool>* closed = nullptr) const;

  private:
    enum class Kind { Move, Line, Quad, Cubic, Close };
    struct Segment {
        Kind kind;
        PointF p[3];
    };
    std::vector<Segment> segments_;
};

// Composites src over dst with src's top-left corner at (x, y).
void blend(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);
// Composites src with its centre at (cx, cy), rotated clockwise and scaled, bilinear filtered.
void blendTransformed(Image& dst, const Image& src, float cx, float cy, float radians,
                      float scale = 1.0f, float opacity = 1.0f);

void fillRect(Image& img, float x, float y, float w, float h, const Paint& paint);
void fillRoundedRect(Image& img, float x, float y, float w, float h, float radius,
                     const Paint& paint);
// The line is centred on the rectangle's edge.
void strokeRoundedRect(Image& img, float x, float y, float w, float h, float radius,
                       float lineWidth, const Paint& paint);
void fillEllipse(Image& img, float cx, float cy, float rx, float ry, const Paint& paint);
void strokeEllipse(Image& img, float cx, float cy, float rx, float ry, float lineWidth,
                   const Paint& paint);
// Round caps.
void drawLine(Image& img, PointF a, PointF b, float width, const Paint& paint);
// Round joins and caps.
void strokePolyline(Image& img, const std::vector<PointF>& points, bool closed, float width,
                    const Paint& paint);
void fillPath(Image& img, const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
void strokePath(Image& img, const Path& path, float width, const Paint& paint);

// Multiplies img's alpha by mask's alpha, both aligned at the top-left; outside the mask
// img becomes transparent.
void applyMask(Image& img, const Image& mask);
// Three box passes of the given radius, close to a Gaussian; transparent beyond the edges.
void blur(Image& img, int radius);
// Area-averaged resampling, meant for making pictures smaller.
Image resized(const Image& src, int width, int height);

}  // namespace raster
