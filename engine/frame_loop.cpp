#include "engine/frame_loop.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

void runFrameLoop(Engine& engine) {
    Backend& backend = engine.backend();
    Director& director = engine.director();
    double last = backend.seconds();
    while (!director.hasEnded()) {
        const double now = backend.seconds();
        // A long stall (a dragged window, a debugger) counts as a quarter of a
        // second at most, so cards do not jump across the table.
        const float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
        last = now;
        director.step(dt);
        backend.idle(director.getAnimationInterval() - (backend.seconds() - now));
    }
}

}  // namespace engine
