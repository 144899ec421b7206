// velantra-web-pack: the generated asset folder made ready for the browser.
//
// Every file of the game keeps its name for the game; what is served is chosen
// for the download. A large opaque picture (the menu's felt) is served as a
// JPEG or a lossy WebP at one quality, whichever is smaller, and the
// generator's own JPEG (the table's felt) as it is; every other picture
// is served as the smallest of lossless WebP, a recompressed PNG and the
// generated PNG, so the browser draws exactly the generated pixels. A picture
// whose pixels equal an earlier one's (the four-colour deck's hearts and
// spades are the normal deck's) is not served again: both names point at one
// file. The page learns the served file of every game file from
// "asset-list.json", with its size for the progress bar; the plain texts (the
// rules the game shows) are listed apart, for the page fetches them with the
// pictures, the program having no file system. The home screen icons are the
// generator's.
#include <png.h>
#include <webp/encode.h>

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

// The pictures already served, by their pixels.
class ServedPictures {
  public:
    // The file already serving these pixels, or empty.
    std::string find(const raster::Image& img) const {
        auto [first, last] = byHash_.equal_range(hash(img));
        for (auto it = first; it != last; ++it) {
            const Served& s = served_[it->second];
            if (s.width == img.width && s.height == img.height && s.pixels == img.pixels)
                return s.file;
        }
        return {};
    }
    void add(const raster::Image& img, const std::string& file) {
        byHash_.emplace(hash(img), served_.size());
        served_.push_back({img.width, img.height, img.pixels, file});
    }

  private:
    struct Served {
        int width, height;
        Bytes pixels;
        std::string file;
    };
    static std::size_t hash(const raster::Image& img) {
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(img.pixels.data()), img.pixels.size()));
    }
    std::vector<Served> served_;
    std::unordered_multimap<std::size_t, std::size_t> byHash_;
};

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

    std::vector<fs::path> files;
    // The icons are the page's (the manifest's home-screen pictures), not the game's:
    // they are not preloaded with the game's files.
    for (const auto& e : fs::recursive_directory_iterator(assets))
        if (e.is_regular_file() && fs::relative(e.path(), assets).begin()->string() != "icons")
            files.push_back(fs::relative(e.path(), assets));
    // Fewer folders first: of two equal pictures the one served is the normal
    // deck's ("H1.png"), not the four-colour deck's ("four/H1.png").
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        const auto depthA = std::distance(a.begin(), a.end());
        const auto depthB = std::distance(b.begin(), b.end());
        return depthA != depthB ? depthA < depthB : a < b;
    });

    std::vector<Entry> pictures, sounds, fonts, texts, pages;
    ServedPictures served;
    std::vector<Encoding> encodings;
    std::string error;
    for (const fs::path& rel : files) {
        const std::string ext = rel.extension().string();
        const fs::path source = assets / rel;
        Entry entry{"assets/" + rel.generic_string(), "assets/" + rel.generic_string(), 0};
        if (ext == ".png" || ext == ".jpg") {
            raster::Image img;
            if (!raster::loadImage(source.string(), img, &error)) return fail(error);
            entry.served = served.find(img);
            if (entry.served.empty()) {
                if (!encodePicture(img, source, out / "scratch.jpg", encodings, error))
                    return fail(error);
                const Encoding& best = *std::min_element(encodings.begin(), encodings.end(),
                                                         [](const Encoding& a, const Encoding& b) {
                                                             return a.bytes.size() < b.bytes.size();
                                                         });
                fs::path file = rel;
                file.replace_extension(best.extension);
                entry.served = "assets/" + file.generic_string();
                fs::create_directories((out / entry.served).parent_path(), ec);
                if (ec || !writeFile(out / entry.served, best.bytes))
                    return fail((out / entry.served).string() + ": cannot write");
                served.add(img, entry.served);
            }
        } else {
            fs::create_directories((out / "assets" / rel).parent_path(), ec);
            fs::copy_file(source, out / "assets" / rel, fs::copy_options::overwrite_existing, ec);
            if (ec) return fail(source.string() + ": " + ec.message());
        }
        entry.bytes = fs::file_size(out / entry.served);
        if (ext == ".png" || ext == ".jpg")
            pictures.push_back(entry);
        else if (ext == ".wav" || ext == ".ogg" || ext == ".mp3")
            sounds.push_back(entry);
        else if (ext == ".ttf" || ext == ".otf")
            fonts.push_back(entry);
        else if (ext == ".txt")
            texts.push_back(entry);
        else
            pages.push_back(entry);
    }
    // The generator's icons at the two sizes a web app manifest asks for, the full-bleed
    // ones a phone cuts to its own shape, and the one an iPhone's home screen takes.
    for (const char* file : {"icon-192.png", "icon-512.png", "maskable-192.png", "maskable-512.png",
                             "touch-icon-180.png"}) {
        const std::string name = file;
        fs::copy_file(assets / "icons" / name, out / "icons" / name,
                      fs::copy_options::overwrite_existing, ec);
        if (ec) return fail((assets / "icons" / name).string() + ": " + ec.message());
    }

    std::ofstream list(out / "asset-list.json");
    auto section = [&list](const char* name, const std::vector<Entry>& entries, bool last) {
        list << "  " << jsonString(name) << ": [\n";
        for (std::size_t i = 0; i < entries.size(); ++i)
            list << "    [" << jsonString(entries[i].name) << ", " << jsonString(entries[i].served)
                 << ", " << entries[i].bytes << "]" << (i + 1 < entries.size() ? "," : "") << "\n";
        list << "  ]" << (last ? "" : ",") << "\n";
    };
    list << "{\n";
    section("pictures", pictures, false);
    section("sounds", sounds, false);
    section("fonts", fonts, false);
    section("texts", texts, false);
    section("pages", pages, true);
    list << "}\n";
    if (!list) return fail((out / "asset-list.json").string() + ": cannot write");
    return 0;
}
