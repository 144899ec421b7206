/*
 * Runs a real font through loading, measuring and drawing, and checks relations between the
 * results, not stored reference pictures. FontTest loads the font anew for each test, as gtest
 * builds a new fixture object every time, while FontLoad starts from an unloaded font. The checks
 * compare the size measure gives with the image render returns, or read pixels back, partly
 * through inkOf. A failed load must leave the font unloaded and name the path in its message.
 */
#include "engine/backend/raster/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Ink {
    int count = 0;              // pixels with any coverage
    int top = -1, bottom = -1;  // first and last rows with ink
};

// Rows are scanned from the top, so the first covered pixel fixes top and the last one leaves its
// row in bottom. An image without ink gives count 0 and -1 for both rows.
Ink inkOf(const raster::Image& img) {
    Ink ink;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (img.get(x, y).a == 0) continue;
            ++ink.count;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    }
    return ink;
}

class FontTest : public ::testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on with a font that
    // failed to load.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font_.load(VELANTRA_TEST_FONT, &error)) << error;
    }
    raster::Font font_;
};

TEST(FontLoad, MissingOrBogusFilesFailWithAMessage) {
    raster::Font font;
    std::string error;
    EXPECT_FALSE(font.load("/nonexistent/font.ttf", &error));
    EXPECT_EQ(error, "/nonexistent/font.ttf: no such file");
    EXPECT_FALSE(font.loaded());

    const auto bogus = std::filesystem::temp_directory_path() / "raster_test_bogus.ttf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(bogus) << "this is not a font";
    EXPECT_FALSE(font.load(bogus.string(), &error));
    EXPECT_NE(error.find(bogus.string() + ": "), std::string::npos) << error;
    // The 2 covers the colon and space after the path: some reason must follow, but its wording is
    // left open.
    EXPECT_GT(error.size(), bogus.string().size() + 2);
    EXPECT_FALSE(font.loaded());
    std::filesystem::remove(bogus);

    const auto folder = std::filesystem::temp_directory_path() / "raster_test_folder.ttf";
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(font.load(folder.string(), &error));
    EXPECT_EQ(error, folder.string() + ": a folder, not a file");
    EXPECT_FALSE(font.loaded());
    std::filesystem::remove(folder);

    // Drawing with no face is harmless and draws nothing.
    EXPECT_TRUE(font.render("Gin", 20, {255, 255, 255, 255}).empty());
}

TEST_F(FontTest, RenderMatchesMeasureForTypicalLabels) {
    struct Case {
        const char* text;
        int size;
        int outline;
    };
    for (const Case c :
         {Case{"Knock", 32, 0}, Case{"Big Gin", 48, 3}, Case{"21 - 6 + Gin(20) = 35", 32, 0},
          Case{"Deals won\nFinal score", 24, 2}, Case{"Señor ♠", 20, 1}}) {
        SCOPED_TRACE(c.text);
        int w = 0, h = 0;
        font_.measure(c.text, c.size, c.outline, w, h);
        const raster::Image img = font_.render(c.text, c.size, {10, 20, 30, 255}, c.outline);
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        EXPECT_GT(inkOf(img).count, 0);
    }
}

// A font keeps what it looked up for the texts before (glyphs, kerning by
// size): texts at sizes taken in turn measure and draw as a fresh font draws
// them, kerned pairs among them.
TEST_F(FontTest, TextsAtSizesInTurnMeasureAsWithAFreshFont) {
    const char* const texts[] = {"AVAWATo Ty", "Wave, Yoke: LT", "12 -> 4", "Señor ♠ AV"};
    // The second round repeats every text and size after font_ has already handled them all, while
    // fresh starts empty each time. The size changes on every pass, so a value kept for 40 and
    // reused at 24 would show as a difference.
    for (int round = 0; round < 2; ++round) {
        for (const char* text : texts) {
            for (int size : {18, 40, 24}) {
                SCOPED_TRACE(std::string(text) + " at " + std::to_string(size));
                raster::Font fresh;
                std::string error;
                ASSERT_TRUE(fresh.load(VELANTRA_TEST_FONT, &error)) << error;
                int w = 0, h = 0, freshW = 0, freshH = 0;
                font_.measure(text, size, 0, w, h);
                fresh.measure(text, size, 0, freshW, freshH);
                EXPECT_EQ(w, freshW);
                EXPECT_EQ(h, freshH);
                const raster::Image img = font_.render(text, size, {255, 255, 255, 255});
                const raster::Image freshImg = fresh.render(text, size, {255, 255, 255, 255});
                EXPECT_EQ(img.pixels, freshImg.pixels);
            }
        }
    }
    // Kerning at work: the pair is narrower than its letters apart.
    int pair = 0, a = 0, v = 0, h = 0;
    font_.measure("AV", 40, 0, pair, h);
    font_.measure("A", 40, 0, a, h);
    font_.measure("V", 40, 0, v, h);
    EXPECT_LT(pair, a + v);
}

TEST_F(FontTest, InkHasTheRequestedColourWithAntialiasedEdges) {
    const raster::Rgba red{220, 30, 40, 255};
    const raster::Image img = font_.render("Gin 8", 40, red);
    int solid = 0, partial = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const raster::Rgba p = img.get(x, y);
            if (p.a == 0) continue;
            // Coverage goes into alpha alone: a half-covered edge pixel still reads 220, 30, 40.
            EXPECT_EQ(p.r, red.r);
            EXPECT_EQ(p.g, red.g);
            EXPECT_EQ(p.b, red.b);
            (p.a == 255 ? solid : partial)++;
        }
    }
    EXPECT_GT(solid, 50);
    EXPECT_GT(partial, 20);
}

TEST_F(FontTest, SizesScaleAndLinesStack) {
    int w32, h32, w64, h64;
    font_.measure("Velantra", 32, 0, w32, h32);
    font_.measure("Velantra", 64, 0, w64, h64);
    // Sizes are whole pixels, so doubling also doubles the rounding: a width of 100.4 taken as 101
    // gives 202 here, against 201 for 200.8.
    EXPECT_NEAR(w64, 2 * w32, 4);
    EXPECT_NEAR(h64, 2 * h32, 3);
    EXPECT_GE(h32, 32);

    int w1, h1, w2, h2, wLong, hLong;
    font_.measure("Gin", 30, 0, w1, h1);
    font_.measure("Continue", 30, 0, wLong, hLong);
    font_.measure("Gin\nContinue", 30, 0, w2, h2);
    EXPECT_EQ(h2, 2 * h1);
    EXPECT_EQ(w2, wLong);

    int we, he;
    font_.measure("", 30, 0, we, he);
    // Only the width of an empty text is pinned; its height is left unchecked.
    EXPECT_EQ(we, 0);
    EXPECT_TRUE(font_.render("", 30, {0, 0, 0, 255}).empty());
}

TEST_F(FontTest, BaselineIsTheSameForEveryLabelOfOneSize) {
    // Letters sitting on the baseline end on the same row whatever their height; a descender
    // goes below it.
    const raster::Rgba black{0, 0, 0, 255};
    const Ink x = inkOf(font_.render("x", 36, black));
    const Ink k = inkOf(font_.render("K", 36, black));
    const Ink g = inkOf(font_.render("g", 36, black));
    // Rows of separate images can be compared only because the image height follows the size and
    // not the letters, which the last check of this test confirms.
    EXPECT_EQ(x.bottom, k.bottom);
    EXPECT_GT(g.bottom, x.bottom);
    EXPECT_LT(k.top, x.top);
    EXPECT_EQ(font_.render("x", 36, black).height, font_.render("Kg", 36, black).height);
}

TEST_F(FontTest, OutlineSurroundsTheGlyphsInItsOwnColour) {
    const raster::Rgba white{255, 255, 255, 255}, blue{0, 0, 200, 255};
    const raster::Image plain = font_.render("Pass", 40, white);
    const raster::Image outlined = font_.render("Pass", 40, white, 3, blue);
    // An outline of 3 adds a margin on both sides, so 2 * 3 = 6 in each direction.
    EXPECT_EQ(outlined.width, plain.width + 6);
    EXPECT_EQ(outlined.height, plain.height + 6);

    int whiteInk = 0, blueInk = 0;
    for (int y = 0; y < outlined.height; ++y) {
        for (int x = 0; x < outlined.width; ++x) {
            const raster::Rgba p = outlined.get(x, y);
            // Only nearly opaque pixels count, and a blend of both colours, such as 128, 128, 228,
            // falls into neither total.
            if (p.a < 250) continue;
            if (p.r > 240 && p.g > 240 && p.b > 240) ++whiteInk;
            if (p.r < 15 && p.g < 15 && p.b > 185) ++blueInk;
        }
    }
    EXPECT_GT(whiteInk, 100);
    EXPECT_GT(blueInk, 100);
    EXPECT_GT(inkOf(outlined).count, inkOf(plain).count);

    // Glyph pixels that are solid without an outline stay the glyph's colour with one.
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x)
            if (plain.get(x, y).a == 255) {
                // The left and top margins move the glyph 3 pixels right and down, so plain pixel
                // (0, 0) lies at (3, 3).
                const raster::Rgba p = outlined.get(x + 3, y + 3);
                ASSERT_EQ(p, white) << x << "," << y;
            }
}

}  // namespace
