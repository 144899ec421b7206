#include "assets/ui.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/translate.h"

namespace art {

namespace {

const Rgba kWhite = hex(0xFFFFFF);
const Rgba kGold = hex(0xF3C44B);

// ---------------------------------------------------------------------------------------------
// Felt

// Smooth value noise on a grid of `cell` pixels, for the felt's slow mottling.
class ValueNoise {
  public:
    ValueNoise(int w, int h, int cell, uint64_t seed)
        : cell_(cell), gw_(w / cell + 2), gh_(h / cell + 2) {
        Rng rng(seed);
        grid_.resize(static_cast<size_t>(gw_) * gh_);
        for (float& v : grid_)
            v = rng.uniform();
    }
    float at(float x, float y) const {
        const float gx = x / cell_, gy = y / cell_;
        const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
        float fx = gx - ix, fy = gy - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        auto g = [&](int x0, int y0) { return grid_[static_cast<size_t>(y0) * gw_ + x0]; };
        const float top = g(ix, iy) + (g(ix + 1, iy) - g(ix, iy)) * fx;
        const float bottom = g(ix, iy + 1) + (g(ix + 1, iy + 1) - g(ix, iy + 1)) * fx;
        return top + (bottom - top) * fy;
    }

  private:
    int cell_, gw_, gh_;
    std::vector<float> grid_;
};

// Green baize: a lighter middle, darker edges, slow mottling and fine grain.
Image felt(int w, int h, Rgba centre, Rgba edge, uint64_t seed) {
    Image img(w, h);
    const ValueNoise coarse(w, h, 90, seed), fine(w, h, 9, seed + 1);
    Rng grain(seed + 2);
    const float cx = w / 2.0f, cy = h / 2.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            const float v = std::clamp(std::sqrt(dx * dx * 0.8f + dy * dy) / 1.25f, 0.0f, 1.0f);
            Rgba c = mix(centre, edge, v * v);
            const float n = (coarse.at(x, y) - 0.5f) * 0.10f + (fine.at(x, y) - 0.5f) * 0.05f +
                            (grain.uniform() - 0.5f) * 0.06f;
            c = shade(c, 1.0f + n);
            img.set(x, y, c);
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Buttons

Rgba lighter(Rgba c, float t) {
    return mix(c, kWhite, t);
}

// A raised, glossy rounded button body of the whole canvas size, with room at the bottom
// for its side and shadow. Pressed buttons sit lower and darker. Returns the face's centre.
PointF buttonBody(Image& img, float radius, Rgba base, bool pressed) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    const float side = pressed ? 2.0f : 5.0f;
    const float top = pressed ? 5.0f : 2.0f;
    const float faceH = h - 9.0f;
    if (pressed) base = shade(base, 0.78f);
    // Shadow, then the darker side showing below the face.
    Image shape(img.width, img.height);
    raster::fillRoundedRect(shape, 3, top + side, w - 6, faceH, radius, kWhite);
    drawShadow(img, shape, 0, 1, 2, hex(0x000000, 110));
    raster::fillRoundedRect(img, 3, top + side, w - 6, faceH, radius, shade(base, 0.55f));
    raster::fillRoundedRect(
        img, 3, top, w - 6, faceH, radius,
        Paint::vertical(lighter(base, 0.28f), top, shade(base, 0.92f), top + faceH));
    // Gloss over the upper half and a crisp rim. The gloss is a flat band with its own
    // rounded corners; on a round button those corners stand outside the circle, so the band
    // is cut to the face, inside the rim.
    Image gloss(img.width, img.height);
    raster::fillRoundedRect(gloss, 6, top + 3, w - 12, faceH * 0.45f, radius - 3,
                            Paint::vertical(hex(0xFFFFFF, pressed ? 40 : 80), top + 3,
                                            hex(0xFFFFFF, 8), top + 3 + faceH * 0.45f));
    Image face(img.width, img.height);
    raster::fillRoundedRect(face, 5, top + 2, w - 10, faceH - 4, radius - 2, kWhite);
    raster::applyMask(gloss, face);
    raster::blend(img, gloss, 0, 0);
    raster::strokeRoundedRect(img, 3.5f, top + 0.5f, w - 7, faceH - 1, radius - 0.5f, 1.4f,
                              shade(base, 0.5f));
    return {w / 2, top + faceH / 2};
}

Image captionButton(const Fonts& fonts, int w, int h, const std::string& caption, Rgba base,
                    bool pressed) {
    Image img(w, h);
    const PointF face = buttonBody(img, (h - 9) * 0.32f, base, pressed);
    const int size = static_cast<int>(std::lround((h - 9) * 0.5f));
    const Rgba outline = shade(pressed ? shade(base, 0.78f) : base, 0.35f);
    drawText(img, fonts.bold, caption, size, face.x, face.y, kWhite, Align::Center, 2, outline);
    return img;
}

// Round icon buttons share the body; the icon is drawn by the caller around the returned centre.
PointF roundButton(Image& img, Rgba base, bool pressed) {
    return buttonBody(img, img.width / 2.0f, base, pressed);
}

Path gearPath(float cx, float cy, float outer, float root, float hole, int teeth) {
    Path p;
    const float step = 2 * kPi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const float a = i * step;
        // Each tooth: flat top between two flanks, slightly narrower at the tip.
        const float pts[4][2] = {{a - step * 0.30f, root},
                                 {a - step * 0.18f, outer},
                                 {a + step * 0.18f, outer},
                                 {a + step * 0.30f, root}};
        for (int k = 0; k < 4; ++k) {
            const float x = cx + pts[k][1] * std::cos(pts[k][0]);
            const float y = cy + pts[k][1] * std::sin(pts[k][0]);
            (i == 0 && k == 0) ? p.moveTo(x, y) : p.lineTo(x, y);
        }
        const float mid = a + step * 0.5f;
        p.lineTo(cx + root * std::cos(mid), cy + root * std::sin(mid));
    }
    p.close();
    const int n = 32;
    for (int i = 0; i < n; ++i) {
        const float a = -2 * kPi * i / n;  // the other way round, though even-odd does not care
        i == 0 ? p.moveTo(cx + hole * std::cos(a), cy + hole * std::sin(a))
               : p.lineTo(cx + hole * std::cos(a), cy + hole * std::sin(a));
    }
    p.close();
    return p;
}

Image gearButton() {
    Image img(64, 68);
    const PointF c = roundButton(img, hex(0x3C4E68), false);
    raster::fillPath(img, gearPath(c.x, c.y + 1.5f, 17, 12.5f, 5.5f, 8), hex(0x1B2533, 150),
                     raster::FillRule::EvenOdd);
    raster::fillPath(img, gearPath(c.x, c.y, 17, 12.5f, 5.5f, 8), kWhite,
                     raster::FillRule::EvenOdd);
    return img;
}

Image homeButton(bool pressed) {
    Image img(64, 68);
    const PointF c = roundButton(img, hex(0x3C4E68), pressed);
    auto house = [&](float ox, float oy) {
        Path p;
        const float x = c.x + ox, y = c.y + oy;
        p.moveTo(x, y - 16).lineTo(x + 17, y - 1).lineTo(x + 12, y - 1).lineTo(x + 12, y + 14);
        p.lineTo(x - 12, y + 14).lineTo(x - 12, y - 1).lineTo(x - 17, y - 1).close();
        // Door.
        p.moveTo(x - 4, y + 14)
            .lineTo(x - 4, y + 4)
            .lineTo(x + 4, y + 4)
            .lineTo(x + 4, y + 14)
            .close();
        // Chimney.
        p.moveTo(x + 7, y - 13)
            .lineTo(x + 11, y - 13)
            .lineTo(x + 11, y - 6)
            .lineTo(x + 7, y - 9.5f)
            .close();
        return p;
    };
    raster::fillPath(img, house(0, 1.5f), hex(0x1B2533, 150), raster::FillRule::EvenOdd);
    raster::fillPath(img, house(0, 0), kWhite, raster::FillRule::EvenOdd);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Avatars and icons. The game writes a white 24-pixel number on each of them, centred
// iconHeight / 3 below the centre of the player's and the computer's icons and
// iconHeight / 5 below the centre of the deadwood one; a dark plate carries it there.

constexpr int kAvatarIconW = 90, kAvatarIconH = 120;
// The deadwood plate's well holds "58 -> 48" in the game's 24-pixel label, and the game
// writes "Deadwood" in 21 pixels above the well, kDeadwoodCaptionRise above the number's
// centre (layout::kDeadwoodCaptionRise).
constexpr int kDeadwoodIconW = 116, kDeadwoodIconH = 116;
constexpr float kDeadwoodWellW = 100, kDeadwoodWellH = 30, kDeadwoodCaptionRise = 28;
// About three digits of the game's 24-pixel label, with a margin.
constexpr float kPlateW = 70, kPlateH = 30;

// Where the game centres the number on an icon `h` pixels tall, `part` being 3 or 5.
float numberY(int h, float part) {
    return h / 2.0f + h / part;
}

// A dark rounded band centred on (cx, cy), rimmed in `accent`.
void drawPlate(Image& img, float cx, float cy, float w, float h, Rgba accent) {
    const float x = cx - w / 2, y = cy - h / 2, r = h * 0.36f;
    Image shape(img.width, img.height);
    raster::fillRoundedRect(shape, x, y, w, h, r, kWhite);
    drawShadow(img, shape, 0, 2, 2, hex(0x000000, 120));
    raster::fillRoundedRect(img, x, y, w, h, r,
                            Paint::vertical(hex(0x1D2736, 245), y, hex(0x0C121B, 250), y + h));
    // A faint inner top edge and a rim in the icon's colour.
    raster::strokeRoundedRect(img, x + 1.5f, y + 1.5f, w - 3, h - 3, r - 1.5f, 1.0f,
                              Paint::vertical(hex(0xFFFFFF, 40), y, hex(0xFFFFFF, 0), y + h / 2));
    raster::strokeRoundedRect(img, x + 0.5f, y + 0.5f, w - 1, h - 1, r - 0.5f, 1.3f, accent);
}

// The avatar disc, 80 pixels across, at the top of the icon.
constexpr float kDiscX = kAvatarIconW / 2.0f, kDiscY = 40;

void avatarDisc(Image& img, Rgba top, Rgba bottom) {
    Image shape(img.width, img.height);
    raster::fillEllipse(shape, kDiscX, kDiscY, 36, 36, kWhite);
    drawShadow(img, shape, 0, 2, 2, hex(0x000000, 120));
    raster::fillEllipse(img, kDiscX, kDiscY, 36, 36,
                        Paint::vertical(top, kDiscY - 36, bottom, kDiscY + 36));
}

// `content` is drawn in an 80 x 80 box and lands in the disc.
void finishDisc(Image& img, Image& content) {
    Image mask(80, 80);
    raster::fillEllipse(mask, 40, 40, 34.5f, 34.5f, kWhite);
    raster::applyMask(content, mask);
    raster::blend(img, content, static_cast<int>(kDiscX - 40), static_cast<int>(kDiscY - 40));
    raster::strokeEllipse(img, kDiscX, kDiscY, 35, 35, 3.0f, hex(0xF4F7FB));
    raster::strokeEllipse(img, kDiscX, kDiscY, 37, 37, 1.0f, hex(0x000000, 90));
}

// The disc over the plate for the match points.
Image avatarIcon(Rgba top, Rgba bottom, Image& content) {
    Image img(kAvatarIconW, kAvatarIconH);
    drawPlate(img, kAvatarIconW / 2.0f, numberY(kAvatarIconH, 3), kPlateW, kPlateH,
              mix(top, kWhite, 0.35f));
    avatarDisc(img, top, bottom);
    finishDisc(img, content);
    return img;
}

Image playerIcon() {
    Image person(80, 80);
    const Paint body = Paint::vertical(hex(0xFFFFFF), 24, hex(0xD6E4F5), 80);
    raster::fillEllipse(person, 40, 74, 25, 22, body);
    raster::fillEllipse(person, 40, 33, 13.5f, 14.5f, body);
    // A soft line where the head meets the shoulders.
    raster::strokeEllipse(person, 40, 33, 14.5f, 15.5f, 2.0f, hex(0x1E4C96, 120));
    raster::fillEllipse(person, 40, 33, 13.5f, 14.5f, body);
    return avatarIcon(hex(0x5AA0EE), hex(0x1E4C96), person);
}

Image cpuIcon() {
    Image robot(80, 80);
    const Rgba metal = hex(0xE9EDF2), edge = hex(0x3A2550);
    // Antenna.
    raster::drawLine(robot, {40, 14}, {40, 24}, 2.5f, metal);
    raster::fillEllipse(robot, 40, 13, 4, 4, hex(0xFF6B6B));
    // Ears, head, neck and shoulders.
    raster::fillRoundedRect(robot, 17, 34, 6, 14, 2, shade(metal, 0.85f));
    raster::fillRoundedRect(robot, 57, 34, 6, 14, 2, shade(metal, 0.85f));
    raster::fillRoundedRect(robot, 21, 24, 38, 32, 8,
                            Paint::vertical(kWhite, 24, hex(0xC9D1DB), 56));
    raster::strokeRoundedRect(robot, 21, 24, 38, 32, 8, 1.4f, edge);
    raster::fillRoundedRect(robot, 35, 56, 10, 6, 1, shade(metal, 0.8f));
    raster::fillRoundedRect(robot, 16, 61, 48, 24, 9,
                            Paint::vertical(hex(0xDDE3EA), 61, hex(0xAAB4C0), 85));
    // Screen eyes and a grille mouth.
    raster::fillRoundedRect(robot, 26, 30, 28, 14, 5, hex(0x1D2633));
    raster::fillEllipse(robot, 33.5f, 37, 4, 4, hex(0x4DE3FF));
    raster::fillEllipse(robot, 46.5f, 37, 4, 4, hex(0x4DE3FF));
    for (int i = 0; i < 4; ++i)
        raster::fillRect(robot, 31.0f + i * 5, 48, 2.5f, 4, edge);
    return avatarIcon(hex(0xB35BD0), hex(0x4B1F66), robot);
}

// A small fanned pair of cards over a plate: room along its top for the game's "DEADWOOD",
// and below the caption a darker well where the game writes the count.
Image deadwoodIcon(const Fonts& fonts) {
    Image img(kDeadwoodIconW, kDeadwoodIconH);
    const float cx = kDeadwoodIconW / 2.0f, numberCy = numberY(kDeadwoodIconH, 5);
    const float wellTop = numberCy - kDeadwoodWellH / 2;
    const float plateTop = numberCy - kDeadwoodCaptionRise - 13;
    const float plateW = kDeadwoodWellW + 12, plateH = wellTop + kDeadwoodWellH + 5 - plateTop;

    Image mini(30, 42);
    raster::fillRoundedRect(mini, 0.5f, 0.5f, 29, 41, 4, kWhite);
    raster::strokeRoundedRect(mini, 1, 1, 28, 40, 3.5f, 1.2f, hex(0x777777));
    Image red = mini, black = mini;
    drawText(red, fonts.bold, "7", 13, 7.5f, 8.5f, hex(0xD3122C));
    drawSuit(red, Suit::Hearts, 17, 27, 14, hex(0xD3122C));
    drawText(black, fonts.bold, "K", 13, 7.5f, 8.5f, hex(0x141414));
    drawSuit(black, Suit::Spades, 17, 27, 14, hex(0x141414));
    Image fan(img.width, img.height);
    raster::blendTransformed(fan, black, cx - 10, 20, -0.34f);
    raster::blendTransformed(fan, red, cx + 9, 19, 0.22f);

    // The plate first, so that the cards stand on it.
    Image shape(img.width, img.height);
    raster::fillRoundedRect(shape, cx - plateW / 2, plateTop, plateW, plateH, 11, kWhite);
    drawShadow(img, shape, 0, 2, 2, hex(0x000000, 120));
    raster::fillRoundedRect(
        img, cx - plateW / 2, plateTop, plateW, plateH, 11,
        Paint::vertical(hex(0x2E3C52, 250), plateTop, hex(0x18212E, 250), plateTop + plateH));
    raster::strokeRoundedRect(img, cx - plateW / 2 + 0.5f, plateTop + 0.5f, plateW - 1, plateH - 1,
                              10.5f, 1.2f, hex(0xFFFFFF, 110));
    raster::fillRoundedRect(
        img, cx - kDeadwoodWellW / 2, wellTop, kDeadwoodWellW, kDeadwoodWellH, 9,
        Paint::vertical(hex(0x070B11, 250), wellTop, hex(0x111824, 250), wellTop + kDeadwoodWellH));
    raster::strokeRoundedRect(img, cx - kDeadwoodWellW / 2 + 0.5f, wellTop + 0.5f,
                              kDeadwoodWellW - 1, kDeadwoodWellH - 1, 8.5f, 1.0f,
                              withAlpha(kGold, 90));

    drawShadow(img, fan, 1, 2, 2, hex(0x000000, 120));
    raster::blend(img, fan, 0, 0);
    return img;
}

Image selectionGlow() {
    Image img(139, 188);
    Image glow(139, 188);
    raster::strokeRoundedRect(glow, 7, 7, 125, 174, 9, 5.0f, kWhite);
    raster::blur(glow, 2);
    raster::blend(img, glow, 0, 0);
    raster::strokeRoundedRect(img, 5.5f, 5.5f, 128, 177, 10.5f, 2.5f, kWhite);
    raster::strokeRoundedRect(img, 3.0f, 3.0f, 133, 182, 12.5f, 1.0f, hex(0xFFFFFF, 120));
    return img;
}

// The meld marker, tinted by the game with the meld's colour. The face beneath it is plain paper,
// so the marker brings its own backing: a soft dark rim that the tint leaves dark, which keeps a
// pale colour apart from white paper.
Image square() {
    Image img(24, 24);
    raster::fillRoundedRect(img, 0.5f, 0.5f, 23, 23, 6.5f, hex(0x000000, 60));
    raster::fillRoundedRect(img, 2, 2, 20, 20, 5, Paint::vertical(kWhite, 2, hex(0xE8E8E8), 22));
    raster::strokeRoundedRect(img, 2.5f, 2.5f, 19, 19, 4.5f, 1.1f, hex(0x707070));
    return img;
}

// ---------------------------------------------------------------------------------------------
// Slider and check box

Image sliderBar(bool filled) {
    Image img(300, 16);
    if (filled) {
        raster::fillRoundedRect(img, 0.5f, 0.5f, 299, 15, 7.5f,
                                Paint::vertical(hex(0x9BEBFF), 0, hex(0x1E9BD8), 16));
        raster::fillRoundedRect(img, 4, 2, 292, 5, 2.5f, hex(0xFFFFFF, 90));
        raster::strokeRoundedRect(img, 1, 1, 298, 14, 7, 1.2f, hex(0x0E5E8A));
    } else {
        raster::fillRoundedRect(img, 0.5f, 0.5f, 299, 15, 7.5f,
                                Paint::vertical(hex(0x05080C, 200), 0, hex(0x1F2833, 190), 16));
        raster::strokeRoundedRect(img, 1, 1, 298, 14, 7, 1.2f, hex(0xFFFFFF, 70));
    }
    return img;
}

Image sliderNode(Rgba ring, bool pressed, bool disabled) {
    Image img(36, 36);
    Image shape(36, 36);
    raster::fillEllipse(shape, 18, 18, 14, 14, kWhite);
    if (!disabled) drawShadow(img, shape, 0, 2, 2, hex(0x000000, 130));
    const Rgba top = disabled ? hex(0xB8BCC2) : (pressed ? hex(0xE6F7FF) : kWhite);
    const Rgba bottom = disabled ? hex(0x8E939A) : (pressed ? hex(0xA9DDF5) : hex(0xCDD5DE));
    raster::fillEllipse(img, 18, 18, 14, 14, Paint::vertical(top, 4, bottom, 32));
    raster::strokeEllipse(img, 18, 18, 14, 14, 1.3f, disabled ? hex(0x6E737A) : hex(0x4A5868));
    if (pressed) raster::strokeEllipse(img, 18, 18, 16.5f, 16.5f, 2.0f, ring);
    raster::fillEllipse(img, 18, 18, 4.5f, 4.5f, disabled ? hex(0x777C83) : ring);
    if (disabled) {
        for (size_t i = 3; i < img.pixels.size(); i += 4)
            img.pixels[i] = static_cast<uint8_t>(img.pixels[i] * 0.75f);
    }
    return img;
}

Image checkBox(int state) {  // 0 normal, 1 pressed, 2 disabled
    Image img(40, 40);
    const Rgba top = state == 2 ? hex(0xA7ABB1, 200) : (state == 1 ? hex(0xE3F5FF) : hex(0xFFFFFF));
    const Rgba bottom =
        state == 2 ? hex(0x8A8F96, 200) : (state == 1 ? hex(0xB5E0F7) : hex(0xD9DEE5));
    const Rgba border = state == 2 ? hex(0x6A6F76) : (state == 1 ? hex(0x1E88D8) : hex(0x4A5868));
    Image shape(40, 40);
    raster::fillRoundedRect(shape, 3, 3, 34, 34, 8, kWhite);
    if (state != 2) drawShadow(img, shape, 0, 2, 2, hex(0x000000, 110));
    raster::fillRoundedRect(img, 3, 3, 34, 34, 8, Paint::vertical(top, 3, bottom, 37));
    raster::strokeRoundedRect(img, 3.5f, 3.5f, 33, 33, 7.5f, state == 1 ? 2.4f : 1.6f, border);
    return img;
}

Image checkMark(bool disabled) {
    Image img(40, 40);
    const std::vector<PointF> tick = {{10, 21}, {17, 28}, {31, 11}};
    raster::strokePolyline(img, tick, false, 7.5f, disabled ? hex(0x4F545A, 200) : hex(0x0D5A26));
    raster::strokePolyline(img, tick, false, 4.5f, disabled ? hex(0x9A9FA5) : hex(0x2BC45A));
    return img;
}

// ---------------------------------------------------------------------------------------------
// Panels

// Dark rounded panel; `titleHeight` > 0 adds a lighter title strip at the top. Translucent
// unless `opaque`, for panels that stand over the cards: even a few percent of a card's white
// through the dark body draws ghost pips under the panel's own captions.
Image panel(int w, int h, float radius, int titleHeight, bool opaque = false) {
    Image img(w, h);
    const uint8_t bodyTop = opaque ? 255 : 232, bodyBottom = opaque ? 255 : 236;
    const uint8_t strip = opaque ? 255 : 235;
    raster::fillRoundedRect(img, 1, 1, w - 2.0f, h - 2.0f, radius,
                            Paint::vertical(hex(0x1A2738, bodyTop), 0, hex(0x0B121C, bodyBottom),
                                            static_cast<float>(h)));
    if (titleHeight > 0) {
        Image band(w, h);
        raster::fillRoundedRect(band, 1, 1, w - 2.0f, titleHeight + radius, radius,
                                Paint::vertical(hex(0x3A5F8F, strip), 0, hex(0x223D60, strip),
                                                static_cast<float>(titleHeight)));
        Image mask(w, h);
        raster::fillRect(mask, 0, 0, static_cast<float>(w), static_cast<float>(titleHeight),
                         kWhite);
        raster::applyMask(band, mask);
        raster::blend(img, band, 0, 0);
        raster::fillRect(img, 12, static_cast<float>(titleHeight), w - 24.0f, 2,
                         withAlpha(kGold, 200));
    }
    raster::strokeRoundedRect(img, 1.5f, 1.5f, w - 3.0f, h - 3.0f, radius - 0.5f, 2.0f,
                              hex(0xFFFFFF, 90));
    raster::strokeRoundedRect(img, 4.5f, 4.5f, w - 9.0f, h - 9.0f, radius - 3.5f, 1.0f,
                              hex(0xFFFFFF, 28));
    return img;
}

// The game draws the options panel at 1.15 times its size on the middle of the table, with its
// rows from 200 points above the table's middle down to the Back button 272 below it: in the
// picture's own pixels the first captions stand 174 above its centre, so the title strip ends
// a good way above them.
constexpr int kOptionsW = 740, kOptionsH = 540, kOptionsTitle = 75;

Image optionsPanel(const Fonts& fonts) {
    Image img = panel(kOptionsW, kOptionsH, 24, kOptionsTitle, true);
    // Its title is the game's to write (table_nodes::AddPanelText).
    (void)fonts;
    return img;
}

Image messagePanel() {
    Image img(700, 120);
    raster::fillRoundedRect(img, 1, 1, 698, 118, 28,
                            Paint::vertical(hex(0x1C2A3D, 215), 0, hex(0x0A1019, 225), 120));
    raster::fillRoundedRect(img, 8, 6, 684, 40, 20,
                            Paint::vertical(hex(0xFFFFFF, 34), 6, hex(0xFFFFFF, 0), 46));
    raster::strokeRoundedRect(img, 1.5f, 1.5f, 697, 117, 27.5f, 2.0f, hex(0xFFFFFF, 100));
    raster::strokeRoundedRect(img, 5, 5, 690, 110, 24, 1.0f, withAlpha(kGold, 90));
    return img;
}

// The game draws this flipped upside down, so the tail is drawn at the top to end up
// pointing down. The body is centred in the picture, where the game centres its text.
Image speechBubble() {
    const int w = 260, h = 110;
    const float top = 18, bottom = 92, left = 3, right = w - 3.0f, r = 18;
    const float k = r * 0.5523f;
    Path p;
    p.moveTo(left + r, top);
    p.lineTo(58, top).lineTo(70, 2).lineTo(88, top);
    p.lineTo(right - r, top).cubicTo(right - r + k, top, right, top + r - k, right, top + r);
    p.lineTo(right, bottom - r)
        .cubicTo(right, bottom - r + k, right - r + k, bottom, right - r, bottom);
    p.lineTo(left + r, bottom)
        .cubicTo(left + r - k, bottom, left, bottom - r + k, left, bottom - r);
    p.lineTo(left, top + r).cubicTo(left, top + r - k, left + r - k, top, left + r, top);
    p.close();
    Image img(w, h);
    raster::fillPath(img, p, Paint::vertical(hex(0x2B5797, 245), top, hex(0x16305C, 245), bottom));
    raster::strokePath(img, p, 3.0f, hex(0xE6EEFF));
    return img;
}

// ---------------------------------------------------------------------------------------------
// Result panels. Their number labels are placed by the game at offsets from the centre
// (x right, y up); the captions here are laid out round those spots.

PointF fromCentre(const Image& img, float x, float y) {
    return {img.width / 2.0f + x, img.height / 2.0f - y};
}

Image statsPanel(const Fonts& fonts) {
    Image img = panel(600, 450, 24, 54);
    // The words (title, heads, rows) are the game's to write, in the player's
    // language (table_nodes::AddPanelText); the picture keeps their places.
    (void)fonts;
    const float columns[2] = {40, 164};
    // Light columns behind the numbers.
    for (float cx : columns) {
        const PointF top = fromCentre(img, cx, 168);
        raster::fillRoundedRect(img, top.x - 56, top.y, 112, 293, 12, hex(0xFFFFFF, 18));
    }
    const PointF rule = fromCentre(img, 0, -75);
    raster::fillRect(img, 40, rule.y - 1, img.width - 80.0f, 2, withAlpha(kGold, 170));
    // Quiet suit marks in the space under the table.
    const Suit order[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int i = 0; i < 4; ++i)
        drawSuit(img, order[i], img.width / 2.0f + (i - 1.5f) * 34, 400, 18, hex(0xFFFFFF, 60));
    return img;
}

Image scorePanel(const Fonts& fonts) {
    Image img = panel(640, 220, 22, 52);
    (void)fonts;  // its title is the game's to write
    // A faint well for the formula the game writes at y = -10; nothing is drawn in it.
    const PointF c = fromCentre(img, 0, -10);
    raster::fillRoundedRect(img, 24, c.y - 32, img.width - 48.0f, 64, 14, hex(0x000000, 70));
    raster::strokeRoundedRect(img, 24.5f, c.y - 31.5f, img.width - 49.0f, 63, 13.5f, 1.0f,
                              hex(0xFFFFFF, 40));
    return img;
}

Image winsPanel(const Fonts& fonts, const Image& player, const Image& cpu) {
    Image img = panel(520, 330, 22, 54);
    (void)fonts;  // its words are the game's to write
    const float xs[2] = {-120, 120};
    const Image* icons[2] = {&player, &cpu};
    for (int i = 0; i < 2; ++i) {
        const PointF icon = fromCentre(img, xs[i], 25);
        const Image small = raster::resized(*icons[i], 62, 62);
        raster::blend(img, small, static_cast<int>(icon.x - 31), static_cast<int>(icon.y - 31));
        // A plate for the count the game writes at y = -106.
        const PointF count = fromCentre(img, xs[i], -106);
        raster::fillRoundedRect(img, count.x - 60, count.y - 26, 120, 52, 14, hex(0x000000, 80));
        raster::strokeRoundedRect(img, count.x - 59.5f, count.y - 25.5f, 119, 51, 13.5f, 1.0f,
                                  hex(0xFFFFFF, 50));
    }
    const PointF mid = fromCentre(img, 0, -78);
    raster::fillRect(img, mid.x - 1, mid.y - 70, 2, 120, hex(0xFFFFFF, 40));
    return img;
}

// ---------------------------------------------------------------------------------------------
// Option icons for the two card designs

Image cardIcon(const Image& card, bool on) {
    Image img(70, 90);
    const Image small = raster::resized(card, 58, 81);
    if (on) {
        Image glow(70, 90);
        raster::strokeRoundedRect(glow, 4, 3.5f, 62, 85, 8, 4.0f, hex(0xFFE066));
        raster::blur(glow, 2);
        raster::blend(img, glow, 0, 0);
        raster::blend(img, small, 6, 5);
        raster::strokeRoundedRect(img, 4.5f, 3.5f, 61, 84, 7, 2.5f, hex(0xFFD23F));
    } else {
        Image dim = small;
        for (size_t i = 0; i < dim.pixels.size(); i += 4) {
            // Greyed and darkened: clearly the choice not taken.
            const int grey = (dim.pixels[i] * 3 + dim.pixels[i + 1] * 6 + dim.pixels[i + 2]) / 10;
            for (int k = 0; k < 3; ++k)
                dim.pixels[i + k] = static_cast<uint8_t>((dim.pixels[i + k] + grey) / 2 * 0.6f);
            dim.pixels[i + 3] = static_cast<uint8_t>(dim.pixels[i + 3] * 0.85f);
        }
        raster::blend(img, dim, 6, 5);
        raster::strokeRoundedRect(img, 5.5f, 4.5f, 59, 82, 6, 1.0f, hex(0xFFFFFF, 70));
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Title screen

// The name in gold with a dark outline and a drop shadow.
void drawTitle(Image& img, const Fonts& fonts, const std::string& text, int size, float cx,
               float cy) {
    const int outline = 5;
    Image outlined = fonts.bold.render(text, size, hex(0x2A1A05), outline, hex(0x2A1A05));
    Image fill = fonts.bold.render(text, size, kWhite);
    recolour(fill, hex(0xFFF4C2), hex(0xD99A1E));
    Image shadow(img.width, img.height);
    const int x = static_cast<int>(cx - outlined.width / 2.0f);
    const Bounds ink = inkBounds(outlined);
    const int y = static_cast<int>(cy - (ink.y0 + ink.y1) / 2.0f);
    raster::blend(shadow, outlined, x + 4, y + 8);
    for (size_t i = 0; i < shadow.pixels.size(); i += 4)
        shadow.pixels[i + 3] = shadow.pixels[i + 3] * 150 / 255;
    raster::blur(shadow, 6);
    raster::blend(img, shadow, 0, 0);
    raster::blend(img, outlined, x, y);
    raster::blend(img, fill, x + outline, y + outline);
}

// The felts reach past the 1136 x 640 design area on every side: the game draws them centred
// on it, and a screen from 4:3 to 21:9 shows more of them on its long side.
constexpr int kFeltW = 1512, kFeltH = 852;
constexpr int kFeltX = (kFeltW - 1136) / 2, kFeltY = (kFeltH - 640) / 2;

Image crop(const Image& from, int x0, int y0, int w, int h) {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.set(x, y, from.get(x0 + x, y0 + y));
    return out;
}

// The menu's felt: under the title screen, whose own felt is its middle, so that the two
// meet without a seam.
Image menuFelt() {
    Image img = felt(kFeltW, kFeltH, hex(0x1F6E43), hex(0x06200F), 7);
    // Soft light from above, falling on the title.
    Image light(kFeltW, kFeltH);
    raster::fillEllipse(light, 568 + kFeltX, 120 + kFeltY, 520, 230, hex(0xFFFFFF, 26));
    raster::blur(light, 40);
    raster::blend(img, light, 0, 0);
    // A faint band of suits across the top, from edge to edge.
    const Suit order[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    for (int i = -4; i < 28; ++i)
        drawSuit(img, order[(i + 4) % 4], kFeltX + 24 + i * 47.3f, kFeltY + 26, 16,
                 hex(0xFFFFFF, 34));
    return img;
}

Image titleScreen(const Fonts& fonts, const CardSet& cards, const Image& underFelt) {
    Image img = crop(underFelt, kFeltX, kFeltY, 1136, 640);

    // Two fans of cards low on either side, leaving the middle free for the menu buttons.
    auto fan = [&](float px, float py, const std::vector<const Image*>& hand, float spread,
                   float tilt) {
        const int n = static_cast<int>(hand.size());
        Image layer(1136, 640);
        for (int i = 0; i < n; ++i) {
            const float a = tilt + spread * (i - (n - 1) / 2.0f);
            // Rotate about a pivot below the cards, like a hand held in the fingers.
            const float radius = 170;
            const float cx = px + radius * std::sin(a), cy = py - radius * std::cos(a);
            raster::blendTransformed(layer, *hand[i], cx, cy, a, 1.0f);
        }
        drawShadow(img, layer, 6, 10, 8, hex(0x000000, 140));
        raster::blend(img, layer, 0, 0);
    };
    // Drawn left to right, so the last card of each fan lies on top.
    fan(232, 600,
        {&cards.classic[2][9], &cards.classic[1][10], &cards.classic[0][11], &cards.classic[2][12],
         &cards.classic[3][0]},
        0.26f, -0.10f);
    fan(904, 600,
        {&cards.parlour[3][9], &cards.parlour[0][10], &cards.parlour[1][11], &cards.parlour[3][12],
         &cards.parlour[2][0]},
        0.26f, 0.10f);

    drawTitle(img, fonts, "Velantra", 150, 568, 150);
    // The logo: the game's name and what it is, in every language alike.
    drawCaption(img, fonts.bold, "G I N   R U M M Y", 30, 568, 262, hex(0xEAF3EC),
                hex(0x000000, 190), 2.5f);
    raster::fillRect(img, 568 - 250, 262, 120, 2, withAlpha(kGold, 170));
    raster::fillRect(img, 568 + 130, 262, 120, 2, withAlpha(kGold, 170));
    return img;
}

}  // namespace

void generateUi(const Fonts& fonts, const CardSet& cards, const std::string& outDir) {
    save(outDir, "TapeteVelantra.jpg", felt(kFeltW, kFeltH, hex(0x2A8250), hex(0x0F3D22), 1));
    const Image underTitle = menuFelt();
    save(outDir, "MenuFelt.jpg", underTitle, 80);
    save(outDir, "Background.png", titleScreen(fonts, cards, underTitle));

    const Rgba blue = hex(0x2F7DE1), green = hex(0x22A45D), amber = hex(0xE8950C),
               teal = hex(0x17A398), slate = hex(0x6F7D90);
    struct Caption {
        const char* file;
        const char* text;
        int w, h;
        Rgba colour;
        const char* pressedFile;
    };
    // TRANSLATORS: a button's caption, in bold on a button of the width
    // given (in pixels, the caption at about 30 px); keep it short.
    const Caption captions[] = {
        {"Knock.png", NC_("button", "Knock"), 200, 68, blue, nullptr},
        {"Gin.png", NC_("button", "Gin"), 200, 68, green, nullptr},
        {"BigGin.png", NC_("button", "Big Gin"), 200, 68, amber, nullptr},
        {"Continue.png", NC_("button", "Continue"), 200, 68, teal, nullptr},
        {"Pass.png", NC_("button", "Pass"), 200, 68, slate, nullptr},
        {"Review.png", NC_("button", "Review"), 200, 68, hex(0x6C4AB6), nullptr},
        {"Back.png", NC_("button", "Back"), 180, 62, slate, nullptr},
        {"NewGame.png", NC_("button", "New Game"), 240, 74, green, "NewGameSelected.png"},
        {"Resume.png", NC_("button", "Resume"), 240, 74, blue, "ResumeSelected.png"},
        {"PlayButton.png", NC_("button", "Play"), 240, 80, green, "PlayButtonSelected.png"},
        {"RulesButton.png", NC_("button", "Rules"), 240, 80, blue, "RulesButtonSelected.png"},
        {"Hint.png", NC_("button", "Hint"), 110, 54, amber, "HintSelected.png"},
        {"More.png", NC_("button", "More"), 150, 56, slate, nullptr},
        // A little wider than More: without words the two pictures would be one.
        {"FirstPage.png", NC_("button", "Page 1"), 156, 56, slate, nullptr},
        {"ReadRulesButton.png", NC_("button", "Read Rules"), 240, 80, teal,
         "ReadRulesButtonSelected.png"},
        {"StatisticsButton.png", NC_("button", "Statistics"), 240, 80, amber,
         "StatisticsButtonSelected.png"},
        {"InstallButton.png", NC_("button", "Install"), 240, 70, hex(0x6C4AB6),
         "InstallButtonSelected.png"},
        {"DayButton.png", NC_("button", "Deal of the Day"), 300, 60, hex(0xB5446E),
         "DayButtonSelected.png"},
        {"Share.png", NC_("button", "Share"), 180, 68, hex(0x6C4AB6), nullptr},
        {"ResetButton.png", NC_("button", "Reset"), 180, 62, hex(0xC0392B), nullptr},
        {"YesButton.png", NC_("button", "Yes, reset"), 200, 62, hex(0xC0392B), nullptr},
        {"NoButton.png", NC_("button", "Keep them"), 200, 62, green, nullptr},
        // The language choice in Options: the game writes the language's name.
        {"LanguageButton.png", "", 300, 56, slate, nullptr},
    };
    for (const Caption& c : captions) {
        // The words are the game's to write, in the player's language
        // (table_nodes::AddCaption): the picture is the plain button.
        (void)c.text;
        save(outDir, c.file, captionButton(fonts, c.w, c.h, "", c.colour, false));
        if (c.pressedFile)
            save(outDir, c.pressedFile, captionButton(fonts, c.w, c.h, "", c.colour, true));
    }
    save(outDir, "Options.png", gearButton());
    save(outDir, "home_button.png", homeButton(false));
    save(outDir, "home_button_selected.png", homeButton(true));

    const Image player = playerIcon(), cpu = cpuIcon();
    save(outDir, "PlayerIcon.png", player);
    save(outDir, "CpuIcon.png", cpu);
    save(outDir, "Deadwood.png", deadwoodIcon(fonts));
    save(outDir, "Selected.png", selectionGlow());
    save(outDir, "cuadrado.png", square());

    save(outDir, "Panel.png", optionsPanel(fonts));
    save(outDir, "MsgPanel.png", messagePanel());
    save(outDir, "bocadillo.png", speechBubble());
    save(outDir, "stats.png", statsPanel(fonts));
    save(outDir, "Score.png", scorePanel(fonts));
    save(outDir, "TotalWinsPlayers.png", winsPanel(fonts, player, cpu));

    save(outDir, "Slider_Back.png", sliderBar(false));
    save(outDir, "Slider_PressBar.png", sliderBar(true));
    const Rgba ring = hex(0x1E9BD8);
    save(outDir, "SliderNode_Normal.png", sliderNode(ring, false, false));
    save(outDir, "SliderNode_Press.png", sliderNode(ring, true, false));
    save(outDir, "SliderNode_Disable.png", sliderNode(ring, false, true));
    save(outDir, "CheckBox_Normal.png", checkBox(0));
    save(outDir, "CheckBox_Press.png", checkBox(1));
    save(outDir, "CheckBox_Disable.png", checkBox(2));
    save(outDir, "CheckBoxNode_Normal.png", checkMark(false));
    save(outDir, "CheckBoxNode_Disable.png", checkMark(true));

    // The king of hearts shows off each design best: paper, index and court art at once.
    save(outDir, "CardIconAOff.png", cardIcon(cards.classic[2][12], false));
    save(outDir, "CardIconAOn.png", cardIcon(cards.classic[2][12], true));
    save(outDir, "CardIconBOff.png", cardIcon(cards.parlour[2][12], false));
    save(outDir, "CardIconBOn.png", cardIcon(cards.parlour[2][12], true));
}

}  // namespace art
