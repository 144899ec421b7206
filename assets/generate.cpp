// velantra-assets: draws every picture, synthesises every sound and writes the rules page that
// the game loads, into the folder given by --out. Run by the build; the output is the same bytes
// on every run.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/art.h"
#include "assets/cards.h"
#include "assets/guidance_art.h"
#include "assets/icon.h"
#include "assets/rules.h"
#include "assets/sound.h"
#include "assets/ui.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: velantra-assets --out DIR --font REGULAR.ttf [--bold BOLD.ttf] "
                 "[--serif SERIF.ttf]\n");
    return 2;
}

bool loadFont(raster::Font& font, const std::string& path, const char* what) {
    std::string error;
    if (font.load(path, &error)) return true;
    std::fprintf(stderr, "velantra-assets: %s font: %s\n", what, error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, regular, bold, serif;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        bool ok = false;
        if (!std::strcmp(argv[i], "--out"))
            ok = value(out);
        else if (!std::strcmp(argv[i], "--font"))
            ok = value(regular);
        else if (!std::strcmp(argv[i], "--bold"))
            ok = value(bold);
        else if (!std::strcmp(argv[i], "--serif"))
            ok = value(serif);
        if (!ok) return usage();
    }
    if (out.empty() || regular.empty()) return usage();

    const auto start = std::chrono::steady_clock::now();
    art::Fonts fonts;
    if (!loadFont(fonts.regular, regular, "regular")) return 1;
    // Optional faces fall back so that a minimal install still produces every file.
    if (bold.empty() || !loadFont(fonts.bold, bold, "bold"))
        loadFont(fonts.bold, regular, "regular");
    if (serif.empty() || !loadFont(fonts.serif, serif, "serif"))
        loadFont(fonts.serif, bold.empty() ? regular : bold, "fallback");

    art::CardSet cards;
    art::generateCards(fonts, out, cards);
    art::generateUi(fonts, cards, out);
    art::generateIcons(cards, out);
    art::generateSounds(out);
    art::generateRules(out);
    art::generateRulesText(out);
    art::generateGuidanceArt(fonts, out);

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("velantra-assets: wrote %s in %.2f s\n", out.c_str(), seconds);
    return 0;
}
