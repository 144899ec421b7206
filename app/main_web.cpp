// The browser program: the page has loaded every picture, sound and the font;
// this starts the engine on the browser backend and lets the browser call one
// frame at a time. A browser cannot run a blocking loop, so the frame loop is
// the page's requestAnimationFrame, paused while the screen rests.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "engine/backend/factory.h"
#include "engine/engine.h"
#include "engine/touch_targets.h"
#include "table/hello_world.h"

// What the page is told: the program cannot start, or has ended; and the seed it was given.
EM_JS(void, tellPageFailed, (const char* line), {
    if (window.velantraFailed) window.velantraFailed(UTF8ToString(line));
});
EM_JS(void, tellPageEnded, (), {
    if (window.velantraEnded) window.velantraEnded();
});
EM_JS(double, pageSeed, (), {
    var seed = Module['velantraSeed'];
    return typeof seed == 'number' ? seed : -1;
});

// The benchmark's record of each frame's cost: kept only when the page asks for it.
EM_JS(void, recordFrameTime, (double ms), {
    var times = window.velantraFrameTimes;
    if (times && times.length < 100000) times.push(ms);
});

// While the screen rests the browser's loop is paused: no animation frame is
// asked for until input arrives (the page's script calls velantraWake) or the
// rest interval has passed, so that the table's timers still count.
EM_JS(void, wakeAfter, (double ms), {
    clearTimeout(Module['velantraRestTimer']);
    Module['velantraRestTimer'] = setTimeout(
        function() { Module['_velantraWake'](); }, ms);
});

namespace {

bool resting = false;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velantraWake() {
    if (!resting) return;
    resting = false;
    emscripten_resume_main_loop();
}

// For the browser tests: every control's touch area and every label on the
// screen now, in canvas pixels (engine/touch_targets.h), as JSON. Valid until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velantraTouchReport() {
    static std::string report;
    engine::Engine* e = engine::Engine::current();
    report = e ? engine::touch_targets::report(e->director()) : std::string("{}");
    return report.c_str();
}

namespace {

// The page's copy of the generated asset folder, relative to the page.
constexpr const char* kAssetFolder = "assets";

struct Program {
    std::unique_ptr<AppDelegate> application;
    std::unique_ptr<engine::Engine> engine;
    double last = 0;
};

// One frame with the time since the last one. A page that was away (another
// tab, a locked phone) counts a quarter of a second at most.
void frame(void* arg) {
    auto* p = static_cast<Program*>(arg);
    engine::Director& director = p->engine->director();
    const double now = p->engine->backend().seconds();
    const float dt = static_cast<float>(std::clamp(now - p->last, 0.0, 0.25));
    p->last = now;
    director.step(dt);
    recordFrameTime((p->engine->backend().seconds() - now) * 1000.0);
    if (director.hasEnded()) {
        emscripten_cancel_main_loop();
        tellPageEnded();
    } else if (director.isResting()) {
        resting = true;
        emscripten_pause_main_loop();
        wakeAfter(engine::Director::kRestInterval * 1000.0);
    }
}

}  // namespace

int main() {
    std::string error;
    std::unique_ptr<engine::Backend> backend =
        engine::createBackend(engine::BackendKind::Browser, "Velantra", error);
    if (!backend) {
        std::printf("velantra: %s\n", error.c_str());
        tellPageFailed(error.c_str());
        return 1;
    }
    // The page's ?seed=N: every deal shuffles from it, so a game can be played again.
    const double seed = pageSeed();
    if (seed >= 0 && seed <= 4294967295.0) {
        const auto value = static_cast<uint32_t>(seed);
        HelloWorld::seedSource = [value] { return value; };
    }
    // The program lives as long as the page: the browser calls its frames after main returns.
    auto* p = new Program;
    engine::log("main: velantraMain");
    p->application = std::make_unique<AppDelegate>();
    AppDelegate::initGLContextAttrs();
    p->engine = std::make_unique<engine::Engine>(std::move(backend), kAssetFolder);
    AppDelegate* app = p->application.get();
    p->engine->director().setBackgroundHandlers([app] { app->applicationDidEnterBackground(); },
                                                [app] { app->applicationWillEnterForeground(); });
    if (!app->applicationDidFinishLaunching()) return 1;
    p->last = p->engine->backend().seconds();
    emscripten_set_main_loop_arg(frame, p, 0, 0);
    return 0;
}
