#include "assets/cards.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace art {

namespace {

constexpr float kW = kCardWidth, kH = kCardHeight;
constexpr float kRadius = 9.0f;

const char* const kRankText[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                   "8", "9", "10", "J", "Q", "K"};

// Where the game centres its meld marker on a face: a fixed fraction of the card's size left of
// and above the centre, so the point keeps its place on the face whatever the card is scaled to.
// The marker covers about 24 pixels round it (25 on the alternative design, which the game draws
// at 95 % with a marker of unchanged size); the corner keeps that square as plain paper and
// stacks the index under it. Nothing is printed there: an empty frame on every loose card would
// read as an unticked box. The marker brings its own backing.
constexpr float kMarkerX = kW / 2 - kW / 2.7f;  // 16.2
constexpr float kMarkerY = kH / 2 - kH / 3.1f;  // 30.9
// The parlour design's centre art stands a little right of the middle, clear of the index
// column down the left and of the small index in the bottom-right corner.
constexpr float kParlourArtX = kW / 2 + 3.5f;

// The look of one card design.
struct Design {
    bool parlour;
    Rgba paperTop, paperBottom, border;
    Rgba red, black;
    const raster::Font* rankFont;
    float rankHeight;  // capital height of the corner rank, in pixels
    float suitHeight;  // corner suit symbol
    float tagHalf;     // half the side of the square kept clear for the marker
    float indexGap;    // between the marker's square and the rank, and the rank and the suit
    float indexLeft;   // the leftmost column the rank may use
    float maxRankWidth;
    Rgba gold, goldDark;

    // The four-colour deck: clubs green and diamonds blue, hearts and spades as
    // usual, so that each suit reads apart at a glance.
    bool fourColour = false;

    Rgba ink(Suit s) const {
        if (fourColour && s == Suit::Clubs) return hex(0x11803A);
        if (fourColour && s == Suit::Diamonds) return hex(0x1D5BC4);
        return isRed(s) ? red : black;
    }
    float tagBottom() const { return kMarkerY + tagHalf; }
};

Design classicDesign(const Fonts& f) {
    return {false,         hex(0xFFFFFF), hex(0xF0F0EC), hex(0x8C8C8C), hex(0xD3122C),
            hex(0x141414), &f.bold,       28.0f,         21.0f,         12.0f,
            5.0f,          5.0f,          33.0f,         hex(0xE8B923), hex(0x8A6200)};
}

// The parlour design's marker square reaches the printed frame, 3.5 pixels in from the edge.
Design parlourDesign(const Fonts& f) {
    return {true,          hex(0xFCF6E6), hex(0xF1E4C6), hex(0x7D6A48), hex(0xB5102C),
            hex(0x1B1A22), &f.serif,      26.0f,         19.0f,         kMarkerX - 3.5f,
            4.5f,          6.0f,          28.0f,         hex(0xC9A03A), hex(0x6F5318)};
}

// Pixel size at which the face's capitals are `capHeight` tall.
int sizeForCapHeight(const raster::Font& font, float capHeight) {
    const Bounds b = inkBounds(font.render("H", 100, {0, 0, 0, 255}));
    return std::max(8, static_cast<int>(std::lround(capHeight * 100.0f / std::max(1, b.height()))));
}

// The rank as tight ink. Each character is drawn alone and the pieces are butted together
// with a small gap, so "10" stays narrow enough for the strip a fanned hand leaves visible.
Image rankImage(const raster::Font& font, const std::string& rank, float capHeight, Rgba color,
                int gap) {
    const int size = sizeForCapHeight(font, capHeight);
    std::vector<Image> pieces;
    int width = 0, height = 0;
    for (char c : rank) {
        const Image g = font.render(std::string(1, c), size, color);
        const Bounds b = inkBounds(g);
        pieces.push_back(crop(g, b.x0, 0, b.width(), g.height));
        width += b.width();
        height = std::max(height, g.height);
    }
    width += gap * static_cast<int>(pieces.size() - 1);
    Image joined(width, height);
    int x = 0;
    for (const Image& p : pieces) {
        raster::blend(joined, p, x, 0);
        x += p.width + gap;
    }
    return trimmed(joined);
}

Image paper(const Design& d) {
    Image img(kCardWidth, kCardHeight);
    raster::fillRoundedRect(img, 0.5f, 0.5f, kW - 1, kH - 1, kRadius,
                            Paint::vertical(d.paperTop, 0, d.paperBottom, kH));
    raster::strokeRoundedRect(img, 1.0f, 1.0f, kW - 2, kH - 2, kRadius - 0.5f, 1.3f, d.border);
    if (d.parlour) {
        // A fine printed frame inside the edge.
        raster::strokeRoundedRect(img, 3.5f, 3.5f, kW - 7, kH - 7, kRadius - 3, 1.0f,
                                  withAlpha(d.gold, 170));
    }
    return img;
}

Image rotatedHalfTurn(const Image& img) {
    Image out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            out.set(img.width - 1 - x, img.height - 1 - y, img.get(x, y));
    return out;
}

// Rank and suit stacked from `rankTop` down: the suit on the marker's axis, the rank on it too
// unless it is too wide, when it keeps its left edge at the design's margin.
void drawIndex(Image& layer, const Design& d, Suit s, int rank, float rankTop) {
    Image r = rankImage(*d.rankFont, kRankText[rank - 1], d.rankHeight, d.ink(s), 0);
    // "10" is squeezed, as on printed cards, so it stays in the strip a fanned hand shows.
    const int maxWidth = static_cast<int>(d.maxRankWidth);
    if (r.width > maxWidth) r = raster::resized(r, maxWidth, r.height);
    const float left = std::max(d.indexLeft, kMarkerX - r.width / 2.0f);
    raster::blend(layer, r, static_cast<int>(std::lround(left)),
                  static_cast<int>(std::lround(rankTop)));
    // The suit hangs from the capital height, not the ink, so a Q's tail does not push it down.
    const float suitTop = rankTop + d.rankHeight + d.indexGap;
    drawSuit(layer, s, kMarkerX, suitTop + d.suitHeight / 2, d.suitHeight, d.ink(s));
}

// The top-left corner: the index under the marker's square. The parlour design repeats the index
// turned round in the bottom-right corner, where a fanned hand hides it. The
// classic design has none: in its left strip, the one part of a card a fanned hand shows, an
// upside-down 6 would read as a 9.
void placeCorners(Image& card, const Design& d, Suit s, int rank) {
    Image corner(kCardWidth, kCardHeight);
    drawIndex(corner, d, s, rank, d.tagBottom() + d.indexGap + 1);
    raster::blend(card, corner, 0, 0);
    if (d.parlour) {
        Image bottom(kCardWidth, kCardHeight);
        drawIndex(bottom, d, s, rank, 9.0f);
        raster::blend(card, rotatedHalfTurn(bottom), 0, 0);
    }
}

// Pip positions in a unit box (0..1 across, 0..1 down) for ranks 2 to 10; the classic
// arrangements, with pips in the lower half turned round.
std::vector<PointF> pipLayout(int rank) {
    const float l = 0.0f, c = 0.5f, r = 1.0f;
    switch (rank) {
        case 2:
            return {{c, 0}, {c, 1}};
        case 3:
            return {{c, 0}, {c, 0.5f}, {c, 1}};
        case 4:
            return {{l, 0}, {r, 0}, {l, 1}, {r, 1}};
        case 5:
            return {{l, 0}, {r, 0}, {c, 0.5f}, {l, 1}, {r, 1}};
        case 6:
            return {{l, 0}, {r, 0}, {l, 0.5f}, {r, 0.5f}, {l, 1}, {r, 1}};
        case 7:
            return {{l, 0}, {r, 0}, {c, 0.25f}, {l, 0.5f}, {r, 0.5f}, {l, 1}, {r, 1}};
        case 8:
            return {{l, 0}, {r, 0}, {c, 0.25f}, {l, 0.5f}, {r, 0.5f}, {c, 0.75f}, {l, 1}, {r, 1}};
        case 9:
            return {{l, 0},        {r, 0},        {l, 1.0f / 3}, {r, 1.0f / 3}, {c, 0.5f},
                    {l, 2.0f / 3}, {r, 2.0f / 3}, {l, 1},        {r, 1}};
        case 10:
            return {{l, 0},        {r, 0},        {c, 1.0f / 6}, {l, 1.0f / 3}, {r, 1.0f / 3},
                    {l, 2.0f / 3}, {r, 2.0f / 3}, {c, 5.0f / 6}, {l, 1},        {r, 1}};
        default:
            return {};
    }
}

void drawPips(Image& card, const Design& d, Suit s, int rank, float x0, float x1, float y0,
              float y1, float size) {
    for (PointF p : pipLayout(rank)) {
        const float x = x0 + (x1 - x0) * p.x, y = y0 + (y1 - y0) * p.y;
        drawSuit(card, s, x, y, size, d.ink(s), p.y > 0.5f ? kPi : 0.0f);
    }
}

// Headwear for the court cards, drawn `w` wide with its base centred at (cx, base).
void drawCrown(Image& img, int rank, float cx, float base, float w, Rgba gold, Rgba dark,
               Rgba jewel) {
    const float h = w * 0.62f;
    const Paint metal = Paint::vertical(mix(gold, hex(0xFFFFFF), 0.45f), base - h, gold, base);
    auto X = [&](float u) { return cx + u * w / 2; };
    auto Y = [&](float v) { return base - v * h; };  // v = 0 at the base, 1 at the top
    Path p;
    if (rank == 13) {
        // King: three tall points with orbs, the middle one highest, over a jewelled band.
        p.moveTo(X(-1), Y(0)).lineTo(X(-1), Y(0.62f)).lineTo(X(-0.5f), Y(0.3f));
        p.lineTo(X(0), Y(0.85f)).lineTo(X(0.5f), Y(0.3f)).lineTo(X(1), Y(0.62f));
        p.lineTo(X(1), Y(0)).close();
    } else if (rank == 12) {
        // Queen: five rounded arches, lower and finer.
        p.moveTo(X(-1), Y(0)).lineTo(X(-1), Y(0.5f));
        const float xs[] = {-1, -0.5f, 0, 0.5f, 1};
        const float tops[] = {0.5f, 0.6f, 0.72f, 0.6f, 0.5f};
        for (int i = 0; i < 4; ++i) {
            const float mid = (xs[i] + xs[i + 1]) / 2;
            p.quadTo(X(mid), Y(0.12f), X(xs[i + 1]), Y(tops[i + 1]));
        }
        p.lineTo(X(1), Y(0)).close();
    } else {
        // Jack: a soft cap with a brim and a swept feather.
        p.moveTo(X(-1), Y(0)).cubicTo(X(-1), Y(0.55f), X(-0.55f), Y(0.78f), X(0), Y(0.78f));
        p.cubicTo(X(0.55f), Y(0.78f), X(1), Y(0.55f), X(1), Y(0)).close();
    }
    raster::fillPath(img, p, metal);
    raster::strokePath(img, p, 1.1f, dark);
    // Band.
    raster::fillRoundedRect(img, X(-1.08f), Y(0.22f), w * 1.08f, h * 0.24f, 2.0f, metal);
    raster::strokeRoundedRect(img, X(-1.08f), Y(0.22f), w * 1.08f, h * 0.24f, 2.0f, 1.0f, dark);
    raster::fillEllipse(img, X(0), Y(0.1f), w * 0.07f, h * 0.075f, jewel);
    raster::fillEllipse(img, X(-0.6f), Y(0.1f), w * 0.045f, h * 0.055f, jewel);
    raster::fillEllipse(img, X(0.6f), Y(0.1f), w * 0.045f, h * 0.055f, jewel);
    if (rank == 13) {
        for (float u : {-1.0f, 0.0f, 1.0f}) {
            const float v = u == 0 ? 0.85f : 0.62f;
            raster::fillEllipse(img, X(u), Y(v) - 1, w * 0.07f, w * 0.07f, metal);
            raster::strokeEllipse(img, X(u), Y(v) - 1, w * 0.07f, w * 0.07f, 1.0f, dark);
        }
    } else if (rank == 12) {
        for (float u : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            const float v = u == 0 ? 0.72f : (std::fabs(u) < 0.7f ? 0.6f : 0.5f);
            raster::fillEllipse(img, X(u), Y(v) - 0.5f, w * 0.05f, w * 0.05f, hex(0xFFFFFF));
            raster::strokeEllipse(img, X(u), Y(v) - 0.5f, w * 0.05f, w * 0.05f, 0.9f, dark);
        }
    } else {
        Path feather;
        feather.moveTo(X(0.3f), Y(0.72f));
        feather.cubicTo(X(0.5f), Y(1.05f), X(0.85f), Y(1.2f), X(1.1f), Y(1.15f));
        feather.cubicTo(X(0.95f), Y(1.0f), X(0.75f), Y(0.85f), X(0.62f), Y(0.62f));
        feather.close();
        raster::fillPath(img, feather, jewel);
        raster::strokePath(img, feather, 0.9f, dark);
    }
}

// Classic court card: a framed panel filling the art area, with the headwear, a big letter
// and the suit.
void classicCourt(Image& card, const Design& d, const Fonts& fonts, Suit s, int rank) {
    const float x0 = 47.5f, y0 = 9.5f, x1 = 116.5f, y1 = 164.5f;
    const Rgba tint = isRed(s) ? hex(0xFCE4DF) : hex(0xE2E8F3);
    raster::fillRoundedRect(card, x0, y0, x1 - x0, y1 - y0, 5.0f,
                            Paint::vertical(hex(0xFFFFFF), y0, tint, y1));
    // Fine diagonal hatching, like the engraved ground of a printed court card.
    Image hatch(kCardWidth, kCardHeight);
    for (float k = x0 - (y1 - y0); k < x1; k += 5.0f)
        raster::drawLine(hatch, {k, y1}, {k + (y1 - y0), y0}, 0.8f, withAlpha(d.ink(s), 26));
    Image mask(kCardWidth, kCardHeight);
    raster::fillRoundedRect(mask, x0 + 4, y0 + 4, x1 - x0 - 8, y1 - y0 - 8, 3.0f, hex(0xFFFFFF));
    raster::applyMask(hatch, mask);
    raster::blend(card, hatch, 0, 0);
    raster::strokeRoundedRect(card, x0, y0, x1 - x0, y1 - y0, 5.0f, 2.0f, d.ink(s));
    raster::strokeRoundedRect(card, x0 + 4, y0 + 4, x1 - x0 - 8, y1 - y0 - 8, 3.0f, 1.0f, d.gold);
    const float cx = (x0 + x1) / 2;
    const Rgba jewel = isRed(s) ? hex(0x1F5FBF) : hex(0xC8102E);
    drawCrown(card, rank, cx, 54.0f, 50.0f, d.gold, d.goldDark, jewel);
    const raster::Font& letterFont = fonts.serif;
    const Image letter = rankImage(letterFont, kRankText[rank - 1], 48.0f, d.ink(s), 0);
    raster::blend(card, letter, static_cast<int>(std::lround(cx - letter.width / 2.0f)), 62);
    drawSuit(card, s, cx, 138.0f, 26.0f, d.ink(s));
    // Small suit marks in the panel's corners echo the frame.
    for (PointF p : {PointF{x0 + 10, y1 - 11}, PointF{x1 - 10, y1 - 11}})
        drawSuit(card, s, p.x, p.y, 9.0f, withAlpha(d.ink(s), 170));
}

// Parlour court card: a portrait medallion, a crowned bust in the suit's colour.
void parlourCourt(Image& card, const Design& d, Suit s, int rank) {
    const float cx = kParlourArtX, cy = kH / 2, rx = 26.0f, ry = 44.0f;
    const Rgba ink = d.ink(s);
    const Rgba wash = isRed(s) ? hex(0xF6D9CF) : hex(0xDCDFE6);
    Image portrait(kCardWidth, kCardHeight);
    raster::fillEllipse(portrait, cx, cy, rx, ry,
                        Paint::vertical(hex(0xFFFBF0), cy - ry, wash, cy + ry));
    // Shoulders and head.
    Path bust;
    bust.moveTo(cx - 40, cy + 60).cubicTo(cx - 36, cy + 22, cx - 22, cy + 16, cx, cy + 16);
    bust.cubicTo(cx + 22, cy + 16, cx + 36, cy + 22, cx + 40, cy + 60).close();
    raster::fillPath(
        portrait, bust,
        Paint::vertical(mix(ink, hex(0xFFFFFF), 0.15f), cy + 16, shade(ink, 0.8f), cy + 50));
    // Collar and a suit emblem on the chest.
    raster::fillEllipse(portrait, cx, cy + 19, 9, 4, d.gold);
    drawSuit(portrait, s, cx, cy + 33, 13.0f, d.gold);
    const Rgba skin = hex(0xF3D2B3);
    const Rgba hair = rank == 12 ? hex(0x7A4522) : (rank == 13 ? hex(0x9A9A9A) : hex(0x4A3320));
    // Hair behind the head: long and falling to the shoulders for the queen, short otherwise.
    Path locks;
    if (rank == 12) {
        locks.moveTo(cx - 14, cy - 6).cubicTo(cx - 16, cy - 24, cx + 16, cy - 24, cx + 14, cy - 6);
        locks.cubicTo(cx + 17, cy + 6, cx + 18, cy + 16, cx + 13, cy + 22);
        locks.lineTo(cx - 13, cy + 22).cubicTo(cx - 18, cy + 16, cx - 17, cy + 6, cx - 14, cy - 6);
    } else {
        locks.moveTo(cx - 13.5f, cy - 2)
            .cubicTo(cx - 15, cy - 24, cx + 15, cy - 24, cx + 13.5f, cy - 2);
        locks.lineTo(cx - 13.5f, cy - 2);
    }
    locks.close();
    raster::fillPath(portrait, locks, hair);
    raster::fillRoundedRect(portrait, cx - 4, cy + 4, 8, 14, 3, shade(skin, 0.92f));
    raster::fillEllipse(portrait, cx, cy - 4, 12.0f, 14.5f, skin);
    raster::strokeEllipse(portrait, cx, cy - 4, 12.0f, 14.5f, 0.9f, shade(skin, 0.7f));
    if (rank == 13) {
        // A king's beard.
        Path beard;
        beard.moveTo(cx - 12, cy - 2).cubicTo(cx - 12, cy + 16, cx - 4, cy + 18, cx, cy + 20);
        beard.cubicTo(cx + 4, cy + 18, cx + 12, cy + 16, cx + 12, cy - 2);
        beard.cubicTo(cx + 6, cy + 6, cx - 6, cy + 6, cx - 12, cy - 2).close();
        raster::fillPath(portrait, beard, hair);
    }
    // Eyes, cheeks and a small smile.
    raster::fillEllipse(portrait, cx - 4.5f, cy - 5, 1.4f, 1.6f, hex(0x2A2A2A));
    raster::fillEllipse(portrait, cx + 4.5f, cy - 5, 1.4f, 1.6f, hex(0x2A2A2A));
    raster::fillEllipse(portrait, cx - 7, cy + 1, 2.5f, 1.6f, hex(0xE89A8A, 150));
    raster::fillEllipse(portrait, cx + 7, cy + 1, 2.5f, 1.6f, hex(0xE89A8A, 150));
    if (rank != 13) {
        Path smile;
        smile.moveTo(cx - 3, cy + 3).quadTo(cx, cy + 5.5f, cx + 3, cy + 3);
        raster::strokePath(portrait, smile, 1.0f, hex(0x9A4A3A));
    }
    const Rgba jewel = isRed(s) ? hex(0x1F5FBF) : hex(0xC8102E);
    drawCrown(portrait, rank, cx, cy - 14, rank == 11 ? 27.0f : 29.0f, d.gold, d.goldDark, jewel);
    // Keep the picture inside the oval.
    Image mask(kCardWidth, kCardHeight);
    raster::fillEllipse(mask, cx, cy, rx, ry, hex(0xFFFFFF));
    raster::applyMask(portrait, mask);
    raster::blend(card, portrait, 0, 0);
    raster::strokeEllipse(card, cx, cy, rx, ry, 2.2f, d.gold);
    raster::strokeEllipse(card, cx, cy, rx + 3.5f, ry + 3.5f, 1.0f, ink);
}

Image classicCard(const Design& d, const Fonts& fonts, Suit s, int rank) {
    Image card = paper(d);
    placeCorners(card, d, s, rank);
    if (rank == 1) {
        const float size = s == Suit::Diamonds ? 66.0f : 60.0f;
        drawSuit(card, s, 80.0f, 92.0f, size, d.ink(s));
    } else if (rank <= 10) {
        drawPips(card, d, s, rank, 60.0f, 106.0f, 27.0f, 147.0f, 21.0f);
    } else {
        classicCourt(card, d, fonts, s, rank);
    }
    return card;
}

Image parlourCard(const Design& d, Suit s, int rank) {
    Image card = paper(d);
    placeCorners(card, d, s, rank);
    const float cx = kParlourArtX, cy = kH / 2;
    if (rank == 1) {
        raster::strokeEllipse(card, cx, cy, 30, 30, 1.2f, d.gold);
        raster::strokeEllipse(card, cx, cy, 26.5f, 26.5f, 0.8f, withAlpha(d.ink(s), 160));
        drawSuit(card, s, cx, cy, 42.0f, d.ink(s));
    } else if (rank <= 10) {
        // One large suit inside a ring of as many small pips as the rank: the count reads at
        // a glance and every card keeps the same calm centre.
        drawSuit(card, s, cx, cy, 34.0f, d.ink(s));
        for (int i = 0; i < rank; ++i) {
            const float a = -kPi / 2 + 2 * kPi * i / rank;
            const float px = cx + 24.0f * std::cos(a), py = cy + 42.0f * std::sin(a);
            drawSuit(card, s, px, py, 11.0f, d.ink(s), py > cy + 0.5f ? kPi : 0.0f);
        }
    } else {
        parlourCourt(card, d, s, rank);
    }
    return card;
}

// The jester: a three-pointed cap with bells over a grinning face and a ruff.
void drawJester(Image& img, float cx, float cy, float w, Rgba main, Rgba second, Rgba gold,
                Rgba dark) {
    const float s = w / 2;
    auto P = [&](float u, float v) { return PointF{cx + u * s, cy + v * s}; };
    // Ruff: alternating points round the neck.
    Path ruff;
    const int folds = 12;
    for (int i = 0; i <= folds * 2; ++i) {
        const float a = kPi + kPi * i / (folds * 2);
        const float r = (i % 2 ? 0.62f : 0.9f) * s;
        const PointF p{cx + r * std::cos(a), cy + 1.02f * s - 0.45f * r * std::sin(a)};
        i == 0 ? ruff.moveTo(p.x, p.y) : ruff.lineTo(p.x, p.y);
    }
    ruff.close();
    raster::fillPath(img, ruff, second);
    raster::strokePath(img, ruff, 0.9f, dark);
    // Face.
    const Rgba skin = hex(0xF6DCC4);
    const PointF face = P(0, 0.62f);
    raster::fillEllipse(img, face.x, face.y, s * 0.42f, s * 0.44f, skin);
    raster::strokeEllipse(img, face.x, face.y, s * 0.42f, s * 0.44f, 1.0f, shade(skin, 0.65f));
    raster::fillEllipse(img, face.x - s * 0.16f, face.y - s * 0.08f, 1.6f, 2.0f, hex(0x222222));
    raster::fillEllipse(img, face.x + s * 0.16f, face.y - s * 0.08f, 1.6f, 2.0f, hex(0x222222));
    raster::fillEllipse(img, face.x - s * 0.26f, face.y + s * 0.1f, 3.0f, 2.0f, hex(0xEE8877, 160));
    raster::fillEllipse(img, face.x + s * 0.26f, face.y + s * 0.1f, 3.0f, 2.0f, hex(0xEE8877, 160));
    Path grin;
    grin.moveTo(face.x - s * 0.2f, face.y + s * 0.12f);
    grin.quadTo(face.x, face.y + s * 0.38f, face.x + s * 0.2f, face.y + s * 0.12f);
    raster::strokePath(img, grin, 1.3f, hex(0x8A3A2A));
    // Cap: two drooping side points and a tall middle one, each with a bell.
    auto point = [&](float side, float tipU, float tipV, Rgba c) {
        Path p;
        const PointF a = P(side * 0.1f, 0.22f), b = P(side * 0.62f, 0.3f);
        const PointF tip = P(tipU, tipV);
        p.moveTo(a.x, a.y);
        p.cubicTo(a.x, a.y - s * 0.7f, tip.x - side * s * 0.25f, tip.y - s * 0.45f, tip.x, tip.y);
        p.cubicTo(tip.x - side * s * 0.1f, tip.y + s * 0.2f, b.x, b.y - s * 0.35f, b.x, b.y);
        p.close();
        raster::fillPath(img, p, c);
        raster::strokePath(img, p, 1.0f, dark);
        raster::fillEllipse(img, tip.x, tip.y + 3, s * 0.12f, s * 0.12f, gold);
        raster::strokeEllipse(img, tip.x, tip.y + 3, s * 0.12f, s * 0.12f, 0.9f, dark);
    };
    point(-1.0f, -0.98f, 0.15f, second);
    point(1.0f, 0.98f, 0.15f, second);
    Path middle;
    middle.moveTo(cx - s * 0.34f, cy + s * 0.25f);
    middle.cubicTo(cx - s * 0.34f, cy - s * 0.45f, cx - s * 0.1f, cy - s * 0.85f, cx + s * 0.1f,
                   cy - s * 0.95f);
    middle.cubicTo(cx + s * 0.18f, cy - s * 0.6f, cx + s * 0.34f, cy - s * 0.35f, cx + s * 0.34f,
                   cy + s * 0.25f);
    middle.close();
    raster::fillPath(img, middle, main);
    raster::strokePath(img, middle, 1.0f, dark);
    raster::fillEllipse(img, cx + s * 0.1f, cy - s * 0.95f - 3, s * 0.12f, s * 0.12f, gold);
    raster::strokeEllipse(img, cx + s * 0.1f, cy - s * 0.95f - 3, s * 0.12f, s * 0.12f, 0.9f, dark);
    raster::fillRoundedRect(img, cx - s * 0.62f, cy + s * 0.14f, s * 1.24f, s * 0.22f, 3.0f, gold);
    raster::strokeRoundedRect(img, cx - s * 0.62f, cy + s * 0.14f, s * 1.24f, s * 0.22f, 3.0f, 0.9f,
                              dark);
    for (float u : {-0.36f, 0.0f, 0.36f})
        raster::fillEllipse(img, cx + u * s, cy + s * 0.25f, 1.8f, 1.8f, main);
}

// "JOKER" down the index strip under the marker's square, the jester in the art area, a star
// and the word at the foot.
Image jokerCard(const Design& d, const Fonts& fonts, Rgba ink, Rgba second) {
    Image card = paper(d);
    const raster::Font& font = d.parlour ? fonts.serif : fonts.bold;
    const int size = sizeForCapHeight(font, 13.0f);
    float y = d.tagBottom() + d.indexGap + 8.0f;
    for (char c : std::string("JOKER")) {
        drawText(card, font, std::string(1, c), size, kMarkerX, y, ink);
        y += 18.0f;
    }
    const float artX = d.parlour ? kW / 2 + 8 : 80.0f;
    drawJester(card, artX, 66.0f, 66.0f, ink, second, d.gold, d.goldDark);
    Path star;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 4.5f : 11.0f;
        const float px = artX + r * std::cos(a), py = 132.0f + r * std::sin(a);
        i == 0 ? star.moveTo(px, py) : star.lineTo(px, py);
    }
    star.close();
    raster::fillPath(card, star, d.gold);
    raster::strokePath(card, star, 0.9f, d.goldDark);
    drawText(card, font, "JOKER", sizeForCapHeight(font, 12.0f), artX, 154.0f, ink);
    return card;
}

// Card backs: a margin of paper round a printed field.
Image classicBack() {
    Image card(kCardWidth, kCardHeight);
    raster::fillRoundedRect(card, 0.5f, 0.5f, kW - 1, kH - 1, kRadius, hex(0xFBFBFB));
    raster::strokeRoundedRect(card, 1.0f, 1.0f, kW - 2, kH - 2, kRadius - 0.5f, 1.3f,
                              hex(0x8C8C8C));
    const float m = 7.0f;
    Image field(kCardWidth, kCardHeight);
    raster::fillRoundedRect(field, m, m, kW - 2 * m, kH - 2 * m, 5.0f,
                            Paint::vertical(hex(0x2457B8), m, hex(0x12337A), kH - m));
    // A diamond lattice with a dot at each crossing.
    Image pattern(kCardWidth, kCardHeight);
    const Rgba line = hex(0xBFD3FF, 90);
    for (float k = -kH; k < kW + kH; k += 11.0f) {
        raster::drawLine(pattern, {k, 0}, {k + kH, kH}, 1.0f, line);
        raster::drawLine(pattern, {k, kH}, {k + kH, 0}, 1.0f, line);
    }
    for (float yy = 0; yy < kH + 11; yy += 11.0f)
        for (float xx = 0; xx < kW + 11; xx += 11.0f) {
            const float ox = (static_cast<int>(yy / 11.0f) % 2) ? 5.5f : 0.0f;
            raster::fillEllipse(pattern, xx + ox + 1.5f, yy + 5.5f + 0.5f, 1.3f, 1.3f,
                                hex(0xDDE7FF, 140));
        }
    raster::blend(field, pattern, 0, 0);
    Image mask(kCardWidth, kCardHeight);
    raster::fillRoundedRect(mask, m, m, kW - 2 * m, kH - 2 * m, 5.0f, hex(0xFFFFFF));
    raster::applyMask(field, mask);
    raster::blend(card, field, 0, 0);
    raster::strokeRoundedRect(card, m + 3, m + 3, kW - 2 * m - 6, kH - 2 * m - 6, 3.0f, 1.2f,
                              hex(0xE3ECFF, 200));
    // The medallion: a ring with the four suits round a V.
    const float cx = kW / 2, cy = kH / 2;
    raster::fillEllipse(card, cx, cy, 30, 30,
                        Paint::vertical(hex(0x1A449A), cy - 30, hex(0x0E2760), cy + 30));
    raster::strokeEllipse(card, cx, cy, 30, 30, 2.0f, hex(0xE3ECFF));
    raster::strokeEllipse(card, cx, cy, 25.5f, 25.5f, 1.0f, hex(0xE3ECFF, 160));
    const Suit order[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int i = 0; i < 4; ++i) {
        const float a = -kPi / 2 + i * kPi / 2;
        drawSuit(card, order[i], cx + 19.5f * std::cos(a), cy + 19.5f * std::sin(a), 8.0f,
                 hex(0xE3ECFF));
    }
    Path v;
    v.moveTo(cx - 11, cy - 10).lineTo(cx - 5, cy - 10).lineTo(cx, cy + 4).lineTo(cx + 5, cy - 10);
    v.lineTo(cx + 11, cy - 10).lineTo(cx + 2.5f, cy + 12).lineTo(cx - 2.5f, cy + 12).close();
    raster::fillPath(card, v, Paint::vertical(hex(0xFFF1B8), cy - 10, hex(0xE8B923), cy + 12));
    return card;
}

Image parlourBack() {
    Image card(kCardWidth, kCardHeight);
    raster::fillRoundedRect(card, 0.5f, 0.5f, kW - 1, kH - 1, kRadius, hex(0xFCF6E6));
    raster::strokeRoundedRect(card, 1.0f, 1.0f, kW - 2, kH - 2, kRadius - 0.5f, 1.3f,
                              hex(0x7D6A48));
    const float m = 6.0f;
    Image field(kCardWidth, kCardHeight);
    raster::fillRoundedRect(field, m, m, kW - 2 * m, kH - 2 * m, 6.0f,
                            Paint::vertical(hex(0x8A1430), m, hex(0x560A1C), kH - m));
    // Overlapping circles on a square grid make a quatrefoil lattice.
    Image pattern(kCardWidth, kCardHeight);
    const float step = 14.0f;
    for (float yy = m; yy < kH; yy += step)
        for (float xx = m; xx < kW; xx += step)
            raster::strokeEllipse(pattern, xx, yy, step / 2, step / 2, 0.9f, hex(0xE9C98A, 110));
    raster::blend(field, pattern, 0, 0);
    Image mask(kCardWidth, kCardHeight);
    raster::fillRoundedRect(mask, m, m, kW - 2 * m, kH - 2 * m, 6.0f, hex(0xFFFFFF));
    raster::applyMask(field, mask);
    raster::blend(card, field, 0, 0);
    raster::strokeRoundedRect(card, m + 3, m + 3, kW - 2 * m - 6, kH - 2 * m - 6, 4.0f, 1.4f,
                              hex(0xE9C98A));
    // A lozenge in the middle carrying a heart and a spade.
    const float cx = kW / 2, cy = kH / 2;
    Path lozenge;
    lozenge.moveTo(cx, cy - 40).lineTo(cx + 28, cy).lineTo(cx, cy + 40).lineTo(cx - 28, cy).close();
    raster::fillPath(card, lozenge,
                     Paint::vertical(hex(0x6E0F25), cy - 40, hex(0x420716), cy + 40));
    raster::strokePath(card, lozenge, 2.0f, hex(0xE9C98A));
    Path inner = lozenge.transformed(Transform::translate(cx, cy) * Transform::scale(0.8f, 0.8f) *
                                     Transform::translate(-cx, -cy));
    raster::strokePath(card, inner, 0.9f, hex(0xE9C98A, 180));
    drawSuit(card, Suit::Hearts, cx, cy - 9, 14.0f, hex(0xF3DDA8));
    drawSuit(card, Suit::Spades, cx, cy + 9, 14.0f, hex(0xF3DDA8), kPi);
    return card;
}

// "res/h7.png": the folder, the suit letter, the rank.
std::string cardFile(const char* folder, char suit, int rank) {
    std::string name = folder;
    name.push_back(suit);
    name.append(std::to_string(rank));
    name.append(".png");
    return name;
}

const char kSuitUpper[4] = {'C', 'D', 'H', 'S'};
const char kSuitLower[4] = {'c', 'd', 'h', 's'};

}  // namespace

void generateCards(const Fonts& fonts, const std::string& outDir, CardSet& cards) {
    const Design classic = classicDesign(fonts);
    const Design parlour = parlourDesign(fonts);
    Design classicFour = classic, parlourFour = parlour;
    classicFour.fourColour = parlourFour.fourColour = true;
    for (int si = 0; si < 4; ++si) {
        const Suit s = static_cast<Suit>(si);
        for (int rank = 1; rank <= 13; ++rank) {
            cards.classic[si][rank - 1] = classicCard(classic, fonts, s, rank);
            cards.parlour[si][rank - 1] = parlourCard(parlour, s, rank);
            save(outDir, cardFile("", kSuitUpper[si], rank), cards.classic[si][rank - 1]);
            save(outDir, cardFile("res/", kSuitLower[si], rank), cards.parlour[si][rank - 1]);
            save(outDir, cardFile("four/", kSuitUpper[si], rank),
                 classicCard(classicFour, fonts, s, rank));
            save(outDir, cardFile("four/res/", kSuitLower[si], rank),
                 parlourCard(parlourFour, s, rank));
        }
    }
    cards.classicJoker = jokerCard(classic, fonts, classic.black, hex(0x6E6E6E));
    cards.parlourJokerBlack = jokerCard(parlour, fonts, parlour.black, hex(0x5A5A66));
    cards.parlourJokerRed = jokerCard(parlour, fonts, parlour.red, hex(0xE8A33A));
    cards.classicBack = classicBack();
    cards.parlourBack = parlourBack();
    save(outDir, "JokerBlack.png", cards.classicJoker);
    save(outDir, "res/j52.png", cards.parlourJokerBlack);
    save(outDir, "res/j53.png", cards.parlourJokerRed);
    save(outDir, "CoverBlue.png", cards.classicBack);
    save(outDir, "res/coverblue.png", cards.parlourBack);
}

}  // namespace art
