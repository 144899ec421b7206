// velantra-web-pack: the generated asset folder made ready for the browser.
//
// Every file of the game keeps its name for the game; what is served is chosen
// for the download: a large opaque picture (the menu's felt) becomes a JPEG,
// the other pictures are written again as the smallest PNG libpng makes (no
// alpha channel when they have none). The page learns the served file of every
// game file from "asset-list.json", with its size for the progress bar. The home
// screen icons are drawn here too, from the game's own card pictures.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/raster/image.h"

namespace fs = std::filesystem;

namespace {

// Above this many bytes an opaque PNG is served as a JPEG.
constexpr std::uintmax_t kJpegFromBytes = 100 * 1024;
constexpr int kJpegQuality = 88;

bool opaque(const raster::Image& img) {
    for (std::size_t i = 3; i < img.pixels.size(); i += 4)
        if (img.pixels[i] != 255) return false;
    return true;
}

void collectBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The smallest PNG of the picture that libpng writes: best compression, every
// filter tried per row, three channels when the picture is opaque.
bool writeSmallPng(const std::string& path, const raster::Image& img, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = path + ": out of memory";
        return false;
    }
    std::vector<uint8_t> bytes;
    const bool rgb = opaque(img);
    std::vector<uint8_t> rows;
    const std::size_t channels = rgb ? 3 : 4;
    rows.reserve(static_cast<std::size_t>(img.width) * img.height * channels);
    for (std::size_t i = 0; i < img.pixels.size(); i += 4)
        rows.insert(rows.end(), img.pixels.begin() + static_cast<long>(i),
                    img.pixels.begin() + static_cast<long>(i + channels));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = path + ": cannot encode the PNG";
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
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    if (!out) {
        error = path + ": cannot write";
        return false;
    }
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
    fs::create_directories(out / "assets", ec);
    fs::create_directories(out / "icons", ec);
    if (ec) return fail(outArg + ": " + ec.message());

    std::vector<fs::path> files;
    // The icons are the page's (the manifest's home-screen pictures), not the game's:
    // they are not preloaded with the game's files.
    for (const auto& e : fs::recursive_directory_iterator(assets))
        if (e.is_regular_file() && fs::relative(e.path(), assets).begin()->string() != "icons")
            files.push_back(fs::relative(e.path(), assets));
    std::sort(files.begin(), files.end());

    std::vector<Entry> pictures, sounds, fonts, pages;
    std::string error;
    for (const fs::path& rel : files) {
        const std::string ext = rel.extension().string();
        const fs::path source = assets / rel;
        fs::create_directories((out / "assets" / rel).parent_path(), ec);
        Entry entry{"assets/" + rel.generic_string(), "assets/" + rel.generic_string(), 0};
        if (ext == ".png") {
            raster::Image img;
            if (!raster::loadImage(source.string(), img, &error)) return fail(error);
            if (opaque(img) && fs::file_size(source) > kJpegFromBytes) {
                fs::path jpeg = rel;
                jpeg.replace_extension(".jpg");
                entry.served = "assets/" + jpeg.generic_string();
                if (!raster::saveJpeg((out / "assets" / jpeg).string(), img, kJpegQuality, &error))
                    return fail(error);
            } else if (!writeSmallPng((out / "assets" / rel).string(), img, error)) {
                return fail(error);
            }
            // Whichever is smaller: some PNGs are already as small as they get.
            if (entry.served == entry.name &&
                fs::file_size(out / "assets" / rel) > fs::file_size(source))
                fs::copy_file(source, out / "assets" / rel, fs::copy_options::overwrite_existing);
        } else {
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
        else
            pages.push_back(entry);
    }
    // The generator's icons at the two sizes a web app manifest asks for.
    for (int size : {192, 512}) {
        const std::string name = "icon-" + std::to_string(size) + ".png";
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
    section("pages", pages, true);
    list << "}\n";
    if (!list) return fail((out / "asset-list.json").string() + ": cannot write");
    return 0;
}
