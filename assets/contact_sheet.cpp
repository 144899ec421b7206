// velantra-contact-sheet: lays out every generated picture on one sheet, each with its file
// name under it, for looking over the art in one go. Card faces come in rows by suit for both
// designs, followed by hands fanned the way the game deals them.
//
//   velantra-contact-sheet ASSET_DIR OUT.png [--crop X Y W H ZOOM CROP.png]
//
// --crop also writes a magnified part of the sheet, for looking at pixels.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/raster/draw.h"
#include "engine/backend/raster/font.h"
#include "engine/backend/raster/image.h"

namespace fs = std::filesystem;
using raster::Image;
using raster::Rgba;

namespace {

// row() wraps at this width. A suit's thirteen 125 px cards with 4 px gaps end at 14 + 13 * 129 -
// 4 = 1687, so they stay on one line.
constexpr int kSheetWidth = 2000;
constexpr int kGap = 14;
// Height kept free under each row of pictures for the file names, which start 2 px below the
// picture.
constexpr int kLabel = 18;
constexpr int kLabelSize = 13;
constexpr int kCardOverlapStep = 44;  // what a fanned hand leaves visible of each card

// The layout is collected here first and painted at the end of main(), because the height of the
// output is known only once everything has a place.
struct Sheet {
    // Holds copies of the pictures with their top left corners, so painting does not depend on the
    // loader's cache.
    std::vector<std::pair<Image, std::pair<int, int>>> placed;
    // The x is the middle of the text and the y its top; painting turns the middle into a left
    // edge.
    std::vector<std::pair<std::string, std::pair<int, int>>> labels;  // centred text
    std::vector<std::pair<std::string, int>> headings;
    // Top of the next free line; whatever adds to the sheet moves it down past itself.
    int y = 0;
};

// Reads pictures by their path relative to the asset folder, once per name. Failures are
// remembered as well, so each bad file is reported a single time.
class Loader {
  public:
    explicit Loader(fs::path dir) : dir_(std::move(dir)) {}
    // The pointer aims into a std::map node, so it stays valid while later pictures are loaded.
    // Null means that there is no picture to show, and callers skip the name.
    const Image* get(const std::string& name) {
        auto it = cache_.find(name);
        if (it == cache_.end()) {
            Image img;
            std::string error;
            if (!raster::loadImage((dir_ / name).string(), img, &error)) {
                std::fprintf(stderr, "velantra-contact-sheet: %s\n", error.c_str());
                missing_ = true;
            }
            it = cache_.emplace(name, std::move(img)).first;
        }
        // Recorded even when the load failed, so the final sweep over the folder does not try the
        // name again.
        used_.insert(name);
        return it->second.empty() ? nullptr : &it->second;
    }
    bool used(const std::string& name) const { return used_.count(name) > 0; }
    bool missing() const { return missing_; }

  private:
    fs::path dir_;
    std::map<std::string, Image> cache_;
    std::set<std::string> used_;
    bool missing_ = false;
};

// Places a row of named pictures, wrapping at the sheet's width; each takes at least the
// width of its label.
void row(Sheet& sheet, Loader& loader, const raster::Font& font,
         const std::vector<std::string>& names, int gap = kGap) {
    int x = kGap, rowHeight = 0;
    for (const std::string& name : names) {
        const Image* img = loader.get(name);
        if (!img) continue;
        int labelWidth = 0, labelHeight = 0;
        font.measure(name, kLabelSize, 2, labelWidth, labelHeight);
        const int slot = std::max(img->width, labelWidth);
        // The second test keeps a picture wider than the sheet from wrapping when it is already
        // first on its line, which would only add an empty row.
        if (x + slot > kSheetWidth - kGap && x > kGap) {
            sheet.y += rowHeight + kLabel + kGap;
            x = kGap;
            rowHeight = 0;
        }
        // A narrow picture is centred over its label: 76 px wide with a 120 px label, it moves 22
        // px to the right.
        sheet.placed.push_back({*img, {x + (slot - img->width) / 2, sheet.y}});
        sheet.labels.push_back({name, {x + slot / 2, sheet.y + img->height + 2}});
        x += slot + gap;
        rowHeight = std::max(rowHeight, img->height);
    }
    sheet.y += rowHeight + kLabel + kGap;
}

void heading(Sheet& sheet, const std::string& text) {
    sheet.headings.push_back({text, sheet.y});
    sheet.y += 30;
}

// Ten cards overlapping the way the game fans the player's hand.
void hand(Sheet& sheet, Loader& loader, const std::vector<std::string>& names,
          const std::string& label) {
    int x = kGap, height = 0;
    // Room for one step per card plus one whole card, 565 px for ten. The 125 and 174 repeat the
    // card size in cards.h and have to change with it.
    Image strip(kCardOverlapStep * static_cast<int>(names.size()) + 125, 174);
    for (const std::string& name : names) {
        const Image* img = loader.get(name);
        if (!img) continue;
        // Later cards are blended over earlier ones, so the order of `names` decides which card
        // lies on top. A missing card does not advance x, and the hand closes up.
        raster::blend(strip, *img, x - kGap, 0);
        x += kCardOverlapStep;
        height = std::max(height, img->height);
    }
    sheet.placed.push_back({strip, {kGap, sheet.y}});
    sheet.labels.push_back({label, {kGap + strip.width / 2, sheet.y + height + 2}});
    sheet.y += height + kLabel + kGap;
}

// An opaque backdrop of 12 px squares, which makes the transparent parts of a picture visible.
Image checkerboard(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool dark = ((x / 12) + (y / 12)) % 2;
            img.set(x, y, dark ? Rgba{112, 112, 116, 255} : Rgba{136, 136, 140, 255});
        }
    return img;
}

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) about the chain
// of string additions this once was.
std::string cardName(char suit, int rank, bool parlour) {
    std::string name = parlour ? "res/" : "";
    name += parlour ? static_cast<char>(suit - 'A' + 'a') : suit;
    name += std::to_string(rank);
    name += ".png";
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    // Three is the program and two paths; ten adds --crop and its six values.
    if (argc != 3 && argc != 10) {
        std::fprintf(stderr,
                     "usage: velantra-contact-sheet ASSET_DIR OUT.png [--crop X Y W H ZOOM "
                     "CROP.png]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    raster::Font font;
    std::string error;
    // The labels need this font for their measurements as well as their drawing, so without it no
    // sheet is made.
    if (!font.load((dir / "fonts/arial.ttf").string(), &error)) {
        std::fprintf(stderr, "velantra-contact-sheet: %s\n", error.c_str());
        return 1;
    }
    Loader loader(dir);
    Sheet sheet;
    sheet.y = kGap;
    const char suits[4] = {'C', 'D', 'H', 'S'};
    for (bool parlour : {false, true}) {
        heading(sheet, parlour ? "Alternative design (res/)" : "Normal design");
        for (char s : suits) {
            std::vector<std::string> names;
            for (int r = 1; r <= 13; ++r)
                names.push_back(cardName(s, r, parlour));
            row(sheet, loader, font, names, 4);
        }
        if (parlour)
            row(sheet, loader, font, {"res/j52.png", "res/j53.png", "res/coverblue.png"}, 4);
        else
            row(sheet, loader, font, {"JokerBlack.png", "CoverBlue.png"}, 4);
    }
    heading(sheet, "Hands as the game fans them (44 px of each card showing)");
    for (bool parlour : {false, true}) {
        // The same ten cards are used for both designs, so the two hands can be compared card by
        // card.
        const std::vector<std::pair<char, int>> cards = {{'S', 1},  {'H', 10}, {'D', 10}, {'C', 12},
                                                         {'H', 13}, {'S', 11}, {'D', 7},  {'C', 3},
                                                         {'H', 6},  {'S', 9}};
        std::vector<std::string> names;
        for (auto [s, r] : cards)
            names.push_back(cardName(s, r, parlour));
        hand(sheet, loader, names, parlour ? "alternative hand" : "normal hand");
    }
    // Everything else, in name order, smallest pictures first so they pack into rows.
    std::vector<std::pair<std::string, Image>> rest;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        // Forward slashes on every platform, to match names such as "res/c10.png" that the loader
        // has already recorded.
        const std::string name = fs::relative(entry.path(), dir).generic_string();
        if (loader.used(name)) continue;
        rest.push_back({name, {}});
    }
    // Directory iteration has no defined order; sorting keeps the sheet's layout the same from run
    // to run.
    std::sort(rest.begin(), rest.end(),
              [&](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> small, large;
    // Splits by area at 40,000 pixels: a 139 x 188 picture (26,132) is small, a 1000 x 560 one is
    // large. Name order is kept within each group.
    for (const auto& [name, img] : rest) {
        const Image* p = loader.get(name);
        if (!p) continue;
        (p->width * p->height > 200 * 200 ? large : small).push_back(name);
    }
    heading(sheet, "Table and interface");
    row(sheet, loader, font, small);
    row(sheet, loader, font, large);

    // From here the layout is only read. Pictures go down first, then file names and headings, so
    // that text is never hidden under a picture.
    Image out = checkerboard(kSheetWidth, sheet.y + kGap);
    for (const auto& [img, pos] : sheet.placed)
        raster::blend(out, img, pos.first, pos.second);
    for (const auto& [text, pos] : sheet.labels) {
        // Size and the 2 match the measure() call in row(), on which the slot widths are based.
        const Image label =
            font.render(text, kLabelSize, {255, 255, 255, 255}, 2, {20, 20, 24, 255});
        raster::blend(out, label, pos.first - label.width / 2, pos.second);
    }
    for (const auto& [text, y] : sheet.headings) {
        const Image label = font.render(text, 22, {255, 255, 255, 255}, 2, {20, 20, 24, 255});
        raster::blend(out, label, kGap, y);
    }
    if (!raster::savePng(argv[2], out, &error)) {
        std::fprintf(stderr, "velantra-contact-sheet: %s\n", error.c_str());
        return 1;
    }
    if (argc == 10) {
        // atoi gives 0 for text that is no number; the lower limit of 1 keeps the divisions by
        // zoom below valid.
        const int cx = std::atoi(argv[4]), cy = std::atoi(argv[5]), cw = std::atoi(argv[6]),
                  ch = std::atoi(argv[7]), zoom = std::max(1, std::atoi(argv[8]));
        Image crop(cw * zoom, ch * zoom);
        for (int y = 0; y < crop.height; ++y)
            for (int x = 0; x < crop.width; ++x) {
                // Integer division repeats each source pixel zoom times: with X 100 and zoom 4,
                // columns 0 to 3 read 100 and columns 4 to 7 read 101.
                const int sx = cx + x / zoom, sy = cy + y / zoom;
                // A crop may reach past the sheet; pixels out there are not read.
                if (sx >= 0 && sy >= 0 && sx < out.width && sy < out.height)
                    crop.set(x, y, out.get(sx, sy));
            }
        if (!raster::savePng(argv[9], crop, &error)) {
            std::fprintf(stderr, "velantra-contact-sheet: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("velantra-contact-sheet: wrote %s (%d x %d)\n", argv[2], out.width, out.height);
    // The sheet is written even when pictures failed to load, but the exit status still tells a
    // calling script.
    return loader.missing() ? 1 : 0;
}
