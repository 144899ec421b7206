// The desktop program: a window, the main menu, and the frame loop until the
// player leaves.
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/app_delegate.h"
#include "engine/backend/factory.h"
#include "engine/engine.h"
#include "engine/frame_loop.h"

namespace {

std::unique_ptr<AppDelegate> application;

// The entry hook: one application object per process.
void velantraMain() {
    engine::log("main: velantraMain");
    application = std::make_unique<AppDelegate>();
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            std::puts(
                "usage: velantra\nOpens the game in a window. Settings and the match in play are "
                "kept in\n"
                "$XDG_DATA_HOME/velantra/settings (else ~/.local/share/velantra/settings).");
            return 0;
        }
        std::fprintf(stderr, "velantra: unknown argument '%s' (try --help)\n", argv[i]);
        return 2;
    }
    velantraMain();
    AppDelegate::initGLContextAttrs();
    std::string error;
    std::unique_ptr<engine::Backend> backend =
        engine::createBackend(engine::BackendKind::Desktop, "Velantra", error);
    if (!backend) {
        std::fprintf(stderr, "velantra: %s\n", error.c_str());
        return 1;
    }
    engine::Engine eng(std::move(backend), VELANTRA_ASSET_DIR);
    eng.director().setBackgroundHandlers([] { application->applicationDidEnterBackground(); },
                                         [] { application->applicationWillEnterForeground(); });
    if (!application->applicationDidFinishLaunching()) return 1;
    engine::runFrameLoop(eng);
    application.reset();
    return 0;
}
