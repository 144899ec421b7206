// The desktop program: a window, the main menu, and the frame loop until the
// player leaves.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "app/asset_folder.h"
#include "app/desktop_display.h"
#include "engine/backend/factory.h"
#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "table/hello_world.h"

namespace {

// Kept at file scope so that the background handlers, which capture nothing, can reach it. It is
// null until velantraMain runs.
std::unique_ptr<AppDelegate> application;

// The entry hook: one application object per process.
void velantraMain() {
    engine::debugLog("main: velantraMain");
    application = std::make_unique<AppDelegate>();
}

// A seed is a plain decimal number that fits 32 bits: no sign, no spaces.
bool parseSeed(const char* text, uint32_t& seed) {
    // Ten digits are at most 9999999999, so the 64-bit sum below cannot overflow. Leading zeros
    // count towards the length.
    if (!*text || std::strlen(text) > 10) return false;
    uint64_t value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(*c - '0');
    }
    // Ten digits can still be too large for 32 bits: 4294967295 passes and 4294967296 is refused.
    // The caller's seed is written only on success.
    if (value > UINT32_MAX) return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool exitAfterFirstFrame = false;
    std::string assets;
    for (int i = 1; i < argc; ++i) {
        // packaging/velantra.6.in describes the same options; the suite checks they agree.
        if (!std::strcmp(argv[i], "--help")) {
            std::puts(
                "usage: velantra [--seed N] [--assets DIR] [--debug] [--exit-after-first-frame]\n"
                "Opens the game in a window. Settings and the match in play are kept in\n"
                "$XDG_DATA_HOME/velantra/settings (else ~/.local/share/velantra/settings).\n"
                "  --seed N                  every deal shuffles from N (0 to 4294967295),\n"
                "                            so a whole game can be played again\n"
                "  --assets DIR              the game's pictures, sounds and font (by default\n"
                "                            'assets' next to the program, else "
                "../share/velantra)\n"
                "  --debug                   also prints the debug log (the computer's\n"
                "                            discards, touches); so does VELANTRA_DEBUG=1\n"
                "  --exit-after-first-frame  ends once the main menu is drawn (for timing)");
            return 0;
        }
        if (!std::strcmp(argv[i], "--seed")) {
            uint32_t seed = 0;
            // Looks ahead without moving i, so a --seed at the very end gives null, and the
            // message then leaves out its quoted part.
            const char* given = i + 1 < argc ? argv[i + 1] : nullptr;
            if (!given || !parseSeed(given, seed)) {
                std::fprintf(stderr, "velantra: --seed wants a number from 0 to 4294967295%s%s%s\n",
                             given ? ", not '" : "", given ? given : "", given ? "'" : "");
                return 2;
            }
            ++i;
            // The seed is captured by value because the local variable ends with this block, while
            // the hook is called later. It gives the same number each time it is asked.
            HelloWorld::seedSource = [seed] { return seed; };
            continue;
        }
        if (!std::strcmp(argv[i], "--debug")) {
            engine::setDebugLogShown(true);
            continue;
        }
        if (!std::strcmp(argv[i], "--assets")) {
            // An empty argument is refused like a missing one, so that assets stays empty only
            // when the option was not used.
            if (i + 1 >= argc || !*argv[i + 1]) {
                std::fputs("velantra: --assets wants a folder\n", stderr);
                return 2;
            }
            assets = argv[++i];
            continue;
        }
        if (!std::strcmp(argv[i], "--exit-after-first-frame")) {
            exitAfterFirstFrame = true;
            continue;
        }
        std::fprintf(stderr, "velantra: unknown argument '%s' (try --help)\n", argv[i]);
        // Status 2 stands for a bad command line, 1 for a start that failed later.
        return 2;
    }
    std::string error;
    // The folder is looked up before any window is opened, so a missing one ends the program with
    // a line of text.
    const std::string assetFolder = findAssetFolder(assets, programFolder(argv[0]), error);
    if (assetFolder.empty()) {
        std::fprintf(stderr, "velantra: %s\n", error.c_str());
        return 1;
    }
    // The application object must exist before the handlers and the launch call below use it.
    velantraMain();
    if (!desktopDisplayPresent(error)) {
        std::fprintf(stderr, "velantra: %s\n", error.c_str());
        return 1;
    }
    // A static call that needs no engine, since neither the backend nor the Engine has been
    // created yet.
    AppDelegate::initGLContextAttrs();
    std::unique_ptr<engine::Backend> backend =
        engine::createBackend(engine::BackendKind::Desktop, "Velantra", error);
    if (!backend) {
        std::fprintf(stderr, "velantra: %s\n", error.c_str());
        return 1;
    }
    engine::Engine eng(std::move(backend), assetFolder);
    // Both handlers are in place before the launch call and the first frame.
    eng.director().setBackgroundHandlers([] { application->applicationDidEnterBackground(); },
                                         [] { application->applicationWillEnterForeground(); });
    // The launch code finds eng through Engine::current(), so it has to come after the Engine is
    // built.
    if (!application->applicationDidFinishLaunching()) return 1;
    if (exitAfterFirstFrame)
        eng.director().step(0);  // the frame loop's first frame: the main menu drawn and shown
    else
        engine::runFrameLoop(eng);
    // Destroys the application while eng is still alive. Left to the end of the process, it would
    // outlast the engine, which goes when main returns.
    application.reset();
    return 0;
}
