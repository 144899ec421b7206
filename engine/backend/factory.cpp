#include "engine/backend/factory.h"

#include "engine/backend/headless/headless_backend.h"

namespace engine {

std::unique_ptr<Backend> createBackend(BackendKind kind, std::string& error) {
    switch (kind) {
        case BackendKind::Headless: return std::make_unique<HeadlessBackend>();
        case BackendKind::Desktop: break;
    }
    error = "this build has no desktop window yet; only the headless backend is available";
    return nullptr;
}

}  // namespace engine
