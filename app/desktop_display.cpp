/*
 * Decides from three environment variables whether a window can be attempted, treating one set to
 * an empty string as unset.
 */
#include "app/desktop_display.h"

#include <cstdlib>

namespace {

bool isSet(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

}  // namespace

bool desktopDisplayPresent(std::string& error) {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER")) return true;
    error = "no display: set DISPLAY or run under a desktop session";
    return false;
}
