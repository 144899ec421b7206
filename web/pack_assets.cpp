// velantra-web-pack: the generated asset folder made ready for the browser.
//
// Every file of the game keeps its name for the game; what is served is chosen
// for the download. A large opaque picture (the menu's felt) is encoded as a
// JPEG or a lossy WebP at one quality, whichever is smaller, and the
// generator's own JPEG (the table's felt) is kept as it is; every other
// picture is encoded as the smallest of lossless WebP, a recompressed PNG and
// the generated PNG, so the browser draws exactly the generated pixels. A
// picture whose pixels equal an earlier one's (the four-colour deck's hearts
// and spades are the normal deck's) is not served again: both names point at
// one encoding.
//
// The pictures are served in one pack per group (web/asset_groups.h:
// "assets/menu.pack", "assets/table.pack", "assets/extras.pack"), their
// encodings one after the other in the order the page wants them; the sounds
// and the texts the game reads (the rules: the program has no file system, so
// the page fetches them for it) as files of their own, which the server
// compresses, and the font as WOFF2 (its own compression:
// "assets/fonts/arial.woff2" for "fonts/arial.ttf"). The page learns
// everything from "asset-list.json":
//   "groups":   [[group, [[file, bytes], ...]], ...] in the order to fetch them;
//   "pictures": [[name, pack, offset, bytes, type, width, height], ...];
//   "sounds", "fonts", "texts", "pages": [[name, file, bytes], ...].
// The home screen and tab icons are the generator's.
#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <webp/encode.h>
#include <woff2/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/raster/image.h"
#include "web/asset_groups.h"

namespace fs = std::filesystem;

namespace {

// Above this many bytes an opaque PNG is served with lossy compression.
constexpr std::uintmax_t kLossyFromBytes = 100 * 1024;
constexpr int kLossyQuality = 88;
// Lossless WebP at its highest quality with the fourth of its six efforts: on
// the game's pictures within 2 % of the slowest setting, at a tenth of its time.
constexpr int kLosslessMethod = 4;

using Bytes = std::vector<uint8_t>;

bool opaque(const raster::Image& img) {
    for (std::size_t i = 3; i < img.pixels.size(); i += 4)
        if (img.pixels[i] != 255) return false;
    return true;
}

void collectBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The smallest PNG of the picture that libpng writes: best compression, every
// filter tried per row, three channels when the picture is opaque.
bool encodeSmallPng(const raster::Image& img, Bytes& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const bool rgb = opaque(img);
    Bytes rows;
    const std::size_t channels = rgb ? 3 : 4;
    rows.reserve(static_cast<std::size_t>(img.width) * img.height * channels);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4)
        rows.insert(rows.end(), img.pixels.begin() + static_cast<long>(i),
                    img.pixels.begin() + static_cast<long>(i + channels));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, collectBytes, nullptr);
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width),
                 static_cast<png_uint_32>(img.height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, &rows[static_cast<std::size_t>(y) * img.width * channels]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes an encoded picture into `bytes`.
bool encodeWebp(const raster::Image& img, const WebPConfig& config, Bytes& bytes) {
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    picture.use_argb = config.lossless;
    picture.width = img.width;
    picture.height = img.height;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool ok = WebPPictureImportRGBA(&picture, img.pixels.data(), img.width * 4) &&
                    WebPEncode(&config, &picture);
    if (ok) bytes.assign(writer.mem, writer.mem + writer.size);
    WebPPictureFree(&picture);
    WebPMemoryWriterClear(&writer);
    return ok;
}

// Every pixel kept, the colour under a transparent one too (`exact`): the page
// draws the pictures with straight alpha and smooth scaling, where those
// colours show at the edges.
bool encodeLosslessWebp(const raster::Image& img, Bytes& bytes) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) return false;
    config.lossless = 1;
    config.quality = 100;
    config.method = kLosslessMethod;
    config.exact = 1;
    return encodeWebp(img, config, bytes);
}

bool encodeLossyWebp(const raster::Image& img, int quality, Bytes& bytes) {
    WebPConfig config;
    if (!WebPConfigPreset(&config, WEBP_PRESET_PHOTO, static_cast<float>(quality))) return false;
    config.method = 6;
    return encodeWebp(img, config, bytes);
}

// The browsers' compressed font format, its outlines and metrics unchanged.
// The library reports its sizes on standard error, where the packer says
// only what went wrong: that line goes nowhere.
bool encodeWoff2(const Bytes& ttf, Bytes& woff2) {
    std::size_t length = woff2::MaxWOFF2CompressedSize(ttf.data(), ttf.size());
    woff2.resize(length);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO), quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    const bool ok = woff2::ConvertTTFToWOFF2(ttf.data(), ttf.size(), woff2.data(), &length);
    std::fflush(stderr);
    if (saved >= 0) dup2(saved, STDERR_FILENO);
    if (saved >= 0) close(saved);
    if (quiet >= 0) close(quiet);
    woff2.resize(ok ? length : 0);
    return ok;
}

bool readFile(const fs::path& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return static_cast<bool>(out);
}

// One way of serving a picture: the file's extension and its bytes.
struct Encoding {
    const char* extension;
    Bytes bytes;
};

// The ways a picture may be served; the smallest is. A large opaque PNG (the
// menu's felt) is lossy at the quality it was served with before: JPEG or
// WebP. Every other picture is lossless: WebP, or PNG when that is smaller.
// `scratch` is a file the JPEG writer may use.
bool encodePicture(const raster::Image& img, const fs::path& source, const fs::path& scratch,
                   std::vector<Encoding>& out, std::string& error) {
    out.clear();
    error = source.string() + ": cannot encode the picture";
    Encoding webp{".webp", {}};
    if (source.extension() == ".jpg") {
        // The generator's JPEG (the table's felt) as it is: encoded again, as
        // WebP too, it would drift further from the pixels the desktop draws.
        Encoding jpeg{".jpg", {}};
        if (!readFile(source, jpeg.bytes)) return false;
        out.push_back(std::move(jpeg));
        return true;
    }
    if (opaque(img) && fs::file_size(source) > kLossyFromBytes) {
        Encoding jpeg{".jpg", {}};
        const bool jpegOk = raster::saveJpeg(scratch.string(), img, kLossyQuality, &error) &&
                            readFile(scratch, jpeg.bytes);
        std::error_code ec;
        fs::remove(scratch, ec);
        if (!jpegOk || !encodeLossyWebp(img, kLossyQuality, webp.bytes)) return false;
        out.push_back(std::move(jpeg));
        out.push_back(std::move(webp));
        return true;
    }
    Encoding png{".png", {}}, generated{".png", {}};
    if (!encodeLosslessWebp(img, webp.bytes) || !encodeSmallPng(img, png.bytes) ||
        !readFile(source, generated.bytes))
        return false;
    out.push_back(std::move(webp));
    out.push_back(std::move(png));
    out.push_back(std::move(generated));
    return true;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

struct Entry {
    std::string name;    // as the game asks for it, relative to the page
    std::string served;  // the file the page fetches
    std::uintmax_t bytes = 0;
};

// A picture in its pack.
struct PackedPicture {
    std::string name;  // as the game asks for it
    std::string pack;
    std::size_t offset = 0, bytes = 0;
    std::string type;  // the encoding's media type
    int width = 0, height = 0;
};

// The pictures already packed, by their pixels.
class ServedPictures {
  public:
    // The picture already packed with these pixels, or null.
    const PackedPicture* find(const raster::Image& img) const {
        auto [first, last] = byHash_.equal_range(hash(img));
        for (auto it = first; it != last; ++it) {
            const Served& s = served_[it->second];
            if (s.width == img.width && s.height == img.height && s.pixels == img.pixels)
                return &s.packed;
        }
        return nullptr;
    }
    void add(const raster::Image& img, const PackedPicture& packed) {
        byHash_.emplace(hash(img), served_.size());
        served_.push_back({img.width, img.height, img.pixels, packed});
    }

  private:
    struct Served {
        int width, height;
        Bytes pixels;
        PackedPicture packed;
    };
    static std::size_t hash(const raster::Image& img) {
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(img.pixels.data()), img.pixels.size()));
    }
    std::vector<Served> served_;
    std::unordered_multimap<std::size_t, std::size_t> byHash_;
};

const char* mediaType(const std::string& extension) {
    if (extension == ".webp") return "image/webp";
    if (extension == ".jpg") return "image/jpeg";
    return "image/png";
}

int fail(const std::string& line) {
    std::fprintf(stderr, "velantra-web-pack: %s\n", line.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assetArg, outArg;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--assets"))
            assetArg = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            outArg = argv[i + 1];
        else
            return fail(std::string("unknown argument '") + argv[i] + "'");
    }
    if (assetArg.empty() || outArg.empty())
        return fail("usage: velantra-web-pack --assets GENERATED_DIR --out SITE_DIR");
    const fs::path assets(assetArg), out(outArg);
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) return fail(assetArg + ": no such folder");
    // Written anew: a file an earlier pack served and this one does not would
    // otherwise stay in the site and in the offline copy.
    fs::remove_all(out / "assets", ec);
    fs::create_directories(out / "assets", ec);
    fs::create_directories(out / "icons", ec);
    if (ec) return fail(outArg + ": " + ec.message());

    using asset_groups::Group;
    constexpr int kGroups = static_cast<int>(Group::None);
    std::vector<fs::path> files;
    // The icons are the page's (the manifest's home-screen pictures), not the game's:
    // they are not preloaded with the game's files.
    for (const auto& e : fs::recursive_directory_iterator(assets))
        if (e.is_regular_file() && fs::relative(e.path(), assets).begin()->string() != "icons")
            files.push_back(fs::relative(e.path(), assets));
    // In the order the page wants them: by group and rank, then fewer folders
    // first, so of two equal pictures the one served is the normal deck's
    // ("H1.png"), not the four-colour deck's ("four/H1.png").
    auto placeOf = [](const fs::path& rel) { return asset_groups::placeOf(rel.generic_string()); };
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        const asset_groups::Place pa = placeOf(a), pb = placeOf(b);
        if (pa.group != pb.group) return pa.group < pb.group;
        if (pa.rank != pb.rank) return pa.rank < pb.rank;
        const auto depthA = std::distance(a.begin(), a.end());
        const auto depthB = std::distance(b.begin(), b.end());
        return depthA != depthB ? depthA < depthB : a < b;
    });

    std::vector<PackedPicture> pictures;
    std::vector<Entry> sounds, fonts, texts, pages;
    Bytes packs[kGroups];
    // Each group's files in the order the page fetches them, the pack first.
    std::vector<std::string> groupFiles[kGroups];
    auto packName = [](Group g) {
        return std::string("assets/") + asset_groups::groupName(g) + ".pack";
    };
    ServedPictures served;
    std::vector<Encoding> encodings;
    std::string error;
    for (const fs::path& rel : files) {
        const std::string ext = rel.extension().string();
        const fs::path source = assets / rel;
        const std::string name = "assets/" + rel.generic_string();
        const asset_groups::Place place = placeOf(rel);
        const int g = static_cast<int>(place.group);
        if (ext == ".png" || ext == ".jpg") {
            if (place.group == Group::None) return fail(name + ": a picture of no group");
            raster::Image img;
            if (!raster::loadImage(source.string(), img, &error)) return fail(error);
            if (const PackedPicture* same = served.find(img)) {
                PackedPicture p = *same;
                p.name = name;
                pictures.push_back(p);
                continue;
            }
            if (!encodePicture(img, source, out / "scratch.jpg", encodings, error))
                return fail(error);
            const Encoding& best = *std::min_element(encodings.begin(), encodings.end(),
                                                     [](const Encoding& a, const Encoding& b) {
                                                         return a.bytes.size() < b.bytes.size();
                                                     });
            PackedPicture p{name,
                            packName(place.group),
                            packs[g].size(),
                            best.bytes.size(),
                            mediaType(best.extension),
                            img.width,
                            img.height};
            packs[g].insert(packs[g].end(), best.bytes.begin(), best.bytes.end());
            served.add(img, p);
            pictures.push_back(p);
            continue;
        }
        fs::create_directories((out / name).parent_path(), ec);
        if (ext == ".ttf") {
            // The font as WOFF2: a fifth less than the TrueType file gzipped,
            // and the menu's first frame waits for it.
            Bytes ttf, woff2;
            if (!readFile(source, ttf) || !encodeWoff2(ttf, woff2))
                return fail(source.string() + ": cannot encode the font as WOFF2");
            fs::path woff2Name = rel;
            woff2Name.replace_extension(".woff2");
            const std::string file = "assets/" + woff2Name.generic_string();
            if (!writeFile(out / file, woff2))
                return fail((out / file).string() + ": cannot write");
            fonts.push_back({name, file, woff2.size()});
            if (place.group != Group::None) groupFiles[g].push_back(file);
            continue;
        }
        fs::copy_file(source, out / name, fs::copy_options::overwrite_existing, ec);
        if (ec) return fail(source.string() + ": " + ec.message());
        const Entry entry{name, name, fs::file_size(out / name)};
        if (ext == ".wav" || ext == ".ogg" || ext == ".mp3")
            sounds.push_back(entry);
        else if (ext == ".otf")
            fonts.push_back(entry);
        else if (ext == ".txt" && place.group != Group::None)
            texts.push_back(entry);
        else
            pages.push_back(entry);
        if (place.group != Group::None) groupFiles[g].push_back(name);
    }
    for (int g = 0; g < kGroups; ++g) {
        if (packs[g].empty()) continue;
        const std::string pack = packName(static_cast<Group>(g));
        if (!writeFile(out / pack, packs[g])) return fail((out / pack).string() + ": cannot write");
        groupFiles[g].insert(groupFiles[g].begin(), pack);
    }
    // The generator's icons at the two sizes a web app manifest asks for, the small
    // one a browser's tab shows (fetched with the page: a twelfth of the bytes), the
    // full-bleed ones a phone cuts to its own shape, and the one an iPhone's home
    // screen takes.
    for (const char* file : {"icon-32.png", "icon-192.png", "icon-512.png", "maskable-192.png",
                             "maskable-512.png", "touch-icon-180.png"}) {
        const std::string name = file;
        fs::copy_file(assets / "icons" / name, out / "icons" / name,
                      fs::copy_options::overwrite_existing, ec);
        if (ec) return fail((assets / "icons" / name).string() + ": " + ec.message());
    }

    std::ofstream list(out / "asset-list.json");
    list << "{\n  \"groups\": [\n";
    bool firstGroup = true;
    for (int g = 0; g < kGroups; ++g) {
        if (groupFiles[g].empty()) continue;
        list << (firstGroup ? "" : ",\n") << "    ["
             << jsonString(asset_groups::groupName(static_cast<Group>(g))) << ", [";
        firstGroup = false;
        for (std::size_t i = 0; i < groupFiles[g].size(); ++i)
            list << (i ? ", " : "") << "[" << jsonString(groupFiles[g][i]) << ", "
                 << fs::file_size(out / groupFiles[g][i]) << "]";
        list << "]]";
    }
    list << "\n  ],\n  \"pictures\": [\n";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PackedPicture& p = pictures[i];
        list << "    [" << jsonString(p.name) << ", " << jsonString(p.pack) << ", " << p.offset
             << ", " << p.bytes << ", " << jsonString(p.type) << ", " << p.width << ", " << p.height
             << "]" << (i + 1 < pictures.size() ? "," : "") << "\n";
    }
    list << "  ],\n";
    auto section = [&list](const char* name, const std::vector<Entry>& entries, bool last) {
        list << "  " << jsonString(name) << ": [\n";
        for (std::size_t i = 0; i < entries.size(); ++i)
            list << "    [" << jsonString(entries[i].name) << ", " << jsonString(entries[i].served)
                 << ", " << entries[i].bytes << "]" << (i + 1 < entries.size() ? "," : "") << "\n";
        list << "  ]" << (last ? "" : ",") << "\n";
    };
    section("sounds", sounds, false);
    section("fonts", fonts, false);
    section("texts", texts, false);
    section("pages", pages, true);
    list << "}\n";
    if (!list) return fail((out / "asset-list.json").string() + ": cannot write");
    return 0;
}
