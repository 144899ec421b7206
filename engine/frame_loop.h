#pragma once
// The loop that drives a windowed program: it reads the backend's clock, runs
// one director step per frame with the real elapsed time, and idles until the
// next frame is due, until the director is ended. While the screen rests it
// waits for input instead, stepping a few times a second at most.
namespace engine {

class Engine;

void runFrameLoop(Engine& engine);

}  // namespace engine
