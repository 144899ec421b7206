#include "engine/backend/factory.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/sdl_backend.h"

namespace engine {

std::unique_ptr<Backend> createBackend(BackendKind kind, const std::string& title,
                                       std::string& error) {
    switch (kind) {
        case BackendKind::Headless:
            return std::make_unique<HeadlessBackend>();
        case BackendKind::Desktop:
            return SdlBackend::create(title, 1136, 640, error);
    }
    error = "unknown backend";
    return nullptr;
}

}  // namespace engine
