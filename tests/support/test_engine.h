#pragma once
// A headless engine for one test: the generated asset folder as its resources,
// a private data folder for the store (XDG_DATA_HOME points into a fresh temp
// folder), and direct access to the backend's records.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"

namespace testing_support {

inline std::string makeTempFolder(const std::string& tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("velantra-" + tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

class TestEngine {
  public:
    explicit TestEngine(std::string assets = VELANTRA_TEST_ASSET_DIR, bool memoryStore = false)
        : dataHome_(makeTempFolder("data")) {
        setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        engine::HeadlessBackend::Options options;
        options.echoLog = false;
        options.memoryStore = memoryStore;
        auto b = std::make_unique<engine::HeadlessBackend>(options);
        backend_ = b.get();
        engine_ = std::make_unique<engine::Engine>(std::move(b), std::move(assets));
    }
    ~TestEngine() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataHome_, ignored);
    }

    engine::Engine& engine() { return *engine_; }
    engine::HeadlessBackend& backend() { return *backend_; }
    engine::Director& director() { return engine_->director(); }
    const std::string& dataHome() const { return dataHome_; }
    std::string storePath() const { return dataHome_ + "/velantra/settings"; }

    // Runs frames of `dt` seconds for `seconds` of simulated time.
    void run(float seconds, float dt = 1.0f / 64) {
        for (float t = 0; t < seconds - dt / 2; t += dt)
            director().step(dt);
    }

  private:
    std::string dataHome_;
    engine::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
