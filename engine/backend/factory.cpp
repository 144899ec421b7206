/*
 * Creates the backend for a requested kind, limited to those compiled in through the
 * VELANTRA_HAVE_ switches. A kind left out of the build gives null and a one-line error, so
 * callers must test the pointer. The desktop and browser creators receive the same error string.
 */
#include "engine/backend/factory.h"

#if VELANTRA_HAVE_HEADLESS
#include "engine/backend/headless/headless_backend.h"
#endif
#if VELANTRA_HAVE_SDL
#include "engine/backend/sdl/sdl_backend.h"
#endif
#if VELANTRA_HAVE_WEB
#include "engine/backend/web/web_backend.h"
#endif

namespace engine {

std::unique_ptr<Backend> createBackend(BackendKind kind, const std::string& title,
                                       std::string& error) {
    (void)title;  // only a window has a title
    // Without a default case, a compiler can warn about an unhandled BackendKind; a value outside
    // the enum reaches the error at the end.
    switch (kind) {
        case BackendKind::Headless: {
#if VELANTRA_HAVE_HEADLESS
            HeadlessBackend::Options options;
            options.memoryStore = false;  // a program run keeps the player's settings
            return std::make_unique<HeadlessBackend>(options);
#else
            error = "this build has no headless backend";
            return nullptr;
#endif
        }
        case BackendKind::Desktop:
#if VELANTRA_HAVE_SDL
            return SdlBackend::create(title, 1136, 640, error);
#else
            error = "this build has no desktop window";
            return nullptr;
#endif
        case BackendKind::Browser:
#if VELANTRA_HAVE_WEB
            return WebBackend::create(title, error);
#else
            error = "this build has no browser page";
            return nullptr;
#endif
    }
    error = "unknown backend";
    return nullptr;
}

}  // namespace engine
