// What the browser draws: every picture the game asks for by name, decoded
// from the file the packed site serves for it, against the generated picture
// (the JPEG of the table's felt as it decodes).
// The packer runs once on the generated assets; each check reads its list.
#include <gtest/gtest.h>
#include <webp/decode.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/backend/raster/image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = VELANTRA_TEST_ASSET_DIR;
const fs::path kSite = VELANTRA_TEST_SITE_DIR;

// The decoded pixels of a served file, PNG, JPEG or WebP; empty when it cannot be read.
raster::Image decodeServed(const fs::path& file) {
    raster::Image img;
    if (file.extension() != ".webp") {
        if (!raster::loadImage(file.string(), img)) return {};
        return img;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    uint8_t* rgba =
        WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &w, &h);
    if (!rgba) return {};
    img.width = w;
    img.height = h;
    img.pixels.assign(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
    WebPFree(rgba);
    return img;
}

// Peak signal to noise of the colour channels, in dB (infinite when equal).
double psnr(const raster::Image& a, const raster::Image& b) {
    double squares = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        const double d = double(a.pixels[i]) - double(b.pixels[i]);
        squares += d * d;
        ++n;
    }
    return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * double(n) / squares);
}

class ServedPictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A file an earlier pack served and this one does not: it must not stay.
        fs::remove_all(kSite);
        fs::create_directories(kSite / "assets" / "four");
        std::ofstream(kSite / "assets" / "four" / "H1.webp") << "stale";
        const std::string command = std::string("\"") + VELANTRA_WEB_PACK + "\" --assets \"" +
                                    kAssets.string() + "\" --out \"" + kSite.string() + "\"";
        packed_ = std::system(command.c_str()) == 0;
        if (!packed_) return;
        std::ifstream in(kSite / "asset-list.json");
        const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
        if (list.is_discarded() || !list.contains("pictures")) return;
        for (const auto& e : list["pictures"])
            served_[e[0].get<std::string>()] = e[1].get<std::string>();
    }
    void SetUp() override {
        ASSERT_TRUE(packed_) << "velantra-web-pack failed";
        ASSERT_FALSE(served_.empty()) << "no pictures in asset-list.json";
    }
    // The file served for a game name ("assets/four/H1.png"), or empty.
    static std::string servedFor(const std::string& name) {
        const auto it = served_.find(name);
        return it == served_.end() ? std::string() : it->second;
    }
    static bool packed_;
    static std::map<std::string, std::string> served_;
};

bool ServedPictures::packed_ = false;
std::map<std::string, std::string> ServedPictures::served_;

// The one picture served lossy; the table's felt is a JPEG already and served as it is.
bool isMenuFelt(const std::string& name) {
    return name == "assets/Background.png";
}

}  // namespace

TEST_F(ServedPictures, EveryPictureDecodesToTheGeneratedPixelsAndTheMenuFeltCloseToThem) {
    int pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
        const fs::path rel = fs::relative(e.path(), kAssets);
        const std::string ext = rel.extension().string();
        if (!e.is_regular_file() || (ext != ".png" && ext != ".jpg") ||
            rel.begin()->string() == "icons")
            continue;
        const std::string name = "assets/" + rel.generic_string();
        SCOPED_TRACE(name);
        const std::string served = servedFor(name);
        ASSERT_FALSE(served.empty()) << "not listed";
        raster::Image generated;
        ASSERT_TRUE(raster::loadImage(e.path().string(), generated));
        const raster::Image shown = decodeServed(kSite / served);
        ASSERT_EQ(shown.width, generated.width) << served;
        ASSERT_EQ(shown.height, generated.height) << served;
        if (isMenuFelt(name)) {
            // Lossy at the quality it had: as close as the menu's JPEG used to be.
            EXPECT_GT(psnr(shown, generated), 38.0) << served;
        } else {
            // The colour under a transparent pixel too: smooth scaling blends it in.
            EXPECT_TRUE(shown.pixels == generated.pixels) << served << " differs";
        }
        ++pictures;
    }
    EXPECT_GT(pictures, 200);
}

TEST_F(ServedPictures, TheFourColourDeckSharesOnlyItsUnchangedSuitsWithTheNormalDeck) {
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (const bool alternative : {false, true}) {
        for (const char upper : suits) {
            const char suit = alternative ? static_cast<char>(upper - 'A' + 'a') : upper;
            const bool recoloured = upper == 'C' || upper == 'D';
            for (int rank = 1; rank <= 13; ++rank) {
                const std::string file = (alternative ? "res/" : "") + std::string(1, suit) +
                                         std::to_string(rank) + ".png";
                SCOPED_TRACE(file);
                const std::string normal = servedFor("assets/" + file);
                const std::string four = servedFor("assets/four/" + file);
                ASSERT_FALSE(normal.empty());
                ASSERT_FALSE(four.empty()) << "a four-colour card without a picture";
                EXPECT_EQ(four == normal, !recoloured) << four << " and " << normal;
                EXPECT_TRUE(fs::exists(kSite / four)) << four;
            }
        }
    }
}

TEST_F(ServedPictures, TheSiteHoldsOnlyFilesThePageLoads) {
    std::map<std::string, int> listed;
    std::ifstream in(kSite / "asset-list.json");
    const nlohmann::json list = nlohmann::json::parse(in);
    for (const auto& [kind, entries] : list.items())
        for (const auto& e : entries)
            listed[e[1].get<std::string>()]++;
    for (const auto& e : fs::recursive_directory_iterator(kSite / "assets")) {
        if (!e.is_regular_file()) continue;
        const std::string rel =
            "assets/" + fs::relative(e.path(), kSite / "assets").generic_string();
        EXPECT_TRUE(listed.count(rel))
            << rel << " is in the site (and the offline copy) but unused";
    }
}
