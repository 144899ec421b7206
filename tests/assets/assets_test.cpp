#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/backend/raster/image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDir = VELANTRA_TEST_ASSET_DIR;

const char kSuits[4] = {'C', 'D', 'H', 'S'};

// Builds a face's file name from an uppercase suit letter and an unpadded rank. The alternative
// design sits in res/ with the letter lowered by ASCII offset: ('H', 12, false) gives "H12.png",
// and ('H', 12, true) gives "res/h12.png". A suit outside 'A' to 'Z' would not turn into a letter.
std::string face(char suit, int rank, bool alternative) {
    if (!alternative) return std::string(1, suit) + std::to_string(rank) + ".png";
    return "res/" + std::string(1, static_cast<char>(suit - 'A' + 'a')) + std::to_string(rank) +
           ".png";
}

// Lists 4 suits x 13 ranks x 2 designs, which is 104 faces, then three jokers and two backs, 109
// names in all. The size test and the rounded-corner test run over the whole list, so a name added
// here must be a 125 x 174 picture with transparent corners.
std::vector<std::string> cardFiles() {
    std::vector<std::string> names;
    for (bool alt : {false, true})
        for (char s : kSuits)
            for (int r = 1; r <= 13; ++r)
                names.push_back(face(s, r, alt));
    for (const char* n :
         {"JokerBlack.png", "res/j52.png", "res/j53.png", "CoverBlue.png", "res/coverblue.png"})
        names.push_back(n);
    return names;
}

const std::vector<std::string> kInterface = {"TapeteVelantra.jpg",
                                             "Selected.png",
                                             "Knock.png",
                                             "Gin.png",
                                             "BigGin.png",
                                             "Continue.png",
                                             "Pass.png",
                                             "NewGame.png",
                                             "NewGameSelected.png",
                                             "Resume.png",
                                             "ResumeSelected.png",
                                             "Back.png",
                                             "Options.png",
                                             "home_button.png",
                                             "home_button_selected.png",
                                             "PlayerIcon.png",
                                             "CpuIcon.png",
                                             "Deadwood.png",
                                             "Panel.png",
                                             "MsgPanel.png",
                                             "bocadillo.png",
                                             "cuadrado.png",
                                             "Slider_Back.png",
                                             "Slider_PressBar.png",
                                             "SliderNode_Normal.png",
                                             "SliderNode_Press.png",
                                             "SliderNode_Disable.png",
                                             "CheckBox_Normal.png",
                                             "CheckBox_Press.png",
                                             "CheckBox_Disable.png",
                                             "CheckBoxNode_Normal.png",
                                             "CheckBoxNode_Disable.png",
                                             "CardIconAOff.png",
                                             "CardIconAOn.png",
                                             "CardIconBOff.png",
                                             "CardIconBOn.png",
                                             "stats.png",
                                             "Score.png",
                                             "TotalWinsPlayers.png",
                                             "Background.png",
                                             "MenuFelt.jpg",
                                             "PlayButton.png",
                                             "PlayButtonSelected.png",
                                             "RulesButton.png",
                                             "RulesButtonSelected.png"};

raster::Image load(const std::string& name) {
    raster::Image img;
    std::string error;
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this function
    // returns an image. A failed load therefore marks the test as failed but lets it go on with
    // whatever is in img.
    EXPECT_TRUE(raster::loadImage((kDir / name).string(), img, &error)) << error;
    return img;
}

// Weighted brightness from 0 to 255, as the three weights add up to 1. Pure red gives about 76 and
// pure blue about 29. Alpha plays no part, so callers that care about transparency must weigh or
// test it themselves.
double luminance(raster::Rgba p) {
    return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
}

// The red and black tests cannot both hold, since one needs r above 140 and the other r below 70.
// Blended edge pixels count as neither: a half-faded red such as (230, 128, 128) fails the green
// limit, so smooth outlines do not upset the exact zero counts.
bool isRedInk(raster::Rgba p) {
    return p.a > 200 && p.r > 140 && p.g < 80 && p.b < 90;
}
bool isBlackInk(raster::Rgba p) {
    return p.a > 200 && p.r < 70 && p.g < 70 && p.b < 70;
}

// Mean alpha-weighted luminance of the opaque part of a picture.
double meanLuminance(const raster::Image& img) {
    double sum = 0, weight = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const raster::Rgba p = img.get(x, y);
            sum += luminance(p) * p.a;
            weight += p.a;
        }
    // A fully transparent or empty picture has no weight and gives 0 instead of dividing by zero.
    // With weights, a pixel of luminance 200 at alpha 255 beside a black one at alpha 0 averages
    // 200, not 100.
    return weight > 0 ? sum / weight : 0;
}

// Brightest pixel in a box given relative to the picture's centre, x right and y up, the way
// the game places its labels.
double brightestAround(const raster::Image& img, int cx, int cy, int halfW, int halfH) {
    double best = 0;
    // Turns the y-up offset into a row counted from the top: in a picture 100 pixels tall, cy =
    // -10 gives row 60. Both ends of the box are included, so it is 2 * halfW + 1 pixels wide.
    const int px = img.width / 2 + cx, py = img.height / 2 - cy;
    for (int y = py - halfH; y <= py + halfH; ++y)
        for (int x = px - halfW; x <= px + halfW; ++x) {
            // Pixels off the picture are skipped, so a box may overhang an edge. A box wholly
            // outside yields 0, which would satisfy a "less than" check, so the coordinates passed
            // in must lie on the picture.
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const raster::Rgba p = img.get(x, y);
            // Scaling by alpha gives the brightness the pixel would have over black, so an
            // invisible white pixel counts as 0 and a half-transparent one as about 128.
            best = std::max(best, luminance(p) * p.a / 255.0);
        }
    return best;
}

std::vector<char> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The braces pick the vector's iterator-pair constructor, because stream iterators do not
    // convert to char. A file that cannot be opened gives an empty vector and no error; parseWav()
    // and the rules-page test both reject empty input.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Assets, EveryPictureExistsAndDecodes) {
    std::vector<std::string> all = cardFiles();
    all.insert(all.end(), kInterface.begin(), kInterface.end());
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        const raster::Image img = load(name);
        EXPECT_FALSE(img.empty());
    }
    EXPECT_TRUE(fs::exists(kDir / "fonts/arial.ttf"));
    // Only the sizes of the two fonts are compared. This form of file_size throws when a file is
    // missing, which gtest reports as a failure of the test.
    EXPECT_EQ(fs::file_size(kDir / "fonts/arial.ttf"), fs::file_size(VELANTRA_TEST_FONT_REGULAR));
    // The font's own licence goes with it.
    EXPECT_GT(fs::file_size(kDir / "fonts/LICENSE-LiberationSans.txt"), 1000u);
}

TEST(Assets, PicturesHaveTheSizesTheGameLaysOutFor) {
    struct Case {
        std::string name;
        int w, h;
    };
    // The felts reach past the design area on every side, for screens from 4:3 to 21:9.
    std::vector<Case> cases = {{"TapeteVelantra.jpg", 1512, 852},
                               {"MenuFelt.jpg", 1512, 852},
                               {"Background.png", 1136, 640}};
    for (const std::string& n : cardFiles())
        cases.push_back({n, 125, 174});
    // The game's icon, square, at every size a desktop theme or a home screen asks for.
    for (int size : {16, 32, 48, 64, 128, 192, 256, 512})
        cases.push_back({"icons/icon-" + std::to_string(size) + ".png", size, size});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const raster::Image img = load(c.name);
        EXPECT_EQ(img.width, c.w);
        EXPECT_EQ(img.height, c.h);
    }
    // Roughly-sized pieces: within the ranges the layout expects.
    struct Range {
        const char* name;
        int minW, maxW, minH, maxH;
    };
    for (const Range& r :
         {Range{"Selected.png", 130, 150, 180, 200}, Range{"Knock.png", 170, 250, 55, 85},
          Range{"PlayButton.png", 170, 250, 55, 85}, Range{"cuadrado.png", 16, 30, 16, 30},
          Range{"Slider_Back.png", 200, 400, 10, 24}, Range{"Panel.png", 600, 800, 400, 560}}) {
        SCOPED_TRACE(r.name);
        const raster::Image img = load(r.name);
        EXPECT_GE(img.width, r.minW);
        EXPECT_LE(img.width, r.maxW);
        EXPECT_GE(img.height, r.minH);
        EXPECT_LE(img.height, r.maxH);
    }
    EXPECT_EQ(load("Slider_Back.png").width, load("Slider_PressBar.png").width);
}

TEST(Assets, CornerIndexIsRedForRedSuitsAndBlackForBlackSuits) {
    // The strip a fanned hand leaves showing: the left 44 pixels, the index in its upper part.
    for (bool alt : {false, true}) {
        for (char s : kSuits) {
            for (int r = 1; r <= 13; ++r) {
                const std::string name = face(s, r, alt);
                SCOPED_TRACE(name);
                const raster::Image img = load(name);
                int red = 0, black = 0;
                // The strip covers 106 rows by 40 columns, 4240 pixels, starting a little inside
                // the card's edge. More than 250 of them must be the suit's own ink and none the
                // other ink. That holds for the picture cards too, so their artwork must keep the
                // wrong colour out of this strip.
                for (int y = 4; y < 110; ++y)
                    for (int x = 2; x < 42; ++x) {
                        red += isRedInk(img.get(x, y));
                        black += isBlackInk(img.get(x, y));
                    }
                const bool redSuit = s == 'D' || s == 'H';
                EXPECT_GT(redSuit ? red : black, 250);
                EXPECT_EQ(redSuit ? black : red, 0);
            }
        }
    }
}

TEST(Assets, MeldMarkerLandsOnClearPaperOnEveryFace) {
    // The game centres the marker at (centre x - width / 2.7, centre y + height / 3.1), y up,
    // on cards drawn at full size and on the alternative ones drawn at 95 %, with the marker at
    // its own size. Every pixel of a face that the marker's ink covers must be paper, nothing
    // darker than the paper of its row, lest the marker hide the rank again.
    const raster::Image marker = load("cuadrado.png");
    ASSERT_GE(marker.width, 18);
    // The game's y-up offset becomes a row from the top by changing its sign. This gives cx of
    // about 62.5 - 46.3 = 16.2 and cy of about 87 - 56.1 = 30.9, near the card's upper left
    // corner.
    const double cx = 125 / 2.0 - 125 / 2.7, cy = 174 / 2.0 - 174 / 3.1;

    std::vector<std::pair<std::string, double>> faces;
    for (bool alt : {false, true})
        for (char s : kSuits)
            for (int r = 1; r <= 13; ++r)
                faces.push_back({face(s, r, alt), alt ? 0.95 : 1.0});
    faces.push_back({"JokerBlack.png", 1.0});
    faces.push_back({"res/j52.png", 0.95});
    faces.push_back({"res/j53.png", 0.95});
    for (const auto& [name, scale] : faces) {
        SCOPED_TRACE(name);
        const raster::Image img = load(name);
        // Whether the marker's ink lands on the face's pixel (x, y), judged at its centre.
        auto covered = [&, scale = scale](int x, int y) {
            // Maps a face pixel's centre into the marker's own pixels. With a marker 20 wide at
            // scale 1, x = 16 gives (16.5 - 16.2) + 10, so column 10. At 0.95 each face pixel
            // spans less of the marker, which then covers about 21 face pixels instead of 20.
            const double mx = (x + 0.5 - cx) * scale + marker.width / 2.0;
            const double my = (y + 0.5 - cy) * scale + marker.height / 2.0;
            // The negative test must come before the cast, which truncates towards zero: -0.4
            // would otherwise become column 0 and count as covered.
            if (mx < 0 || my < 0 || mx >= marker.width || my >= marker.height) return false;
            return marker.get(static_cast<int>(mx), static_cast<int>(my)).a >= 16;
        };
        int spot = 0, dark = 0;
        for (int y = 0; y < img.height; ++y) {
            // The paper of this row: its most common opaque colour.
            std::map<uint32_t, int> counts;
            for (int x = 0; x < img.width; ++x) {
                const raster::Rgba p = img.get(x, y);
                // The colour is packed into one integer to serve as a map key. Partly transparent
                // pixels are left out, so the softened edge of the card cannot be taken for paper.
                if (p.a == 255) ++counts[uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b];
            }
            // On an empty map max_element returns end(), which must not be dereferenced, so a row
            // with no opaque pixel is passed over.
            if (counts.empty()) continue;
            const uint32_t paper =
                std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                    // Compares by count, not by colour. When two colours are equally common, the
                    // one with the smaller packed value wins, because the map is ordered by key
                    // and max_element keeps the first maximum.
                    return a.second < b.second;
                })->first;
            const double paperLuminance = luminance(
                {uint8_t(paper >> 16), uint8_t(paper >> 8), uint8_t(paper), uint8_t(255)});
            for (int x = 0; x < img.width; ++x) {
                if (!covered(x, y)) continue;
                ++spot;
                EXPECT_GT(paperLuminance, 200) << y;
                const raster::Rgba p = img.get(x, y);
                // Three levels of slack allow for faint shading in the paper. Any transparency
                // counts as dark too, since the marker would then stand partly off the card.
                dark += p.a < 255 || luminance(p) < paperLuminance - 3;
            }
        }
        // Shows that the loop really measured something: if the marker were placed off the card or
        // were nearly empty, dark would be 0 for no reason.
        EXPECT_GT(spot, 300);  // the marker is about 20 pixels square
        EXPECT_EQ(dark, 0);
    }
}

// A loose card shows nothing where the marker would go: a frame or any other mark kept empty
// there reads as an unticked box on every card a meld does not hold (and on the menu's cards).
TEST(Assets, NoFaceCarriesAnEmptySpotForTheMarker) {
    // The same spot as in the marker test, truncated to column 16 and row 30. The box around it
    // spans columns 5 to 27 and rows 17 to 43, slightly more than the marker itself, so a frame
    // drawn just around the spot is found as well.
    const int cx = static_cast<int>(125 / 2.0 - 125 / 2.7),
              cy = static_cast<int>(174 / 2.0 - 174 / 3.1);
    std::vector<std::string> faces;
    for (bool alt : {false, true})
        for (char s : kSuits)
            for (int r = 1; r <= 13; ++r)
                faces.push_back(face(s, r, alt));
    for (const char* joker : {"JokerBlack.png", "res/j52.png", "res/j53.png"})
        faces.push_back(joker);
    for (const std::string& name : faces) {
        SCOPED_TRACE(name);
        const raster::Image img = load(name);
        int marked = 0;
        for (int y = cy - 13; y <= cy + 13; ++y) {
            // The paper of this row: its brightest pixel.
            double paper = 0;
            for (int x = 0; x < img.width; ++x)
                paper = std::max(paper, luminance(img.get(x, y)));
            // Here the paper is the row's brightest pixel, not its most common colour, so the
            // tolerance is 6 levels instead of 3. Pixels brighter than the rest of the row cannot
            // count as marks themselves, but they raise the level the others are held to.
            for (int x = cx - 11; x <= cx + 11; ++x)
                marked += luminance(img.get(x, y)) < paper - 6;
        }
        EXPECT_EQ(marked, 0);
    }
}

TEST(Assets, CardsHaveRoundedTransparentCornersAndOpaqueFaces) {
    for (const std::string& name : cardFiles()) {
        SCOPED_TRACE(name);
        const raster::Image img = load(name);
        // The first pair names its type so that the others can be plain braces. 124 and 173 are
        // the last column and row of a 125 x 174 card.
        for (auto [x, y] : {std::pair{0, 0}, {124, 0}, {0, 173}, {124, 173}})
            EXPECT_EQ(img.get(x, y).a, 0);
        EXPECT_EQ(img.get(62, 87).a, 255);
        EXPECT_EQ(img.get(62, 2).a, 255);
    }
}

TEST(Assets, TheTwoDesignsLookDifferent) {
    for (char s : kSuits) {
        for (int r = 1; r <= 13; ++r) {
            SCOPED_TRACE(face(s, r, false));
            const raster::Image a = load(face(s, r, false)), b = load(face(s, r, true));
            // Must stop the test on a mismatch, because the loop below indexes both pixel arrays
            // by the size of the first.
            ASSERT_EQ(a.pixels.size(), b.pixels.size());
            double diff = 0;
            for (size_t i = 0; i < a.pixels.size(); ++i)
                diff += std::abs(a.pixels[i] - b.pixels[i]);
            // Average absolute difference per stored value. Identical pictures give 0, and a small
            // change in one spot is averaged away over the whole card, so passing takes a broad
            // difference in design.
            EXPECT_GT(diff / a.pixels.size(), 8.0);
        }
    }
    const raster::Image backA = load("CoverBlue.png"), backB = load("res/coverblue.png");
    const raster::Rgba a = backA.get(30, 40), b = backB.get(30, 40);
    EXPECT_GT(a.b, a.r);  // blue back
    EXPECT_GT(b.r, b.b);  // the alternative one is not
}

TEST(Assets, PressedButtonsAreDarkerThanTheirNormalState) {
    for (const char* base : {"NewGame", "Resume", "PlayButton", "RulesButton", "home_button"}) {
        SCOPED_TRACE(base);
        const std::string pressed =
            std::string(base) + (std::string(base) == "home_button" ? "_selected" : "Selected");
        const raster::Image up = load(std::string(base) + ".png"), down = load(pressed + ".png");
        EXPECT_EQ(up.width, down.width);
        EXPECT_EQ(up.height, down.height);
        EXPECT_LT(meanLuminance(down), meanLuminance(up) - 8);
    }
}

// The round buttons at the table's top corners: nothing light stands outside their dark rim
// (the gloss band's corners once stood out above the circle, a white arc at the top).
TEST(Assets, RoundButtonsShowNothingLightOutsideTheirRim) {
    for (const char* name : {"Options.png", "home_button.png", "home_button_selected.png"}) {
        SCOPED_TRACE(name);
        const raster::Image img = load(name);
        int outside = 0;
        std::string first;
        for (int y = 0; y < img.height; ++y) {
            int left = img.width, right = -1;  // the row's dark rim
            for (int x = 0; x < img.width; ++x) {
                const raster::Rgba p = img.get(x, y);
                if (p.a >= 150 && std::max({p.r, p.g, p.b}) < 90) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            for (int x = 0; x < img.width; ++x) {
                const raster::Rgba p = img.get(x, y);
                if ((x >= left && x <= right) || p.a <= 8 || luminance(p) < 120) continue;
                if (!outside++)
                    first = std::to_string(x) + "," + std::to_string(y) + " alpha " +
                            std::to_string(p.a);
            }
        }
        EXPECT_EQ(outside, 0) << "light pixels outside the rim, the first at " << first;
    }
}

// The keyboard's focus frame looks like none of the table's other frames: not the pulsing
// white and light blue of the piles one may draw from, not the hint's amber; and it is made
// of corner brackets, heavier at the corners than along the edges.
TEST(Assets, TheKeyboardFocusFrameHasItsOwnColourAndShape) {
    const raster::Image focus = load("FocusFrame.png");
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < focus.height; ++y)
        for (int x = 0; x < focus.width; ++x) {
            const raster::Rgba p = focus.get(x, y);
            if (p.a < 200 || std::max({p.r, p.g, p.b}) < 120) continue;  // its colour, not its rim
            r += p.r;
            g += p.g;
            b += p.b;
            weight += 1;
        }
    ASSERT_GT(weight, 300);
    r /= weight;
    g /= weight;
    b /= weight;
    // The tints the table gives Selected.png: the piles' pulse runs between the first two, the
    // hint's glow is the third.
    const double others[][3] = {{255, 255, 255}, {120, 232, 254}, {255, 176, 32}};
    for (const auto& o : others) {
        const double d =
            std::sqrt((r - o[0]) * (r - o[0]) + (g - o[1]) * (g - o[1]) + (b - o[2]) * (b - o[2]));
        EXPECT_GT(d, 120) << "too close to " << o[0] << "/" << o[1] << "/" << o[2];
    }
    // Opaque pixels in a corner square and in a square of the same size on the middle of an edge.
    auto opaqueIn = [&](int x0, int y0, int size) {
        int n = 0;
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x)
                n += focus.get(x, y).a >= 200;
        return n;
    };
    const int s = 24, w = focus.width, h = focus.height;
    const int corners[4] = {opaqueIn(0, 0, s), opaqueIn(w - s, 0, s), opaqueIn(0, h - s, s),
                            opaqueIn(w - s, h - s, s)};
    const int edges[4] = {opaqueIn(w / 2 - s / 2, 0, s), opaqueIn(w / 2 - s / 2, h - s, s),
                          opaqueIn(0, h / 2 - s / 2, s), opaqueIn(w - s, h / 2 - s / 2, s)};
    for (int c : corners)
        for (int e : edges)
            EXPECT_GT(c, 2 * e) << "a corner bracket against an edge";
}

TEST(Assets, TintedPicturesAreLightSoTheTintShows) {
    for (const char* name : {"Selected.png", "cuadrado.png"}) {
        SCOPED_TRACE(name);
        // Transparent pixels have no weight in the mean, so it judges just the visible part of the
        // picture, however small that is.
        EXPECT_GT(meanLuminance(load(name)), 200);
    }
}

TEST(Assets, SpeechBubbleIsDarkWithItsTailAtTheTop) {
    const raster::Image img = load("bocadillo.png");
    // The game flips it upside down and writes white text at its centre.
    EXPECT_GT(img.get(img.width / 2, img.height / 2).a, 230);
    EXPECT_LT(luminance(img.get(img.width / 2, img.height / 2)), 110);
    // Row 6 from the top must cross the tail, while the row six up from the bottom edge must be
    // empty. A picture stored the other way up would fail, which matters because the game's flip
    // would then put the tail on the wrong side.
    int topInk = 0, bottomInk = 0;
    for (int x = 0; x < img.width; ++x) {
        topInk += img.get(x, 6).a > 128;
        bottomInk += img.get(x, img.height - 6).a > 128;
    }
    EXPECT_GT(topInk, 0);
    EXPECT_EQ(bottomInk, 0);
}

TEST(Assets, PanelsLeaveTheGamesLabelSpotsClear) {
    // Captions are light text; the spots where the game writes numbers hold none.
    const raster::Image stats = load("stats.png");
    for (int x : {40, 164})
        for (int y : {100, 50, 0, -50, -100}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_LT(brightestAround(stats, x, y, 34, 14), 110);
        }
    // ...nor where the game writes the captions in the player's language, left of
    // the numbers (table_nodes::AddPanelText): light words on a dark ground.
    for (int y : {150, 100, 50, 0, -50, -100})
        EXPECT_LT(brightestAround(stats, y == 150 ? 40 : -110, y, 70, 12), 110) << y;

    const raster::Image score = load("Score.png");
    EXPECT_LT(brightestAround(score, 0, -10, score.width / 2 - 30, 26), 110);

    const raster::Image wins = load("TotalWinsPlayers.png");
    for (int x : {-120, 120}) {
        EXPECT_LT(brightestAround(wins, x, -106, 40, 16), 110);
        EXPECT_LT(brightestAround(wins, x, -50, 40, 12), 110);  // the game's "You" / "CPU"
    }
}

TEST(Assets, IconNumbersLandOnDarkPlates) {
    // The game writes a white 24-pixel number centred iconHeight / 3 below the centre of the
    // player's and the computer's icons and iconHeight / 5 below that of the deadwood one. Three
    // digits of it must stand on dark, opaque ground, with the picture itself above.
    struct Case {
        const char* name;
        double part;
    };
    for (const Case& c :
         {Case{"PlayerIcon.png", 3}, Case{"CpuIcon.png", 3}, Case{"Deadwood.png", 5}}) {
        SCOPED_TRACE(c.name);
        const raster::Image img = load(c.name);
        // For an icon 90 pixels tall with part 3, y0 is 45 + 30 = 75. The plate checked is then
        // rows 64 to 86 and 55 columns wide, 1265 pixels, and one light or see-through pixel among
        // them is enough to fail.
        const int x0 = img.width / 2, y0 = static_cast<int>(img.height / 2.0 + img.height / c.part);
        int light = 0, clear = 0;
        for (int y = y0 - 11; y <= y0 + 11; ++y)
            for (int x = x0 - 27; x <= x0 + 27; ++x) {
                ASSERT_TRUE(x >= 0 && y >= 0 && x < img.width && y < img.height) << x << "," << y;
                const raster::Rgba p = img.get(x, y);
                light += luminance(p) > 70;
                clear += p.a < 230;
            }
        EXPECT_EQ(light, 0);
        EXPECT_EQ(clear, 0);
        // Looks for the picture in the space above the plate. The first argument cancels the flip
        // inside brightestAround(): with y0 = 75 the centre row is 59 / 2 = 29 and the half height
        // 27, so rows 2 to 56 are searched, ending short of the plate at row 64.
        EXPECT_GT(brightestAround(img, 0, img.height / 2 - (y0 - 16) / 2, img.width / 2 - 4,
                                  (y0 - 16) / 2 - 2),
                  200);
    }
}

TEST(Assets, OptionsPanelIsOpaqueWithEveryRowOnItsBody) {
    // The game draws it at 1.15 times its size centred on the 1136 x 640 table, and places its
    // rows at these heights (y up): the "Rank" and "Suit" captions, six rows of settings and
    // the Back button, 62 points tall.
    const raster::Image img = load("Panel.png");
    const double scale = 1.15;
    EXPECT_GT(img.height * scale, 600);
    EXPECT_LT(img.height * scale, 640);
    EXPECT_LT(img.width * scale, 1136 - 2 * 60);  // clear of the icons at both sides
    for (int y = 8; y < img.height - 8; ++y)
        for (int x = 8; x < img.width - 8; ++x) {
            const bool inCorner =
                (x < 24 || x >= img.width - 24) && (y < 24 || y >= img.height - 24);
            if (inCorner) continue;
            ASSERT_GE(img.get(x, y).a, 240) << x << "," << y;
        }
    struct Row {
        double y, halfHeight;
    };
    for (const Row& r : {Row{520, 12}, Row{490, 20}, Row{420, 20}, Row{350, 20}, Row{280, 20},
                         Row{210, 20}, Row{140, 45}, Row{48, 31}}) {
        SCOPED_TRACE(r.y);
        const double centre = img.height / 2.0 - (r.y - 320) / scale;
        const int top = static_cast<int>(centre - r.halfHeight / scale);
        const int bottom = static_cast<int>(centre + r.halfHeight / scale);
        ASSERT_GE(top, 0);
        ASSERT_LT(bottom, img.height - 4);
        // The body is dark; the title strip and its gold rule are lighter.
        EXPECT_LT(
            brightestAround(img, 0, img.height / 2 - (top + bottom) / 2, 250, (bottom - top) / 2),
            45);
    }
    // The title strip is there, above the first captions, clear for the title
    // the game writes on it in the player's language.
    EXPECT_GT(luminance(img.get(img.width / 4, 20)), 55);
    EXPECT_LT(brightestAround(img, 0, img.height / 2 - 38, 60, 12), 150);
}

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0, dataBytes = 0;
    std::vector<int16_t> samples;
};

// Walks the chunks of a RIFF file and fills w, returning false on a bad header, a wrong length, a
// chunk running past the end, or missing format or sound data. Chunks of other kinds are skipped.
// Samples are read as 16-bit pairs whatever the format says, so callers must check w.bits before
// using them.
bool parseWav(const std::vector<char>& b, Wav& w) {
    // Reads little-endian: bytes 44 AC 00 00 give 0xAC44, which is 44100. The cast to uint8_t
    // comes first because char may be signed, and AC would then spread ones over the upper bits.
    // The offset is not checked here.
    auto u32 = [&](size_t o) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[o])) |
               static_cast<uint32_t>(static_cast<uint8_t>(b[o + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[o + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(b[o + 3])) << 24;
    };
    auto u16 = [&](size_t o) {
        return static_cast<uint16_t>(static_cast<uint8_t>(b[o]) | static_cast<uint8_t>(b[o + 1])
                                                                      << 8);
    };
    // The length test has to come first, since the header reads after it rely on at least 44
    // bytes.
    if (b.size() < 44 || std::string(b.data(), 4) != "RIFF" ||
        std::string(b.data() + 8, 4) != "WAVE")
        return false;
    // The stated size leaves out the first 8 bytes, so a file of 1000 bytes must say 992. This
    // catches both cut-off files and trailing extra bytes.
    if (u32(4) != b.size() - 8) return false;
    size_t at = 12;
    bool fmt = false;
    while (at + 8 <= b.size()) {
        const std::string id(b.data() + at, 4);
        const uint32_t size = u32(at + 4);
        if (at + 8 + size > b.size()) return false;
        if (id == "fmt ") {
            w.format = u16(at + 8);
            w.channels = u16(at + 10);
            w.rate = u32(at + 12);
            w.bits = u16(at + 22);
            fmt = true;
        } else if (id == "data") {
            w.dataBytes = size;
            for (uint32_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<int16_t>(u16(at + 8 + i)));
        }
        // Chunks are padded to an even length, but the padding is not part of their size: a 5-byte
        // chunk moves at on by 8 + 5 + 1 = 14. Without the last term the next id would be read one
        // byte early.
        at += 8 + size + (size & 1);
    }
    return fmt && w.dataBytes > 0;
}

TEST(Assets, SoundsAreValidPcmWithPlausibleLengths) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    for (const Case& c : {Case{"CardFlip.wav", 0.05, 0.3}, Case{"CardsShuffle.wav", 0.8, 2.0}}) {
        SCOPED_TRACE(c.name);
        Wav w;
        ASSERT_TRUE(parseWav(bytesOf(kDir / c.name), w));
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 44100u);
        EXPECT_EQ(w.bits, 16);
        // Samples divided by rate is the length only for one channel, which the check above
        // expects. At 44100 per second, the shortest card flip allowed is 2205 samples.
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        for (int16_t v : w.samples)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000);   // audible
        EXPECT_LT(peak, 32767);  // not clipped
        // Starts and ends quietly, so it never clicks.
        EXPECT_LT(std::abs(w.samples.front()), 200);
        EXPECT_LT(std::abs(w.samples.back()), 200);
    }
}

TEST(Assets, RulesPageStatesTheGamesNumbersAndStandsAlone) {
    const std::vector<char> bytes = bytesOf(kDir / "rules.html");
    const std::string page(bytes.begin(), bytes.end());
    ASSERT_FALSE(page.empty());
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);

    // The rules in their numbers, and the names the game shows.
    for (const char* needle : {"<b>52 cards</b>",
                               "<b>ten cards</b>",
                               "<b>10 or less</b>",
                               "<b>plus 10</b>",
                               "<b>plus 20</b>",
                               "<b>plus 31</b>",
                               "<b>more than 99 points</b>",
                               "<td class=\"big\">100</td>",
                               "<td class=\"big\">25</td>",
                               "<td class=\"big\">50</td>",
                               "<b>two cards</b>",
                               "<td>10, Jack, Queen, King</td><td>10</td>",
                               "<td>Ace</td><td>1</td>",
                               "Undercut(10)",
                               "<b>Very Easy</b>",
                               "<b>Easy</b>",
                               "<b>Normal</b>",
                               "<b>Hard</b>",
                               "<b>Very Hard</b>",
                               "<td>Sort By</td>",
                               "<td>Separate melds</td>",
                               "<td>Sound</td>",
                               "<td>Game speed</td>",
                               "<td>Difficulty</td>",
                               "<td>Cards</td>",
                               "<code>$XDG_DATA_HOME/velantra/settings</code>",
                               "<code>~/.local/share/velantra/settings</code>"}) {
        // The needles are compared with their markup, so changing a tag around a number or a label
        // fails here even when the wording stays the same.
        EXPECT_NE(page.find(needle), std::string::npos) << needle;
    }

    // Nothing is fetched from elsewhere and nothing runs.
    std::string lower = page;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Searched in the lowercase copy so that "<SCRIPT" is found too. These are plain substrings,
    // so "http" or "//" in the visible text or in a style comment fails as well.
    for (const char* banned : {"http", "//", "<script", "javascript:", "url(", "@import", "<link",
                               "src=", "<iframe", "<object", "<embed", "@font-face"}) {
        EXPECT_EQ(lower.find(banned), std::string::npos) << banned;
    }

    // Every element is closed, and every link inside the page has its target.
    for (const char* tag :
         {"html", "head", "body", "div", "header", "nav",  "section", "footer", "table",
          "tr",   "td",   "th",   "ul",  "ol",     "li",   "p",       "h1",     "h2",
          "h3",   "a",    "b",    "em",  "span",   "code", "style",   "title"}) {
        const std::string t = tag;
        // The space or ">" after the name keeps "<b" from matching "<body>" and "<head" from
        // matching "<header>". Only the counts are compared, not the nesting, and tags that never
        // close, such as "br", must stay out of the list.
        const std::regex open("<" + t + "[\\s>]"), close("</" + t + ">");
        const auto count = [&](const std::regex& r) {
            return std::distance(std::sregex_iterator(page.begin(), page.end(), r),
                                 std::sregex_iterator());
        };
        EXPECT_EQ(count(open), count(close)) << "<" << t << ">";
    }
    std::set<std::string> ids, links;
    const std::regex id("id=\"([^\"]+)\""), href("href=\"#([^\"]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), id); it != std::sregex_iterator();
         ++it)
        ids.insert((*it)[1]);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), href);
         it != std::sregex_iterator(); ++it)
        links.insert((*it)[1]);
    // Counts distinct targets, as the set drops repeats. It also keeps the loop below from passing
    // on a page where no link matched the pattern.
    EXPECT_GE(links.size(), 10u);
    for (const std::string& l : links)
        EXPECT_TRUE(ids.count(l)) << "#" << l;
}

// The page and the game's own rules screen (rules.txt, made from the page) speak to a phone's
// player as well as to a mouse's, and cover what the game offers beside the rules of play.
TEST(Assets, TheRulesCoverTheKeyboardHintStatisticsMasterAndBothOptionPages) {
    for (const char* file : {"rules.html", "rules.txt"}) {
        SCOPED_TRACE(file);
        const std::vector<char> bytes = bytesOf(kDir / file);
        const std::string text(bytes.begin(), bytes.end());
        ASSERT_FALSE(text.empty());
        std::string lower = text;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Every "click" comes with its "tap": "tap or click", "tapping or clicking".
        int clicks = 0;
        for (std::size_t at = lower.find("click"); at != std::string::npos;
             at = lower.find("click", at + 1)) {
            ++clicks;
            const std::size_t from = at >= 14 ? at - 14 : 0;
            EXPECT_NE(lower.substr(from, at - from).find("tap"), std::string::npos)
                << lower.substr(from, 40);
        }
        EXPECT_GE(clicks, 4);
        for (const char* words :
             {"Keyboard", "Up goes from your cards to the piles", "Escape closes them",
              "R reads these rules", "Hint", "the Master opponent", "Statistics",
              "matches you won and lost", "hints you used", "Master opponent", "off", "More",
              "Page 1", "Guidance", "Four-colour deck", "Large cards", "names the match in play",
              "New Game"})
            EXPECT_NE(text.find(words), std::string::npos) << words;
    }
}

TEST(Assets, GeneratorWritesTheSameBytesEveryRun) {
    // The process id keeps test runs going on at the same time out of each other's directory. It
    // is cleared first because an earlier run that stopped at the ASSERT below leaves its files
    // behind.
    const fs::path again =
        fs::temp_directory_path() / ("velantra_assets_again_" + std::to_string(::getpid()));
    fs::remove_all(again);
    // Paths are put in single quotes so that spaces in them survive the shell.
    std::string cmd = std::string("'") + VELANTRA_TEST_GENERATOR + "' --out '" + again.string() +
                      "' --font '" + VELANTRA_TEST_FONT_REGULAR + "'";
    const std::string bold = VELANTRA_TEST_FONT_BOLD, serif = VELANTRA_TEST_FONT_SERIF;
    // An optional font that is empty or marked NOTFOUND is left off the command line, so the
    // generator runs without that option. Only standard output is discarded below; its error
    // messages still reach the test log.
    if (bold.find("NOTFOUND") == std::string::npos && !bold.empty())
        cmd += " --bold '" + bold + "'";
    if (serif.find("NOTFOUND") == std::string::npos && !serif.empty())
        cmd += " --serif '" + serif + "'";
    cmd += " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int compared = 0;
    // Walks the fresh output, so a file found only in the asset directory is not compared. The
    // relative path carries subdirectories such as res/ over to the stored copy.
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), again);
        SCOPED_TRACE(rel.string());
        EXPECT_EQ(bytesOf(entry.path()), bytesOf(kDir / rel));
        ++compared;
    }
    // Without this, a generator that exits with 0 but writes nothing would pass.
    EXPECT_GT(compared, 150);
    fs::remove_all(again);
}

}  // namespace
