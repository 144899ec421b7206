#include "engine/frame_loop.h"

#include <algorithm>

#include "engine/backend/backend.h"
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
        const double spent = backend.seconds() - now;
        // A resting screen waits for input: the step after it has the real time
        // passed, so the table's own timers keep counting.
        if (director.isResting())
            backend.waitForInput(Director::kRestInterval - spent);
        else
            backend.idle(director.getAnimationInterval() - spent);
    }
}

}  // namespace engine
