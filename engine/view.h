#pragma once
// The view onto the drawing surface: a title, a design resolution and the
// policy that fits the whole design area into the frame, keeping its aspect
// ratio, centred. Where the frame's aspect differs the visible area reaches
// past the design area on the long side (a phone's 19.5:9 screen shows more
// table left and right, a 4:3 one more above and below): what belongs at an
// edge of the screen is placed from the visible origin and size, the rest
// stays in the design area.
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
    // The frame's strips a notch or rounded corners hide, in frame pixels.
    void setSafeInsets(const Insets& insets) { insets_ = insets; }
    const Size& getFrameSize() const { return frame_; }
    // Kept for the record: `policy` is not read; show-all is the one policy there is.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    // The part of the design plane the frame shows, in design points: the design
    // area and, on the frame's long side, what lies beyond it (the origin is then
    // below or left of (0, 0)). The design size when the aspects match.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const {
        return {getVisibleOrigin().x, getVisibleOrigin().y, getVisibleSize().width,
                getVisibleSize().height};
    }
    // Frame pixels per design point.
    float getScale() const;
    // The visible area and its part clear of the safe insets.
    ScreenArea getScreenArea() const;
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
    Insets insets_;
    Size design_{1136, 640};
    // The area last worked out and what it was worked out from: the director
    // asks for it every frame, and it changes only with the frame's shape.
    mutable bool areaKnown_ = false;
    mutable Size areaFrame_, areaDesign_;
    mutable Insets areaInsets_;
    mutable ScreenArea area_;
    static inline SurfaceAttributes surface_{};
};

}  // namespace engine
