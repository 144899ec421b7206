#include "engine/engine.h"

#include <cstdio>

namespace engine {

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
    if (fileName.empty() || fileName.front() == '/' || root_.empty()) return fileName;
    return root_ + "/" + fileName;
}

void log(const std::string& line) {
    if (Engine* e = Engine::current())
        e->log(line);
    else
        std::printf("%s\n", line.c_str());
}

}  // namespace engine
