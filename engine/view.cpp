#include "engine/view.h"

#include <algorithm>

namespace engine {

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    design_ = {width, height};
}

float View::getScale() const {
    if (design_.width <= 0 || design_.height <= 0) return 1;
    const float scale = std::min(frame_.width / design_.width, frame_.height / design_.height);
    return scale > 0 ? scale : 1;
}

Size View::getVisibleSize() const {
    const float scale = getScale();
    if (frame_.width <= 0 || frame_.height <= 0) return design_;
    // Never less than the design area, whatever rounding says.
    return {std::max(design_.width, frame_.width / scale),
            std::max(design_.height, frame_.height / scale)};
}

Vec2 View::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return {(design_.width - visible.width) / 2, (design_.height - visible.height) / 2};
}

Affine View::designToFrame() const {
    if (design_.width <= 0 || design_.height <= 0) return {};
    const float scale = std::min(frame_.width / design_.width, frame_.height / design_.height);
    const float ox = (frame_.width - design_.width * scale) / 2;
    const float oy = (frame_.height - design_.height * scale) / 2;
    return {scale, -scale, ox, frame_.height - oy};
}

Vec2 View::frameToDesign(const Vec2& pixel) const {
    return designToFrame().inverse().apply(pixel);
}

}  // namespace engine
