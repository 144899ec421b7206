#pragma once
// Chooses the backend when the program starts.
#include <memory>
#include <string>

#include "engine/backend/backend.h"

namespace engine {

enum class BackendKind { Headless, Desktop, Browser };

// Null, with `error` set to one line, when that backend cannot start here
// (not built, or no window can be opened). `title` names the window.
std::unique_ptr<Backend> createBackend(BackendKind kind, const std::string& title,
                                       std::string& error);

}  // namespace engine
