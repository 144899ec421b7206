// What the browser draws: every picture the game asks for by name, decoded
// from the bytes the packed site serves for it in its pack, against the
// generated picture (the JPEG of the table's felt as it decodes), and text in
// the served font against the generated font; and the packs and groups the
// page fetches, in the order the game wants them.
// The packer runs once on the generated assets; each check reads its list.
#include <gtest/gtest.h>
#include <webp/decode.h>
#include <woff2/decode.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/backend/raster/image.h"
#include "engine/backend/raster/text.h"
#include "web/asset_groups.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = VELANTRA_TEST_ASSET_DIR;
const fs::path kSite = VELANTRA_TEST_SITE_DIR;

// A picture as the list places it.
struct Packed {
    std::string pack;
    std::size_t offset = 0, bytes = 0;
    std::string type;
    int width = 0, height = 0;
    bool operator==(const Packed& o) const { return pack == o.pack && offset == o.offset; }
};

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The decoded pixels of a packed picture, PNG, JPEG or WebP; empty when it cannot be read.
raster::Image decodeServed(const Packed& p) {
    static std::map<std::string, std::string> packs;
    if (!packs.count(p.pack)) packs[p.pack] = readAll(kSite / p.pack);
    const std::string& pack = packs[p.pack];
    if (p.offset + p.bytes > pack.size()) return {};
    const std::string bytes = pack.substr(p.offset, p.bytes);
    raster::Image img;
    if (p.type != "image/webp") {
        const fs::path scratch =
            kSite / (std::string("scratch") + (p.type == "image/jpeg" ? ".jpg" : ".png"));
        std::ofstream(scratch, std::ios::binary) << bytes;
        const bool ok = raster::loadImage(scratch.string(), img);
        fs::remove(scratch);
        return ok ? img : raster::Image{};
    }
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
        list_ = nlohmann::json::parse(in, nullptr, false);
        if (list_.is_discarded() || !list_.contains("pictures")) return;
        for (const auto& e : list_["pictures"])
            served_[e[0].get<std::string>()] =
                Packed{e[1].get<std::string>(), e[2].get<std::size_t>(), e[3].get<std::size_t>(),
                       e[4].get<std::string>(), e[5].get<int>(),         e[6].get<int>()};
    }
    void SetUp() override {
        ASSERT_TRUE(packed_) << "velantra-web-pack failed";
        ASSERT_FALSE(served_.empty()) << "no pictures in asset-list.json";
    }
    // Where the picture of a game name ("assets/four/H1.png") is served, or an empty pack.
    static Packed servedFor(const std::string& name) {
        const auto it = served_.find(name);
        return it == served_.end() ? Packed{} : it->second;
    }
    static bool packed_;
    static nlohmann::json list_;
    static std::map<std::string, Packed> served_;
};

bool ServedPictures::packed_ = false;
nlohmann::json ServedPictures::list_;
std::map<std::string, Packed> ServedPictures::served_;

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
        const Packed served = servedFor(name);
        ASSERT_FALSE(served.pack.empty()) << "not listed";
        raster::Image generated;
        ASSERT_TRUE(raster::loadImage(e.path().string(), generated));
        const raster::Image shown = decodeServed(served);
        ASSERT_EQ(shown.width, generated.width) << served.pack << " at " << served.offset;
        ASSERT_EQ(shown.height, generated.height) << served.pack << " at " << served.offset;
        // The page knows its size before its bytes are in.
        EXPECT_EQ(served.width, generated.width);
        EXPECT_EQ(served.height, generated.height);
        if (isMenuFelt(name)) {
            // Lossy at the quality it had: as close as the menu's JPEG used to be.
            EXPECT_GT(psnr(shown, generated), 38.0);
        } else {
            // The colour under a transparent pixel too: smooth scaling blends it in.
            EXPECT_TRUE(shown.pixels == generated.pixels) << "differs";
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
                const Packed normal = servedFor("assets/" + file);
                const Packed four = servedFor("assets/four/" + file);
                ASSERT_FALSE(normal.pack.empty());
                ASSERT_FALSE(four.pack.empty()) << "a four-colour card without a picture";
                EXPECT_EQ(four == normal, !recoloured)
                    << four.pack << " at " << four.offset << " and " << normal.pack << " at "
                    << normal.offset;
            }
        }
    }
}

TEST_F(ServedPictures, TheSiteHoldsOnlyFilesThePageLoads) {
    std::set<std::string> listed;
    for (const auto& [name, p] : served_)
        listed.insert(p.pack);
    for (const char* kind : {"sounds", "fonts", "texts", "pages"})
        for (const auto& e : list_[kind])
            listed.insert(e[1].get<std::string>());
    for (const auto& e : fs::recursive_directory_iterator(kSite / "assets")) {
        if (!e.is_regular_file()) continue;
        const std::string rel =
            "assets/" + fs::relative(e.path(), kSite / "assets").generic_string();
        EXPECT_TRUE(listed.count(rel))
            << rel << " is in the site (and the offline copy) but unused";
    }
}

// The page fetches the groups in order, each file once, and each pack holds
// its group's pictures one after the other in the order of their rank, with
// nothing between them.
TEST_F(ServedPictures, EachGroupsPackHoldsItsPicturesByRankAndTheGroupsComeInOrder) {
    using asset_groups::Group;
    std::vector<std::string> order;
    std::set<std::string> fetched;
    for (const auto& g : list_["groups"]) {
        order.push_back(g[0].get<std::string>());
        for (const auto& f : g[1]) {
            const std::string file = f[0].get<std::string>();
            EXPECT_TRUE(fetched.insert(file).second) << file << " is fetched twice";
            EXPECT_EQ(fs::file_size(kSite / file), f[1].get<std::uintmax_t>()) << file;
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"menu", "table", "sounds", "extras"}));
    for (const char* kind : {"sounds", "fonts", "texts"})
        for (const auto& e : list_[kind])
            EXPECT_TRUE(fetched.count(e[1].get<std::string>())) << e[1] << " is never fetched";

    // Each pack's encodings in the order they lie, each under the name wanted
    // soonest of those that share it.
    std::map<std::string, std::map<std::size_t, std::string>> byPack;
    auto rankOf = [](const std::string& name) {
        return asset_groups::placeOf(name.substr(7)).rank;
    };
    for (const auto& [name, p] : served_) {
        EXPECT_TRUE(fetched.count(p.pack)) << name << " is in " << p.pack << ", never fetched";
        auto& at = byPack[p.pack];
        if (!at.count(p.offset) || rankOf(name) < rankOf(at[p.offset])) at[p.offset] = name;
    }
    for (const auto& [pack, encodings] : byPack) {
        SCOPED_TRACE(pack);
        std::size_t end = 0;
        int rank = -1;
        for (const auto& [offset, name] : encodings) {
            EXPECT_EQ(offset, end) << name << " does not follow the picture before it";
            end = offset + servedFor(name).bytes;
            const asset_groups::Place place = asset_groups::placeOf(name.substr(7));
            EXPECT_EQ(pack, std::string("assets/") + asset_groups::groupName(place.group) + ".pack")
                << name;
            EXPECT_GE(place.rank, rank) << name << " comes before a picture wanted sooner";
            rank = place.rank;
        }
        EXPECT_EQ(end, fs::file_size(kSite / pack));
    }
    // Only what the menu's first frame shows is in the menu's pack.
    for (const auto& [offset, name] : byPack["assets/menu.pack"])
        EXPECT_EQ(asset_groups::placeOf(name.substr(7)).rank, 0) << name;
}

// The font is served as WOFF2: as the browser unpacks it, it draws the game's
// text pixel for pixel as the generated font does.
TEST_F(ServedPictures, TheServedFontDrawsTextAsTheGeneratedFont) {
    ASSERT_EQ(list_["fonts"].size(), 1u);
    const auto& font = list_["fonts"][0];
    EXPECT_EQ(font[0], "assets/fonts/arial.ttf");
    const std::string woff2 = readAll(kSite / font[1].get<std::string>());
    ASSERT_FALSE(woff2.empty()) << font[1];
    std::string ttf(
        woff2::ComputeWOFF2FinalSize(reinterpret_cast<const uint8_t*>(woff2.data()), woff2.size()),
        '\0');
    woff2::WOFF2StringOut out(&ttf);
    ASSERT_TRUE(woff2::ConvertWOFF2ToTTF(reinterpret_cast<const uint8_t*>(woff2.data()),
                                         woff2.size(), &out));
    ttf.resize(out.Size());
    const fs::path unpacked = kSite / "unpacked.ttf";
    std::ofstream(unpacked, std::ios::binary) << ttf;
    raster::TextRenderer text;
    std::string error;
    for (const int size : {14, 26, 40}) {
        const std::string line =
            "Take the up-card, the Jack of clubs, or Pass \xE2\x80\xA2 18 -> 4";
        const raster::TextLook look{size, {255, 255, 255, 255}, 2, {0, 0, 0, 255}};
        const raster::Image generated =
            text.render((kAssets / "fonts" / "arial.ttf").string(), line, look, error);
        const raster::Image served = text.render(unpacked.string(), line, look, error);
        ASSERT_FALSE(generated.empty()) << error;
        EXPECT_EQ(served.width, generated.width) << size;
        EXPECT_TRUE(served.pixels == generated.pixels) << "text of size " << size << " differs";
    }
    fs::remove(unpacked);
}
