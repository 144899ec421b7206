/*
 * Maps between design points and frame pixels with one uniform scale.
 */
#include "engine/view.h"

#include <algorithm>

namespace engine {

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    design_ = {width, height};
}

Affine View::designToFrame() const {
    if (design_.width <= 0 || design_.height <= 0) return {};
    const float scale = std::min(frame_.width / design_.width, frame_.height / design_.height);
    const float ox = (frame_.width - design_.width * scale) / 2;
    const float oy = (frame_.height - design_.height * scale) / 2;
    // The negative scale flips y. A 100 by 100 design in a 200 by 300 frame has scale 2 and oy 50,
    // so design y 0 lands at 250.
    return {scale, -scale, ox, frame_.height - oy};
}

Vec2 View::frameToDesign(const Vec2& pixel) const {
    return designToFrame().inverse().apply(pixel);
}

}  // namespace engine
