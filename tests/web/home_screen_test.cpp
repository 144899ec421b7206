// What a phone's home screen takes from the page: the manifest's icons (the
// generator's, at the sizes the manifest gives, one of them maskable with its
// aces inside the middle circle that every mask keeps) and the page's tags for
// a home screen that reads no manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "engine/backend/raster/image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = VELANTRA_TEST_ASSET_DIR;
const fs::path kPage = VELANTRA_TEST_PAGE_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A served icon ("icons/x.png") is the generator's file of that name.
raster::Image loadIcon(const std::string& src) {
    raster::Image img;
    std::string error;
    EXPECT_TRUE(raster::loadImage((kAssets / src).string(), img, &error)) << error;
    return img;
}

struct Zone {
    bool opaque = true;  // every pixel fully covered: a mask shows no hole
    double reach = 0;    // the farthest picture pixel from the centre, in sides
    long pictured = 0;   // pixels that are not felt
};

// The felt is a vertical gradient: the left edge of each row is its colour. A pixel
// that differs from it is picture; how far from the centre the picture reaches.
Zone measure(const raster::Image& img) {
    Zone z;
    const double side = img.width;
    for (int y = 0; y < img.height; ++y) {
        const raster::Rgba felt = img.get(0, y);
        for (int x = 0; x < img.width; ++x) {
            const raster::Rgba p = img.get(x, y);
            z.opaque &= p.a == 255;
            const int d =
                std::max({std::abs(p.r - felt.r), std::abs(p.g - felt.g), std::abs(p.b - felt.b)});
            if (d <= 24) continue;
            ++z.pictured;
            z.reach = std::max(z.reach, std::hypot(x + 0.5 - side / 2, y + 0.5 - side / 2) / side);
        }
    }
    return z;
}

}  // namespace

TEST(HomeScreen, TheManifestListsTheIconsAtTheirSizesWithMaskableOnesInsideTheSafeZone) {
    const nlohmann::json manifest = nlohmann::json::parse(readFile(kPage / "manifest.webmanifest"));
    EXPECT_EQ(manifest.value("theme_color", ""), "#0f3d22");
    std::set<std::string> maskableSizes, anySizes;
    for (const nlohmann::json& icon : manifest.at("icons")) {
        const std::string src = icon.at("src"), sizes = icon.at("sizes");
        const std::string purpose = icon.value("purpose", "any");
        SCOPED_TRACE(src);
        const raster::Image img = loadIcon(src);
        EXPECT_EQ(std::to_string(img.width) + "x" + std::to_string(img.height), sizes);
        (purpose == "maskable" ? maskableSizes : anySizes).insert(sizes);
        if (purpose != "maskable") continue;
        const Zone z = measure(img);
        EXPECT_TRUE(z.opaque) << "a mask would show holes";
        // The safe zone is the circle 80 % of the side across: 0.4 from the centre.
        EXPECT_LE(z.reach, 0.4) << "the picture reaches past the safe zone";
        EXPECT_GE(z.reach, 0.3) << "the picture is lost in the felt";
        EXPECT_GT(z.pictured, img.width * img.height / 8);
    }
    // The two sizes a home screen asks for, in both kinds.
    const std::set<std::string> wanted = {"192x192", "512x512"};
    EXPECT_EQ(maskableSizes, wanted);
    EXPECT_EQ(anySizes, wanted);
}

TEST(HomeScreen, TheMeasureFindsTheRoundedIconsAcesOutsideTheSafeZone) {
    // The desktop's icon has transparent corners and a larger fan: no mask may take it.
    const Zone z = measure(loadIcon("icons/icon-512.png"));
    EXPECT_FALSE(z.opaque);
    EXPECT_GT(z.reach, 0.4);
}

TEST(HomeScreen, ThePageCarriesTheTagsOfAHomeScreenThatReadsNoManifest) {
    const std::string page = readFile(kPage / "index.html");
    struct Tag {
        const char* name;
        const char* content;
    };
    for (const Tag& t :
         {Tag{"theme-color", "#0f3d22"}, Tag{"mobile-web-app-capable", "yes"},
          Tag{"apple-mobile-web-app-capable", "yes"}, Tag{"apple-mobile-web-app-title", "Velantra"},
          Tag{"apple-mobile-web-app-status-bar-style", "black-translucent"}}) {
        SCOPED_TRACE(t.name);
        EXPECT_NE(
            page.find(std::string("<meta name=\"") + t.name + "\" content=\"" + t.content + "\">"),
            std::string::npos);
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        page, m,
        std::regex("<link rel=\"apple-touch-icon\" sizes=\"(\\d+)x\\1\" href=\"([^\"]+)\">")));
    const raster::Image touch = loadIcon(m[2]);
    EXPECT_EQ(std::to_string(touch.width), m[1].str());
    EXPECT_EQ(touch.width, 180);
    // A home screen that rounds the corners itself fills what is transparent with black.
    EXPECT_TRUE(measure(touch).opaque);
}
