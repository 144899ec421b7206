/*
 * Fits a design area into a pixel frame and converts points between them. The smaller axis ratio
 * gives the scale, from which the visible size, its origin and the safe area follow. Results are
 * worked out on demand; only the screen area is cached.
 */
#include "engine/view.h"

#include <algorithm>

namespace engine {

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    design_ = {width, height};
}

float View::getScale() const {
    if (design_.width <= 0 || design_.height <= 0) return 1;
    const float scale = std::min(frame_.width / design_.width, frame_.height / design_.height);
    // An empty frame would give 0, and callers divide by the scale.
    return scale > 0 ? scale : 1;
}

Size View::getVisibleSize() const {
    const float scale = getScale();
    if (frame_.width <= 0 || frame_.height <= 0) return design_;
    // Never less than the design area, whatever rounding says.
    return {std::max(design_.width, frame_.width / scale),
            std::max(design_.height, frame_.height / scale)};
}

// A 2400 by 1280 frame over an 1136 by 640 design shows 1200 by 640, so the origin is (-32, 0).
Vec2 View::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return {(design_.width - visible.width) / 2, (design_.height - visible.height) / 2};
}

ScreenArea View::getScreenArea() const {
    // Compares every input of the result; a new input must join this test or a stale area is
    // returned.
    if (areaKnown_ && areaFrame_ == frame_ && areaDesign_ == design_ && areaInsets_ == insets_)
        return area_;
    ScreenArea area;
    area.visible = getVisibleRect();
    const float scale = getScale();
    const Rect& v = area.visible;
    const float left = std::max(0.0f, insets_.left) / scale;
    const float right = std::max(0.0f, insets_.right) / scale;
    const float top = std::max(0.0f, insets_.top) / scale;
    const float bottom = std::max(0.0f, insets_.bottom) / scale;
    // Insets that would leave less than the design area are not believed.
    const float w = std::max(v.size.width - left - right, std::min(v.size.width, design_.width));
    const float h = std::max(v.size.height - top - bottom, std::min(v.size.height, design_.height));
    // The shift stops at the room left: visible 1200, design 1136 and a left inset of 100 give w
    // 1136 and a shift of 64.
    area.safe = {v.minX() + std::min(left, v.size.width - w),
                 v.minY() + std::min(bottom, v.size.height - h), w, h};
    areaKnown_ = true;
    areaFrame_ = frame_;
    areaDesign_ = design_;
    areaInsets_ = insets_;
    area_ = area;
    return area;
}

Affine View::designToFrame() const {
    if (design_.width <= 0 || design_.height <= 0) return {};
    const float scale = std::min(frame_.width / design_.width, frame_.height / design_.height);
    const float ox = (frame_.width - design_.width * scale) / 2;
    const float oy = (frame_.height - design_.height * scale) / 2;
    // Negative y scale, as design y grows upwards and frame y downwards.
    return {scale, -scale, ox, frame_.height - oy};
}

Vec2 View::frameToDesign(const Vec2& pixel) const {
    return designToFrame().inverse().apply(pixel);
}

}  // namespace engine
