// velantra-shots: draws the table headless at a few moments of a seeded deal
// and writes each frame to a PNG file, for a person to look at and for the
// desktop test to compare with.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"

namespace {

constexpr float kFrame = 1.0f / 64;

int usage(FILE* to) {
    std::fputs(
        "usage: velantra-shots OUT_FOLDER [--seed N]\n"
        "Plays the start of a seeded deal headless and writes start.png, dealt.png,\n"
        "status.png and options.png into OUT_FOLDER (which must exist).\n",
        to);
    return to == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    uint32_t seed = 7;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) return usage(stdout);
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(argv[++i], &end, 10);
            if (!end || *end) {
                std::fprintf(stderr, "velantra-shots: --seed wants a number, not '%s'\n", argv[i]);
                return 2;
            }
            seed = static_cast<uint32_t>(v);
            continue;
        }
        if (argv[i][0] == '-' || !out.empty()) {
            std::fprintf(stderr, "velantra-shots: unexpected argument '%s' (try --help)\n",
                         argv[i]);
            return 2;
        }
        out = argv[i];
    }
    if (out.empty()) return usage(stderr);

    engine::HeadlessBackend::Options options;
    options.memoryStore = true;  // a fresh first start, whatever is stored on this machine
    options.echoLog = false;
    auto backend = std::make_unique<engine::HeadlessBackend>(options);
    engine::HeadlessBackend* headless = backend.get();
    engine::Engine eng(std::move(backend), VELANTRA_ASSET_DIR);
    engine::RefPtr<HelloWorld> table = HelloWorld::createScene();
    if (!table) return 1;
    table->deck.SetSeedSource([seed] { return seed; });
    eng.director().runWithScene(table.get());

    auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 64 * 60 && !done(); ++i)
            eng.director().step(kFrame);
        return done();
    };
    auto shot = [&](const char* name) {
        eng.director().drawScene();
        std::string error;
        const std::string path = out + "/" + name;
        if (!headless->saveFrame(path, &error)) {
            std::fprintf(stderr, "velantra-shots: %s\n", error.c_str());
            std::exit(1);
        }
        std::printf("%s\n", path.c_str());
    };
    auto tap = [&](engine::Node* node) {
        if (!node) return;
        const engine::Rect b = node->getBoundingBox();
        const engine::Vec2 p(b.minX() + b.size.width / 2, b.minY() + b.size.height / 2);
        eng.director().touchBegan(p);
        eng.director().touchEnded(p);
    };

    eng.director().step(kFrame);
    shot("start.png");
    tap(table->newGameButton);
    runUntil(
        [&] { return table->gameState == table_state::kDeal && table->statusLabel->isVisible(); });
    for (int i = 0; i < 20; ++i)
        eng.director().step(kFrame);
    shot("status.png");
    runUntil(
        [&] { return table->gameState == table_state::kUpCardOffer && !table->CheckAnimations(); });
    shot("dealt.png");
    tap(table->optionsButton);
    eng.director().step(kFrame);
    shot("options.png");
    return 0;
}
