#pragma once
// The setting every UI test plays in: a headless engine whose resource folder is
// a fresh temp folder of plain one-colour pictures, a running scene, touches in
// design coordinates and a look at single pixels of the drawn frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/raster/image.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/widget.h"

namespace raster {
inline void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "rgba(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
}  // namespace raster

namespace engine {
inline void PrintTo(TouchEventType t, std::ostream* os) {
    static const char* const names[] = {"Began", "Moved", "Ended", "Canceled"};
    *os << names[static_cast<int>(t)];
}
}  // namespace engine

namespace ui_test {

// Every picture the tests use: a name, a size and the one colour it is filled with.
struct Picture {
    const char* name;
    int width, height;
    raster::Rgba colour;
};

constexpr raster::Rgba kBlack{0, 0, 0, 255};
constexpr raster::Rgba kRed{255, 0, 0, 255};
constexpr raster::Rgba kGreen{0, 255, 0, 255};
constexpr raster::Rgba kBlue{0, 0, 255, 255};
constexpr raster::Rgba kGrey{128, 128, 128, 255};
constexpr raster::Rgba kBar{80, 80, 80, 255};
constexpr raster::Rgba kFill{255, 200, 0, 255};
constexpr raster::Rgba kWhite{255, 255, 255, 255};
constexpr raster::Rgba kCyan{0, 255, 255, 255};
constexpr raster::Rgba kPurple{128, 0, 128, 255};
constexpr raster::Rgba kNavy{0, 0, 128, 255};
constexpr raster::Rgba kMagenta{255, 0, 255, 255};

inline constexpr Picture kPictures[] = {
    {"red.png", 100, 40, kRed},
    {"green.png", 100, 40, kGreen},
    {"blue.png", 100, 40, kBlue},
    {"grey.png", 100, 40, kGrey},
    {"tall.png", 80, 60, kBlue},
    {"short.png", 120, 20, kGreen},
    {"bar.png", 200, 20, kBar},
    {"fill.png", 200, 20, kFill},
    {"thumb.png", 20, 30, kWhite},
    {"thumb_pressed.png", 20, 30, kCyan},
    {"thumb_disabled.png", 20, 30, kPurple},
    {"box.png", 40, 40, kNavy},
    {"box_pressed.png", 40, 40, kCyan},
    {"box_disabled.png", 40, 40, kGrey},
    {"tick.png", 20, 20, kWhite},
    {"tick_disabled.png", 20, 20, kMagenta},
    {"off.png", 30, 30, kRed},
    {"on.png", 30, 30, kGreen},
};

class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velantra-ui-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        for (const Picture& p : kPictures) {
            const raster::Image img(p.width, p.height, p.colour);
            EXPECT_TRUE(raster::savePng(folder_ + "/" + p.name, img)) << p.name;
        }
        engine::HeadlessBackend::Options options;
        options.memoryStore = true;
        options.echoLog = false;
        auto backend = std::make_unique<engine::HeadlessBackend>(options);
        backend_ = backend.get();
        engine_ = std::make_unique<engine::Engine>(std::move(backend), folder_);
        scene_ = engine::Scene::create();
        engine_->director().runWithScene(scene_.get());
    }
    ~UiTest() override {
        scene_.reset();
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    engine::Director& director() { return engine_->director(); }
    void press(engine::Vec2 p) { director().touchBegan(p); }
    void move(engine::Vec2 p) { director().touchMoved(p); }
    void release(engine::Vec2 p) { director().touchEnded(p); }
    void cancel(engine::Vec2 p) { director().touchCancelled(p); }
    void tap(engine::Vec2 p) {
        press(p);
        release(p);
    }
    // One touch along `path`: it begins at the first point, moves through the
    // ones between and lifts (or is cancelled) at the last.
    void replay(const std::vector<engine::Vec2>& path, bool cancelled) {
        press(path.front());
        for (std::size_t i = 1; i + 1 < path.size(); ++i)
            move(path[i]);
        if (cancelled)
            cancel(path.back());
        else
            release(path.back());
    }

    // Draws the scene and reads the frame at a design point (y grows upwards,
    // the frame's rows downwards; the frame and the design area are one size).
    raster::Rgba pixelAt(engine::Vec2 p) {
        director().drawScene();
        const raster::Image& frame = backend_->frame();
        return frame.get(static_cast<int>(p.x), frame.height - 1 - static_cast<int>(p.y));
    }

    std::string folder_;
    engine::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    engine::RefPtr<engine::Scene> scene_;
};

}  // namespace ui_test
