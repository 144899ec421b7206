#pragma once
// The view onto the drawing surface: a title, a design resolution and the
// show-all policy that fits the whole design area into the frame, keeping its
// aspect ratio and leaving borders where the frame's aspect differs.
#include <functional>
#include <string>

#include "engine/geometry.h"

namespace engine {

enum class ResolutionPolicy { ShowAll };

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
};

class View {
  public:
    // The title goes to the platform's window (where it has one) at once.
    void setTitle(std::string title) {
        title_ = std::move(title);
        if (titleSink_) titleSink_(title_);
    }
    // Set by the director: where a new title goes.
    void setTitleSink(std::function<void(const std::string&)> sink) {
        titleSink_ = std::move(sink);
    }
    const std::string& getTitle() const { return title_; }
    void setFrameSize(const Size& size) { frame_ = size; }
    // Kept for the record: `policy` is not read; show-all is the one policy there is.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    // With show-all the whole design area is visible: size = design size, origin (0, 0).
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Kept for the record: the launch sets the drawing surface's attributes, and
    // no backend reads them (each makes its own surface).
    static void setSurfaceAttributes(const SurfaceAttributes& a) { surface_ = a; }
    static const SurfaceAttributes& getSurfaceAttributes() { return surface_; }

    // Design points (origin bottom left) to frame pixels (origin top left) and back.
    Affine designToFrame() const;
    Vec2 frameToDesign(const Vec2& pixel) const;

  private:
    std::string title_;
    std::function<void(const std::string&)> titleSink_;
    Size frame_{1136, 640};
    Size design_{1136, 640};
    static inline SurfaceAttributes surface_{};
};

}  // namespace engine
