/*
 * Ties one backend to the director, the texture cache and the store, and passes the game's
 * requests for files, logs, links and vibration on to it. The constructor makes the engine the
 * current one; the free log functions find it that way and print to standard output when there is
 * none. The destructor lets scenes and textures go while the engine still counts as current.
 */
#include "engine/engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/backend/backend.h"

namespace engine {

// The director and the store are built from *backend_, so backend_ must stay declared before them.
Engine::Engine(std::unique_ptr<Backend> backend, std::string resourceRoot)
    : backend_(std::move(backend)),
      root_(std::move(resourceRoot)),
      director_(*backend_),
      store_(*backend_) {
    ++generation_;
    current_ = this;
}

Engine::~Engine() {
    director_.releaseScenes();
    textures_.clear();
    current_ = nullptr;
    ++generation_;  // pictures still held by someone no longer free anything
}

std::string Engine::resolvePath(const std::string& fileName) const {
    // Empty names and absolute paths pass unchanged; with root "res", "a.png" becomes "res/a.png".
    if (fileName.empty() || fileName.front() == '/' || root_.empty()) return fileName;
    return root_ + "/" + fileName;
}

bool Engine::readText(const std::string& fileName, std::string& text, std::string& error) {
    return backend_->readText(resolvePath(fileName), text, error);
}

void Engine::log(const std::string& line) {
    backend_->log(line);
}

void Engine::debugLog(const std::string& line) {
    backend_->debugLog(line, debugLogShown());
}

void Engine::openUrl(const std::string& url) {
    backend_->openUrl(url);
}

bool Engine::takeUrlFailure(std::string& error) {
    return backend_->takeUrlFailure(error);
}

bool Engine::canVibrate() const {
    return backend_->canVibrate();
}

void Engine::vibrate(const std::vector<int>& pattern) {
    backend_->vibrate(pattern);
}

bool Engine::installOffered() {
    return backend_->installOffered();
}

void Engine::askToInstall() {
    backend_->askToInstall();
}

int64_t Engine::utcSeconds() {
    return backend_->utcSeconds();
}

bool Engine::shareText(const std::string& text, std::string& error) {
    return backend_->shareText(text, error);
}

void log(const std::string& line) {
    if (Engine* e = Engine::current())
        e->log(line);
    else
        std::printf("%s\n", line.c_str());
}

namespace {
bool debugAsked = false;
}

bool debugLogShown() {
    if (debugAsked) return true;
    const char* v = std::getenv("VELANTRA_DEBUG");
    // Only an empty value or exactly "0" counts as off: "00" turns the log on.
    return v && *v && std::strcmp(v, "0") != 0;
}

// Passing false only withdraws the request; the environment variable can still keep the log on.
void setDebugLogShown(bool shown) {
    debugAsked = shown;
}

void debugLog(const std::string& line) {
    if (Engine* e = Engine::current())
        e->debugLog(line);
    else if (debugLogShown())
        std::printf("%s\n", line.c_str());
}

}  // namespace engine
