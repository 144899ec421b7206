// velantra-assets: draws every picture, synthesises every sound and writes the rules page that
// the game loads, into the folder given by --out. Run by the build; the output is the same bytes
// on every run.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/cards.h"
#include "assets/guidance_art.h"
#include "assets/icon.h"
#include "assets/rules.h"
#include "assets/sound.h"
#include "assets/ui.h"
#include "engine/translate.h"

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
    // "de=build/po/de.mo": the rules are written in each of these languages too.
    std::vector<std::string> catalogues;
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
        else if (!std::strcmp(argv[i], "--catalogue"))
            ok = value(catalogues.emplace_back());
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
    // The rules in every language: rules.<lang>.html and rules.<lang>.txt, from the
    // compiled catalogue (a text it lacks stays English). The bytes stay read for
    // the program's life, as the catalogue asks.
    static std::vector<std::string> kept;
    kept.reserve(catalogues.size());
    for (const std::string& c : catalogues) {
        const std::size_t eq = c.find('=');
        std::ifstream in(c.substr(eq == std::string::npos ? 0 : eq + 1), std::ios::binary);
        kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::string lang = c.substr(0, eq);
        std::string error;
        if (eq == std::string::npos || !in ||
            !engine::AddCatalogue(lang, reinterpret_cast<const unsigned char*>(kept.back().data()),
                                  kept.back().size(), error) ||
            !engine::SetLanguage(lang)) {
            std::fprintf(stderr, "velantra-assets: --catalogue %s: %s\n", c.c_str(),
                         error.empty() ? "cannot be read" : error.c_str());
            return 1;
        }
        const art::Translate translate = [](const char* text) { return engine::tr(text); };
        art::generateRules(out, "rules." + lang + ".html", translate, lang);
        art::generateRulesText(out, "rules." + lang + ".txt", translate);
    }
    engine::SetLanguage("en");
    art::generateGuidanceArt(fonts, out);

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("velantra-assets: wrote %s in %.2f s\n", out.c_str(), seconds);
    return 0;
}
