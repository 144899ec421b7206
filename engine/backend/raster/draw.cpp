/*
 * Software drawing into RGBA byte images with straight (not premultiplied) alpha: shapes, strokes,
 * paths, image blits, masks, blur and resizing. A shape is reduced to a clipped pixel box plus a
 * function or table that says how much of each pixel it covers, and that coverage scales the
 * paint's alpha in a source-over step. Curved paths are first flattened to point lists, which are
 * then either scan-converted for filling or handed to the polyline stroker. Filters that average
 * several pixels weight colour by alpha while summing and divide it out again at the end, so
 * transparent pixels lend no colour. Nothing is kept between calls, so the order of drawing calls
 * is simply the stacking order.
 */
#include "engine/backend/raster/draw.h"

#include <algorithm>
#include <cmath>

namespace raster {

namespace {

float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Adding 0.5 before the cast rounds to nearest, since the cast alone would cut off the fraction:
// 0.5 gives 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// Source-over in straight alpha: colour `c` at coverage `k` onto the pixel at `p`.
void over(uint8_t* p, Rgba c, float k) {
    const float sa = c.a / 255.0f * k;
    // Leaving here also keeps the division below valid, because oa is at least sa and so above
    // zero from this point on.
    if (sa <= 0.0f) return;
    const float da = p[3] / 255.0f;
    // The old pixel's share is its own alpha times what the new colour lets through. An opaque 100
    // under an opaque 200 at k = 0.5 gives sa = 0.5, wd = 0.5, oa = 1 and a result of 150. Over a
    // fully transparent pixel wd is 0, so the new colour is taken unmixed whatever the old bytes
    // were.
    const float wd = da * (1.0f - sa);
    const float oa = sa + wd;
    p[0] = static_cast<uint8_t>((c.r * sa + p[0] * wd) / oa + 0.5f);
    p[1] = static_cast<uint8_t>((c.g * sa + p[1] * wd) / oa + 0.5f);
    p[2] = static_cast<uint8_t>((c.b * sa + p[2] * wd) / oa + 0.5f);
    p[3] = toByte(oa);
}

// Does no bounds check: callers must have limited x and y to the image first. The cast to size_t
// comes before the multiplication so that the index is not computed in int.
uint8_t* pixelAt(Image& img, int x, int y) {
    return &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
}

struct Box {
    int x0, y0, x1, y1;  // half-open
};

// Rounds outward so that partly covered border pixels stay in, then cuts to the image. A shape
// wholly outside yields x0 >= x1 or y0 >= y1, which the loops over the box treat as nothing to do.
Box clipBox(const Image& img, float minX, float minY, float maxX, float maxY) {
    Box b{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
          static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, img.width);
    b.y1 = std::min(b.y1, img.height);
    return b;
}

// Runs `coverage(px, py)` (pixel centre) over the box and composites the paint with it.
template <typename Coverage>
void fillCoverage(Image& img, const Box& b, const Paint& paint, Coverage coverage) {
    for (int y = b.y0; y < b.y1; ++y) {
        const float py = y + 0.5f;
        // The paint varies with y alone, so one colour serves the whole row.
        const Rgba c = paint.at(py);
        for (int x = b.x0; x < b.x1; ++x) {
            const float k = coverage(x + 0.5f, py);
            if (k > 0.0f) over(pixelAt(img, x, y), c, k);
        }
    }
}

// Signed distance to the outline, negative inside; hx and hy are half sizes. The corner circles'
// centres form a smaller box, the distance to that box is measured, and r is taken off. With hx =
// 10, hy = 5, r = 2 around the origin, the point (13, 0) has qx = 5 and qy = -3, giving 5 - 2 = 3.
float roundedRectDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::fabs(px - cx) - (hx - r);
    const float qy = std::fabs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The square root is the part for points outside the inner box, the min() term the part for
    // points within it; one of the two is always zero.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Exact for circles; for ellipses a first-order estimate, which is all anti-aliasing needs.
float ellipseDistance(float px, float py, float cx, float cy, float rx, float ry) {
    const float dx = px - cx, dy = py - cy;
    if (rx == ry) return std::sqrt(dx * dx + dy * dy) - rx;
    // k0 is 1 on the outline, and k0 / k1 converts its excess over 1 into pixels. For rx = 10, ry
    // = 5 and the point (12, 0), k0 = 1.2 and k1 = 0.12, so the result is 1.2 * 0.2 / 0.12 = 2.
    const float k0 = std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
    const float k1 =
        std::sqrt((dx / (rx * rx)) * (dx / (rx * rx)) + (dy / (ry * ry)) * (dy / (ry * ry)));
    // At the exact centre both k0 and k1 are zero; the nearest outline point is then one shorter
    // radius away.
    if (k1 <= 0.0f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

// Returns the square so that the stroker can compare many segments and take a single root at the
// end. Clamping t to the segment makes points past an end measure to that end, which gives strokes
// their round caps and joins. A zero-length segment is measured as a point.
float segmentDistanceSq(PointF p, PointF a, PointF b) {
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float apx = p.x - a.x, apy = p.y - a.y;
    const float len = abx * abx + aby * aby;
    const float t = len > 0.0f ? clamp01((apx * abx + apy * aby) / len) : 0.0f;
    const float dx = apx - abx * t, dy = apy - aby * t;
    return dx * dx + dy * dy;
}

// A non-horizontal polygon side stored with y0 < y1. dir remembers which way it ran before any
// swap, 1 for increasing y and -1 for decreasing, as the winding count needs it.
struct Edge {
    float x0, y0, x1, y1;
    int dir;
};

// Adds `weight` times the covered fraction of each pixel in [xa, xb) to cov[0..n).
void addSpan(std::vector<float>& cov, float xa, float xb, float weight) {
    const int n = static_cast<int>(cov.size());
    xa = std::max(xa, 0.0f);
    xb = std::min(xb, static_cast<float>(n));
    if (xa >= xb) return;
    // With xa = 1.25, xb = 3.5 and weight 1, cell 1 gets 0.75, cell 2 gets 1 and cell 3 gets 0.5.
    const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
    if (ia == ib) {
        cov[ia] += (xb - xa) * weight;
        return;
    }
    cov[ia] += (ia + 1 - xa) * weight;
    for (int i = ia + 1; i < ib; ++i)
        cov[i] += weight;
    // A span reaching the right end has xb == n and so ib == n, one past the last cell, with
    // nothing left to add.
    if (ib < n) cov[ib] += (xb - ib) * weight;
}

}  // namespace

Transform Transform::rotate(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

// The product applies r first and then l: r's translation is passed through l's matrix before l's
// own is added. Swapping the operands therefore changes the result in general.
Transform operator*(const Transform& l, const Transform& r) {
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,       l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.e + l.c * r.f + l.e, l.b * r.e + l.d * r.f + l.f};
}

Paint Paint::vertical(Rgba topColor, float topY, Rgba bottomColor, float bottomY) {
    Paint p(topColor);
    p.bottom = bottomColor;
    p.y0 = topY;
    p.y1 = bottomY;
    return p;
}

Rgba Paint::at(float y) const {
    // The second test also keeps the division below from seeing an empty or reversed range; such a
    // gradient is the plain top colour.
    if (top == bottom || y1 <= y0) return top;
    const float t = clamp01((y - y0) / (y1 - y0));
    auto mix = [t](uint8_t a, uint8_t b) {
        // The subtraction is done in float so that a falling channel works too: from 200 to 100 at
        // t = 0.25 gives 175.5, stored as 175.
        return static_cast<uint8_t>(a + (static_cast<float>(b) - a) * t + 0.5f);
    };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
}

Path& Path::moveTo(float x, float y) {
    segments_.push_back({Kind::Move, {{x, y}, {}, {}}});
    return *this;
}

Path& Path::lineTo(float x, float y) {
    segments_.push_back({Kind::Line, {{x, y}, {}, {}}});
    return *this;
}

Path& Path::quadTo(float cx, float cy, float x, float y) {
    segments_.push_back({Kind::Quad, {{cx, cy}, {x, y}, {}}});
    return *this;
}

Path& Path::cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    segments_.push_back({Kind::Cubic, {{c1x, c1y}, {c2x, c2y}, {x, y}}});
    return *this;
}

Path& Path::close() {
    segments_.push_back({Kind::Close, {}});
    return *this;
}

// Appends the other path's segments with their points transformed. Control points may be moved
// like end points, because an affine map of a Bezier curve is the curve of the mapped points.
Path& Path::add(const Path& other, const Transform& t) {
    for (Segment s : other.segments_) {
        for (PointF& p : s.p)
            p = t.apply(p);
        segments_.push_back(s);
    }
    return *this;
}

Path Path::transformed(const Transform& t) const {
    Path out;
    out.add(*this, t);
    return out;
}

// Turns the segments into point lists, one for each contour, and optionally reports which were
// closed explicitly. The flags in `closed` run parallel to the returned list. A closed contour
// does not repeat its first point; users join last to first themselves.
std::vector<std::vector<PointF>> Path::flatten(std::vector<bool>* closed) const {
    std::vector<std::vector<PointF>> out;
    std::vector<bool> isClosed;
    PointF current{};
    // Drawing may continue without a Move: after a Close the next segment opens a new contour at
    // the current point, which Close has set back to the old contour's start.
    auto ensureContour = [&] {
        if (out.empty() || isClosed.back()) {
            out.push_back({current});
            isClosed.push_back(false);
        }
    };
    // Enough steps that each chord stays within a fraction of a pixel of the curve.
    auto steps = [](float length) {
        // The length passed in is that of the control polygon, which is never shorter than the
        // curve. A length of 100 gives 20 steps; very short curves still get 2 and very long ones
        // stop at 96.
        return std::clamp(static_cast<int>(std::ceil(std::sqrt(length) * 2.0f)), 2, 96);
    };
    auto dist = [](PointF a, PointF b) { return std::hypot(b.x - a.x, b.y - a.y); };
    for (const Segment& s : segments_) {
        switch (s.kind) {
            case Kind::Move:
                current = s.p[0];
                out.push_back({current});
                isClosed.push_back(false);
                break;
            case Kind::Line:
                ensureContour();
                current = s.p[0];
                out.back().push_back(current);
                break;
            case Kind::Quad: {
                ensureContour();
                const PointF p0 = current, c = s.p[0], p1 = s.p[1];
                const int n = steps(dist(p0, c) + dist(c, p1));
                // Starts at 1 because p0 is already the contour's last point. At i == n, t is 1
                // and u is 0, so the curve ends on p1.
                for (int i = 1; i <= n; ++i) {
                    const float t = static_cast<float>(i) / n, u = 1.0f - t;
                    out.back().push_back({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x,
                                          u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
                }
                current = p1;
                break;
            }
            case Kind::Cubic: {
                ensureContour();
                const PointF p0 = current, c1 = s.p[0], c2 = s.p[1], p1 = s.p[2];
                const int n = steps(dist(p0, c1) + dist(c1, c2) + dist(c2, p1));
                for (int i = 1; i <= n; ++i) {
                    const float t = static_cast<float>(i) / n, u = 1.0f - t;
                    const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t,
                                w3 = t * t * t;
                    out.back().push_back({w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p1.x,
                                          w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p1.y});
                }
                current = p1;
                break;
            }
            case Kind::Close:
                // A Close with no open contour, such as a second one in a row, does nothing.
                if (!out.empty() && !isClosed.back()) {
                    isClosed.back() = true;
                    current = out.back().front();
                }
                break;
        }
    }
    // Drop contours that are a lone point.
    std::vector<std::vector<PointF>> kept;
    // The flags are filtered along with the contours so that the indexes still match.
    std::vector<bool> keptClosed;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].size() < 2) continue;
        kept.push_back(std::move(out[i]));
        keptClosed.push_back(isClosed[i]);
    }
    if (closed) *closed = keptClosed;
    return kept;
}

void blend(Image& dst, const Image& src, int x, int y, float opacity) {
    if (opacity <= 0.0f) return;
    // Clipping in destination coordinates keeps both images in range: with x = -3, destination
    // column 0 reads source column 3.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + src.width, dst.width), y1 = std::min(y + src.height, dst.height);
    for (int dy = y0; dy < y1; ++dy) {
        for (int dx = x0; dx < x1; ++dx) {
            const Rgba s = src.get(dx - x, dy - y);
            if (s.a) over(pixelAt(dst, dx, dy), s, opacity);
        }
    }
}

// Centres the source at (cx, cy), turned and scaled. It walks the destination pixels and maps each
// back into the source, so enlarging leaves no holes, and samples there with bilinear filtering.
void blendTransformed(Image& dst, const Image& src, float cx, float cy, float radians, float scale,
                      float opacity) {
    if (src.empty() || scale <= 0.0f || opacity <= 0.0f) return;
    const float c = std::cos(radians), s = std::sin(radians);
    const float hw = src.width * 0.5f, hh = src.height * 0.5f;
    // Bounding box of the rotated, scaled source.
    const float ex = (std::fabs(c) * hw + std::fabs(s) * hh) * scale;
    const float ey = (std::fabs(s) * hw + std::fabs(c) * hh) * scale;
    // The extra pixel on each side leaves room for the filtered edge, which reaches a little past
    // the exact outline.
    const Box b = clipBox(dst, cx - ex - 1, cy - ey - 1, cx + ex + 1, cy + ey + 1);
    // Premultiplied, transparent beyond the edges, so the outline is filtered too.
    auto texel = [&](int x, int y, float* acc, float w) {
        if (x < 0 || y < 0 || x >= src.width || y >= src.height || w <= 0.0f) return;
        const Rgba p = src.get(x, y);
        const float a = p.a * w;
        acc[0] += p.r * a;
        acc[1] += p.g * a;
        acc[2] += p.b * a;
        acc[3] += a;
    };
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Inverse rotation and scale back into source pixel coordinates.
            const float u = (c * dx + s * dy) / scale + hw - 0.5f;
            const float v = (-s * dx + c * dy) / scale + hh - 0.5f;
            // Positions up to one texel outside pass, since one of their neighbours may still be
            // inside.
            if (u < -1.0f || v < -1.0f || u > src.width || v > src.height) continue;
            const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            const float fu = u - iu, fv = v - iv;
            float acc[4] = {0, 0, 0, 0};
            // The four weights sum to 1. Neighbours beyond the source add nothing, so acc[3] falls
            // smoothly at the border.
            texel(iu, iv, acc, (1 - fu) * (1 - fv));
            texel(iu + 1, iv, acc, fu * (1 - fv));
            texel(iu, iv + 1, acc, (1 - fu) * fv);
            texel(iu + 1, iv + 1, acc, fu * fv);
            if (acc[3] <= 0.0f) continue;
            // Dividing by the summed alpha restores straight colour. Opaque red half mixed with
            // transparency stays full red, and the half goes into the coverage passed to over(),
            // which is why the colour's own alpha is 255.
            const Rgba col{static_cast<uint8_t>(acc[0] / acc[3] + 0.5f),
                           static_cast<uint8_t>(acc[1] / acc[3] + 0.5f),
                           static_cast<uint8_t>(acc[2] / acc[3] + 0.5f), 255};
            over(pixelAt(dst, x, y), col, acc[3] / 255.0f * opacity);
        }
    }
}

void fillRect(Image& img, float x, float y, float w, float h, const Paint& paint) {
    fillRoundedRect(img, x, y, w, h, 0.0f, paint);
}

void fillRoundedRect(Image& img, float x, float y, float w, float h, float radius,
                     const Paint& paint) {
    if (w <= 0 || h <= 0) return;
    const float hx = w * 0.5f, hy = h * 0.5f, cx = x + hx, cy = y + hy;
    // A radius above half the shorter side is cut to it, giving a pill, or a circle for a square.
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    const Box b = clipBox(img, x - 1, y - 1, x + w + 1, y + h + 1);
    if (r <= 0.0f) {
        // Exact area coverage keeps straight edges crisp on fractional coordinates.
        fillCoverage(img, b, paint, [&](float px, float py) {
            // The overlap of the pixel's own interval with the rectangle's. A left edge at x =
            // 1.25 leaves pixel 1 (centre 1.5) covered by 2 - 1.25 = 0.75. The clamp turns
            // negative overlaps into 0.
            const float cxv = clamp01(std::min(px + 0.5f, x + w) - std::max(px - 0.5f, x));
            const float cyv = clamp01(std::min(py + 0.5f, y + h) - std::max(py - 0.5f, y));
            return cxv * cyv;
        });
        return;
    }
    fillCoverage(img, b, paint, [&](float px, float py) {
        // The edge becomes a ramp one pixel wide: a centre on the outline gets 0.5, one half a
        // pixel inside gets 1.
        return clamp01(0.5f - roundedRectDistance(px, py, cx, cy, hx, hy, r));
    });
}

void strokeRoundedRect(Image& img, float x, float y, float w, float h, float radius,
                       float lineWidth, const Paint& paint) {
    if (w <= 0 || h <= 0 || lineWidth <= 0) return;
    const float hx = w * 0.5f, hy = h * 0.5f, cx = x + hx, cy = y + hy;
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    const float half = lineWidth * 0.5f;
    const Box b = clipBox(img, x - half - 1, y - half - 1, x + w + half + 1, y + h + half + 1);
    // The absolute distance makes the line straddle the outline, half inside and half outside, so
    // the box above is grown by half the width. For width 3, coverage is full up to d = 1 and gone
    // at d = 2.
    fillCoverage(img, b, paint, [&](float px, float py) {
        const float d = std::fabs(roundedRectDistance(px, py, cx, cy, hx, hy, r));
        // Lines thinner than a pixel fade instead of vanishing: for width 0.4, a centre right on
        // the line gets 0.7 * 0.4 = 0.28.
        return clamp01(half + 0.5f - d) * clamp01(lineWidth);
    });
}

void fillEllipse(Image& img, float cx, float cy, float rx, float ry, const Paint& paint) {
    if (rx <= 0 || ry <= 0) return;
    const Box b = clipBox(img, cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1);
    // Needs both radii above zero, since ellipseDistance divides by them.
    fillCoverage(img, b, paint, [&](float px, float py) {
        return clamp01(0.5f - ellipseDistance(px, py, cx, cy, rx, ry));
    });
}

void strokeEllipse(Image& img, float cx, float cy, float rx, float ry, float lineWidth,
                   const Paint& paint) {
    if (rx <= 0 || ry <= 0 || lineWidth <= 0) return;
    const float half = lineWidth * 0.5f;
    const Box b = clipBox(img, cx - rx - half - 1, cy - ry - half - 1, cx + rx + half + 1,
                          cy + ry + half + 1);
    fillCoverage(img, b, paint, [&](float px, float py) {
        const float d = std::fabs(ellipseDistance(px, py, cx, cy, rx, ry));
        return clamp01(half + 0.5f - d) * clamp01(lineWidth);
    });
}

void drawLine(Image& img, PointF a, PointF b, float width, const Paint& paint) {
    strokePolyline(img, {a, b}, false, width, paint);
}

// Takes each pixel's distance to the nearest of all segments and paints it once. Stroking segment
// by segment would blend a translucent paint twice where they meet. The cost is the box area times
// the number of segments.
void strokePolyline(Image& img, const std::vector<PointF>& points, bool closed, float width,
                    const Paint& paint) {
    if (points.empty() || width <= 0) return;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (PointF p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float half = width * 0.5f;
    const Box b = clipBox(img, minX - half - 1, minY - half - 1, maxX + half + 1, maxY + half + 1);
    const size_t n = points.size();
    // A closed line has one more segment, from last point to first. A lone point counts as one
    // segment of zero length and comes out as a round dot.
    const size_t segments = closed ? n : (n > 1 ? n - 1 : 1);
    // The search starts from a squared distance at which coverage is already zero, so far pixels
    // skip the square root.
    const float reach = (half + 1.0f) * (half + 1.0f);
    fillCoverage(img, b, paint, [&](float px, float py) {
        float best = reach;
        for (size_t i = 0; i < segments; ++i) {
            const PointF a = points[i], c = points[(i + 1) % n];
            best = std::min(best, segmentDistanceSq({px, py}, a, c));
        }
        if (best >= reach) return 0.0f;
        return clamp01(half + 0.5f - std::sqrt(best)) * clamp01(width);
    });
}

// Scanline fill: sides become edges sorted by their top, an active list follows the current pixel
// row, and winding counts along sample rows decide which spans are inside. Spans gather in `cov`
// and the row is composited once.
void fillPath(Image& img, const Path& path, const Paint& paint, FillRule rule) {
    const auto contours = path.flatten();
    std::vector<Edge> edges;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            // The modulo joins last point to first, so open contours are filled as if closed.
            const PointF a = c[i], b = c[(i + 1) % c.size()];
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            // Horizontal sides never cross a sample row and would make the division by y1 - y0
            // below fail. Their points have already counted towards the bounds.
            if (a.y == b.y) continue;
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
        }
    }
    if (edges.empty()) return;
    const Box b = clipBox(img, minX, minY, maxX, maxY);
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });

    // Sixteen sample rows per pixel, each with exact horizontal coverage.
    constexpr int kSamples = 16;
    constexpr float kWeight = 1.0f / kSamples;
    // Covers the clipped box, not the image; index 0 is column b.x0.
    std::vector<float> cov(static_cast<size_t>(b.x1 - b.x0));
    std::vector<std::pair<float, int>> crossings;
    std::vector<const Edge*> active;
    size_t nextEdge = 0;
    for (int y = b.y0; y < b.y1; ++y) {
        std::fill(cov.begin(), cov.end(), 0.0f);
        const float rowTop = static_cast<float>(y), rowBottom = y + 1.0f;
        // Relies on the sort by y0. Edges starting above the image all enter on the first row, and
        // those already ended are dropped just below. The pointers stay valid because `edges` no
        // longer changes.
        while (nextEdge < edges.size() && edges[nextEdge].y0 < rowBottom)
            active.push_back(&edges[nextEdge++]);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](const Edge* e) { return e->y1 <= rowTop; }),
                     active.end());
        if (active.empty()) continue;
        bool any = false;
        for (int s = 0; s < kSamples; ++s) {
            // Samples sit in the middle of their sixteenth: the first in row y is at y + 0.03125.
            const float sy = rowTop + (s + 0.5f) * kWeight;
            crossings.clear();
            for (const Edge* e : active) {
                // The top end counts and the bottom end does not, so where one edge continues
                // another the shared vertex is crossed once, not twice.
                if (sy < e->y0 || sy >= e->y1) continue;
                const float t = (sy - e->y0) / (e->y1 - e->y0);
                // Crossings are relative to the box and may lie outside it; they still have to
                // count for the winding, and addSpan cuts the spans.
                crossings.push_back({e->x0 + (e->x1 - e->x0) * t - b.x0, e->dir});
            }
            if (crossings.size() < 2) continue;
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                // Two nested contours running the same way give windings 1, 2, 1, 0 from left to
                // right. NonZero fills all three spans; the other rule leaves the middle one,
                // where the count is even, as a hole.
                const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
                if (inside) {
                    addSpan(cov, crossings[i].first, crossings[i + 1].first, kWeight);
                    any = true;
                }
            }
        }
        if (!any) continue;
        const Rgba c = paint.at(y + 0.5f);
        for (int x = b.x0; x < b.x1; ++x) {
            const float k = cov[x - b.x0];
            // The min() absorbs rounding in the summed weights, which could push a full pixel
            // slightly over 1.
            if (k > 0.0f) over(pixelAt(img, x, y), c, std::min(k, 1.0f));
        }
    }
}

// Strokes contours one after another, so where two separate contours overlap, a translucent paint
// is blended twice.
void strokePath(Image& img, const Path& path, float width, const Paint& paint) {
    std::vector<bool> closed;
    const auto contours = path.flatten(&closed);
    for (size_t i = 0; i < contours.size(); ++i)
        strokePolyline(img, contours[i], closed[i], width, paint);
}

// Scales the image's alpha by the mask's alpha and leaves colour alone. The mask is aligned at the
// top left, and pixels beyond its size become transparent.
void applyMask(Image& img, const Image& mask) {
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = pixelAt(img, x, y);
            const int m = (x < mask.width && y < mask.height) ? mask.get(x, y).a : 0;
            // Adding 127 rounds the division to nearest: 200 * 128 = 25600 becomes 100.
            p[3] = static_cast<uint8_t>((p[3] * m + 127) / 255);
        }
    }
}

namespace {

// One box pass along a line of `n` premultiplied RGBA floats spaced `stride` apart.
void boxPass(float* data, int n, size_t stride, int radius, std::vector<float>& scratch) {
    scratch.assign(static_cast<size_t>(n) * 4, 0.0f);
    float sum[4] = {0, 0, 0, 0};
    // The divisor is the full window even near the ends, so whatever lies beyond the line counts
    // as transparent and the result fades there.
    const float norm = 1.0f / (2 * radius + 1);
    auto at = [&](int i) { return data + static_cast<size_t>(i) * stride; };
    // Primes the sum with the pixels ahead of the first one. Each step below then adds the pixel
    // entering on the right, stores, and removes the one leaving on the left, so the cost does not
    // depend on the radius.
    for (int i = 0; i < std::min(radius, n); ++i)
        for (int k = 0; k < 4; ++k)
            sum[k] += at(i)[k];
    for (int i = 0; i < n; ++i) {
        if (i + radius < n)
            for (int k = 0; k < 4; ++k)
                sum[k] += at(i + radius)[k];
        // Results go to scratch because the original values are still needed when they leave the
        // window.
        for (int k = 0; k < 4; ++k)
            scratch[static_cast<size_t>(i) * 4 + k] = sum[k] * norm;
        if (i - radius >= 0)
            for (int k = 0; k < 4; ++k)
                sum[k] -= at(i - radius)[k];
    }
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            at(i)[k] = scratch[static_cast<size_t>(i) * 4 + k];
}

}  // namespace

// Three box blurs in each direction come close to a Gaussian. The image keeps its size, so a shape
// needs about three times the radius of empty margin if its blurred edge is not to be cut off.
void blur(Image& img, int radius) {
    if (radius <= 0 || img.empty()) return;
    const size_t count = static_cast<size_t>(img.width) * img.height;
    std::vector<float> buf(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const float a = img.pixels[i * 4 + 3] / 255.0f;
        for (int k = 0; k < 3; ++k)
            buf[i * 4 + k] = img.pixels[i * 4 + k] * a;
        buf[i * 4 + 3] = a;
    }
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        // Rows step by one pixel of 4 floats, columns by a whole row of width * 4.
        for (int y = 0; y < img.height; ++y)
            boxPass(&buf[static_cast<size_t>(y) * img.width * 4], img.width, 4, radius, scratch);
        for (int x = 0; x < img.width; ++x)
            boxPass(&buf[static_cast<size_t>(x) * 4], img.height,
                    static_cast<size_t>(img.width) * 4, radius, scratch);
    }
    for (size_t i = 0; i < count; ++i) {
        const float a = buf[i * 4 + 3];
        uint8_t* p = &img.pixels[i * 4];
        // Almost no alpha means no meaningful colour, and dividing by it would magnify rounding
        // residue.
        if (a <= 1e-6f) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<uint8_t>(std::min(buf[i * 4 + k] / a, 255.0f) + 0.5f);
        p[3] = toByte(a);
    }
}

// Resizes by area averaging, first across and then down. An empty source or a size of zero or less
// returns an empty image.
Image resized(const Image& src, int width, int height) {
    if (src.empty() || width <= 0 || height <= 0) return {};
    // For each output column (or row): the source pixels it covers and by how much.
    struct Tap {
        int index;
        float weight;
    };
    auto taps = [](int from, int to) {
        std::vector<std::vector<Tap>> out(static_cast<size_t>(to));
        const float step = static_cast<float>(from) / to;
        for (int i = 0; i < to; ++i) {
            // Output i covers source range [a, b). From 5 pixels to 2, step is 2.5: output 0 takes
            // pixels 0 and 1 at 0.4 each and pixel 2 at 0.2, and output 1 takes the other part of
            // pixel 2. When enlarging by a whole factor each output lies within one source pixel,
            // so pixels are repeated, not smoothed.
            const float a = i * step, b = a + step;
            for (int s = static_cast<int>(a); s < from && s < b; ++s) {
                const float w = std::min(b, s + 1.0f) - std::max(a, static_cast<float>(s));
                if (w > 0.0f) out[i].push_back({s, w / step});
            }
        }
        return out;
    };
    const auto tx = taps(src.width, width), ty = taps(src.height, height);
    // Horizontal pass into premultiplied floats, then vertical.
    std::vector<float> mid(static_cast<size_t>(width) * src.height * 4, 0.0f);
    // The intermediate buffer has the new width but still the old height; the second pass picks
    // its rows through ty.
    for (int y = 0; y < src.height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* m = &mid[(static_cast<size_t>(y) * width + x) * 4];
            for (const Tap& t : tx[x]) {
                const Rgba p = src.get(t.index, y);
                const float a = p.a / 255.0f * t.weight;
                m[0] += p.r * a;
                m[1] += p.g * a;
                m[2] += p.b * a;
                m[3] += a;
            }
        }
    }
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : ty[y]) {
                const float* m = &mid[(static_cast<size_t>(t.index) * width + x) * 4];
                for (int k = 0; k < 4; ++k)
                    acc[k] += m[k] * t.weight;
            }
            // Such pixels keep the value the new image was created with.
            if (acc[3] <= 1e-6f) continue;
            out.set(
                x, y,
                {static_cast<uint8_t>(std::min(acc[0] / acc[3], 255.0f) + 0.5f),
                 static_cast<uint8_t>(std::min(acc[1] / acc[3], 255.0f) + 0.5f),
                 static_cast<uint8_t>(std::min(acc[2] / acc[3], 255.0f) + 0.5f), toByte(acc[3])});
        }
    }
    return out;
}

}  // namespace raster
