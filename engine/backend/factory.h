#pragma once
// Chooses the backend when the program starts.
#include <memory>
#include <string>

#include "engine/backend/backend.h"

namespace engine {

enum class BackendKind { Headless, Desktop };

// Null, with `error` set, when the kind was not built into this program.
std::unique_ptr<Backend> createBackend(BackendKind kind, std::string& error);

}  // namespace engine
