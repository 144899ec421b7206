/*
 * Draws simple shapes into small images and checks the pixels against values known from geometry
 * or blending arithmetic. Most shape tests go through area(), which adds up alpha, so a
 * half-covered edge pixel counts as half a pixel and the total can be held against an exact
 * formula. Single pixels are then read where position, colour or clipping matters. Tolerances
 * leave room for rounding and edge coverage, while pixels well inside or outside a shape are
 * compared exactly. Each test builds its own images, so their order does not matter.
 */
#include "engine/backend/raster/draw.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using raster::Image;
using raster::Rgba;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// Sum of alpha over the image, in pixels: the painted area.
double area(const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            sum += img.get(x, y).a / 255.0;
    return sum;
}

TEST(Draw, ShapesCoverTheirGeometricArea) {
    constexpr double kPi = 3.14159265358979;
    struct Case {
        const char* name;
        void (*draw)(Image&);
        double expected;
    };
    // The expected areas follow from the shapes. The rounded rectangle loses (4 - pi) * r * r at
    // its corners, the ring of width 4 reaches from radius 28 to 32, and the line's two round ends
    // add one circle of radius 3.
    const Case cases[] = {
        {"rect", [](Image& i) { raster::fillRect(i, 10.25f, 10.5f, 30.5f, 20.0f, kRed); },
         30.5 * 20},
        {"circle", [](Image& i) { raster::fillEllipse(i, 50, 50, 20, 20, kRed); }, kPi * 400},
        {"ellipse", [](Image& i) { raster::fillEllipse(i, 50, 50, 30, 12, kRed); }, kPi * 360},
        {"rounded", [](Image& i) { raster::fillRoundedRect(i, 20, 20, 60, 40, 10, kRed); },
         60 * 40 - (4 - kPi) * 100},
        {"triangle",
         [](Image& i) {
             raster::fillPath(
                 i, raster::Path().moveTo(10, 10).lineTo(90, 10).lineTo(10, 70).close(), kRed);
         },
         0.5 * 80 * 60},
        {"ring", [](Image& i) { raster::strokeEllipse(i, 50, 50, 30, 30, 4, kRed); },
         kPi * (32 * 32 - 28 * 28)},
        {"line",
         [](Image& i) {
             raster::drawLine(i, {20, 50}, {80, 50}, 6, kRed);
         },
         60 * 6 + kPi * 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img(100, 100);
        c.draw(img);
        // Two percent plus two pixels: the rectangle of 610 may be off by about 14.
        EXPECT_NEAR(area(img), c.expected, c.expected * 0.02 + 2);
    }
}

TEST(Draw, EdgesAreAntialiasedAndInteriorsSolid) {
    Image img(100, 100);
    raster::fillEllipse(img, 50, 50, 30, 30, kRed);
    EXPECT_EQ(img.get(50, 50), kRed);
    EXPECT_EQ(img.get(5, 5).a, 0);
    // The circumference is about 188 pixels, so a hard-edged circle fails clearly while the exact
    // count is left open.
    int partial = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (img.get(x, y).a > 0 && img.get(x, y).a < 255) ++partial;
    EXPECT_GT(partial, 100);  // about one ring of pixels round the circumference
}

TEST(Draw, FillRulesDifferOnANestedSquare) {
    // Outer and inner squares drawn the same way round: non-zero fills the middle, even-odd
    // leaves a hole.
    raster::Path p;
    p.moveTo(10, 10).lineTo(90, 10).lineTo(90, 90).lineTo(10, 90).close();
    // Both squares wind the same way, so the middle has winding number 2: not zero, but even.
    // Reversing one of them would make it 0 and leave a hole under both rules.
    p.moveTo(30, 30).lineTo(70, 30).lineTo(70, 70).lineTo(30, 70).close();
    Image nonzero(100, 100), evenodd(100, 100);
    raster::fillPath(nonzero, p, kRed, raster::FillRule::NonZero);
    raster::fillPath(evenodd, p, kRed, raster::FillRule::EvenOdd);
    EXPECT_EQ(nonzero.get(50, 50), kRed);
    EXPECT_EQ(evenodd.get(50, 50).a, 0);
    EXPECT_EQ(evenodd.get(20, 50), kRed);
    EXPECT_NEAR(area(evenodd), 80 * 80 - 40 * 40, 2);
}

TEST(Draw, CurvesStaySmoothAfterScalingUp) {
    // A unit circle made of cubics, scaled to radius 40, must still be round.
    const float k = 0.5523f;
    raster::Path unit;
    unit.moveTo(1, 0).cubicTo(1, k, k, 1, 0, 1).cubicTo(-k, 1, -1, k, -1, 0);
    unit.cubicTo(-1, -k, -k, -1, 0, -1).cubicTo(k, -1, 1, -k, 1, 0).close();
    Image img(100, 100);
    // The scale applies first and the move second; the other way round, the centre would land at
    // 2000, far outside the image. The narrow area limit catches curves cut into too few straight
    // pieces at their unit size.
    raster::fillPath(
        img,
        unit.transformed(raster::Transform::translate(50, 50) * raster::Transform::scale(40, 40)),
        kRed);
    EXPECT_NEAR(area(img), 3.14159 * 1600, 10);
}

TEST(Draw, GradientRunsFromTopToBottomColour) {
    Image img(10, 100);
    // The colour at row 50 is near the middle of the range, so both channels come out close to
    // 127.
    raster::fillRect(img, 0, 0, 10, 100, raster::Paint::vertical(kRed, 0, kBlue, 100));
    EXPECT_GT(img.get(5, 1).r, 245);
    EXPECT_LT(img.get(5, 1).b, 10);
    EXPECT_GT(img.get(5, 98).b, 245);
    EXPECT_NEAR(img.get(5, 50).r, 127, 3);
    EXPECT_NEAR(img.get(5, 50).b, 127, 3);
}

TEST(Draw, BlendCompositesOverWithStraightAlpha) {
    Image dst(4, 4, {0, 0, 255, 255});
    Image src(2, 2, {255, 0, 0, 128});
    raster::blend(dst, src, 1, 1);
    const Rgba mixed = dst.get(1, 1);
    // Red is 255 * 128 / 255 = 128 and the blue left over is 255 * 127 / 255 = 127.
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_EQ(dst.get(0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(dst.get(3, 3), (Rgba{0, 0, 255, 255}));

    // Onto transparency the source colour is kept, not darkened.
    Image clear(2, 2);
    raster::blend(clear, src, 0, 0);
    EXPECT_EQ(clear.get(0, 0), (Rgba{255, 0, 0, 128}));

    // Partly outside the destination: clipped, not a crash.
    raster::blend(dst, Image(10, 10, kRed), 2, -5);
    EXPECT_EQ(dst.get(3, 3), kRed);
    EXPECT_EQ(dst.get(1, 3), (Rgba{0, 0, 255, 255}));
}

TEST(Draw, RotatedBlendTurnsTheSource) {
    // A wide bar turned a quarter round becomes a tall one.
    Image bar(40, 10, kRed);
    Image img(60, 60);
    // The bar is centred on (30, 30) and ends up covering about x 25 to 35 and y 10 to 50. The
    // point (12, 30) would be red if it had not turned.
    raster::blendTransformed(img, bar, 30, 30, 3.14159265f / 2);
    EXPECT_EQ(img.get(30, 12), kRed);
    EXPECT_EQ(img.get(12, 30).a, 0);
    EXPECT_NEAR(area(img), 400, 8);
}

TEST(Draw, ResizeAveragesAndBlurKeepsTheTotal) {
    Image checker(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.set(x, y, (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
    // Each small pixel averages a block of 4 by 4, half white and half black, giving about 127.5.
    const Image small = raster::resized(checker, 16, 16);
    ASSERT_EQ(small.width, 16);
    EXPECT_NEAR(small.get(7, 7).r, 128, 2);
    EXPECT_EQ(small.get(7, 7).a, 255);

    Image dot(41, 41);
    // The disc sits on the centre of pixel 20 and ends 14.5 pixels from the border, leaving room
    // for the blur to spread without losing alpha over the edge.
    raster::fillEllipse(dot, 20.5f, 20.5f, 6, 6, kRed);
    const double before = area(dot);
    raster::blur(dot, 3);
    EXPECT_NEAR(area(dot), before, before * 0.02);
    EXPECT_LT(dot.get(20, 20).a, 255);  // softened centre
    EXPECT_GT(dot.get(20, 30).a, 0);    // spread beyond the old edge
    EXPECT_EQ(dot.get(20, 20).r, 255);  // colour unchanged by spreading alpha
}

TEST(Draw, MaskCutsAwayEverythingOutsideIt) {
    Image img(20, 20, kBlue);
    Image mask(20, 20);
    // The edges fall on whole pixels, so exactly 100 pixels stay and the area limit can be tight.
    raster::fillRect(mask, 5, 5, 10, 10, Rgba{255, 255, 255, 255});
    raster::applyMask(img, mask);
    EXPECT_EQ(img.get(10, 10), kBlue);
    EXPECT_EQ(img.get(2, 2).a, 0);
    EXPECT_NEAR(area(img), 100, 0.01);
}

}  // namespace
