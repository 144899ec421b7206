#pragma once
// Whether a desktop session is there for a window. Left to itself SDL would try
// every video driver it knows, some of which take over a text console; the
// desktop program asks this first and stops with one line when it answers no.
#include <string>

// True when DISPLAY or WAYLAND_DISPLAY is set, or a video driver is asked for by
// name (SDL_VIDEODRIVER); otherwise false with `error` set to one line.
bool desktopDisplayPresent(std::string& error);
