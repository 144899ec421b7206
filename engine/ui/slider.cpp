/*
 * Runs a slider whose whole state is percent_ within 0..max_, with layout turning that value into
 * picture positions. Touches go the other way: valueAt converts a point to a value and slideTo
 * walks there through setPercent, calling the event listener after each step. Calls to setPercent
 * or setMaxPercent from outside redraw but report nothing. The bar's picture sets the content
 * size, on which both conversions rest.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/touch_targets.h"

namespace engine {

namespace {

// Drawing order among the slider's pictures: the thumb lies on the filled part,
// which lies on the bar.
constexpr int kBarZ = 0, kProgressZ = 1, kThumbZ = 2;

}  // namespace

RefPtr<Slider> Slider::create() {
    RefPtr<Slider> s(new Slider());
    Slider* self = s.get();
    touch_targets::setName(self, "slider");
    touch_targets::setDrawnArea(self, [self] {
        const Size& size = self->getContentSize();
        const Vec2 a = self->convertToWorldSpace({0, 0});
        const Vec2 b = self->convertToWorldSpace({size.width, size.height});
        // The corners are sorted, since a transform may turn or mirror the bar and a Rect needs
        // its smaller corner first.
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        // The thumb overhangs the bar at both ends and usually above and below.
        if (self->thumb_) {
            const Vec2 c = self->convertToWorldSpace(self->thumb_->getPosition());
            const Size t = self->thumb_->getContentSize();
            const float sy = std::fabs(self->nodeToWorldTransform().sy);
            y0 = std::min(y0, c.y - t.height * sy / 2);
            y1 = std::max(y1, c.y + t.height * sy / 2);
        }
        // Added at both ends of the bar's length only; the height comes from the bar and the
        // thumb.
        const float reach = kMinimumTouchSize / 2;
        return Rect(x0 - reach, y0, x1 - x0 + 2 * reach, y1 - y0);
    });
    return s;
}

bool Slider::loadBarTexture(const std::string& fileName) {
    Texture* t = loadPicture(fileName, "Slider");
    if (!t) return false;
    // The size must be set before layout, which places the pictures by it.
    setContentSize(t->getContentSize());
    if (!bar_) bar_ = addPicture(t, kBarZ);
    showPicture(bar_.get(), t);
    layout();
    return true;
}

bool Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    Texture* t = loadPicture(normal, "Slider");
    if (!t) return false;
    thumbNormal_ = t;
    thumbPressed_ = loadPicture(pressed, "Slider");
    thumbDisabled_ = loadPicture(disabled, "Slider");
    if (!thumb_) thumb_ = addPicture(t, kThumbZ);
    updateLook();
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& fileName) {
    Texture* t = loadPicture(fileName, "Slider");
    if (!t) return false;
    if (!progress_) {
        progress_ = Sprite::create();
        // Anchored at its left end, so cutting the picture shortens it from the right.
        progress_->setAnchorPoint({0, 0.5f});
        addChild(progress_.get(), kProgressZ);
    }
    // Restores the full picture on a reload too; layout then cuts it to the value.
    progress_->setTexture(t, true);
    layout();
    return true;
}

void Slider::setMaxPercent(int max) {
    max_ = std::max(0, max);
    // Lowering the maximum may lower the value, and the event listener is not told.
    percent_ = std::min(percent_, max_);
    layout();
}

void Slider::setPercent(int percent) {
    // max_ is kept at 0 or above, so the bounds given to clamp are in order.
    percent_ = std::clamp(percent, 0, max_);
    layout();
}

void Slider::layout() {
    const Size& size = getContentSize();
    // A range of 0..0 is allowed, so the division is skipped and the thumb rests at the left end.
    const float fraction = max_ > 0 ? static_cast<float>(percent_) / static_cast<float>(max_) : 0;
    const float thumbX = fraction * size.width;
    if (bar_) bar_->setPosition(size.width / 2, size.height / 2);
    if (thumb_) thumb_->setPosition(thumbX, size.height / 2);
    if (progress_ && progress_->getTexture()) {
        const Size picture = progress_->getTexture()->getContentSize();
        const float left = (size.width - picture.width) / 2;
        // The filled picture may be narrower than the bar. With a bar 200 wide, a picture 180 wide
        // and value 50 of 100, thumbX is 100, left is 10 and 90 is shown. At value 0 the
        // difference is -10 and at 100 it is 190; the clamp makes them 0 and 180.
        const float shown = std::clamp(thumbX - left, 0.0f, picture.width);
        progress_->setPosition(left, size.height / 2);
        progress_->setTextureRect({0, 0, shown, picture.height});
    }
}

void Slider::updateLook() {
    if (!thumb_) return;
    Texture* shown = thumbNormal_.get();
    // A missing pressed or disabled picture leaves the normal thumb in place.
    if (!isEnabled() && thumbDisabled_) shown = thumbDisabled_.get();
    if (isEnabled() && isHighlighted() && thumbPressed_) shown = thumbPressed_.get();
    if (shown && thumb_->getTexture() != shown) thumb_->setTexture(shown, true);
}

int Slider::valueAt(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    // Until a bar gives the slider a width there is nothing to divide by, so the value is 0.
    if (width <= 0 || max_ == 0) return 0;
    const float x = convertToNodeSpace(worldPoint).x;
    // On a bar 200 wide with max 100, x = 51.6 gives 25.8 and so 26; x = -10 gives -5, which the
    // clamp raises to 0.
    const long v = std::lround(x / width * static_cast<float>(max_));
    return static_cast<int>(std::clamp(v, 0L, static_cast<long>(max_)));
}

void Slider::slideTo(int target) {
    // Each step is set from the loop's own count, so a listener that sets the
    // value itself cannot make the walk run on.
    const int start = percent_;
    // From 10 to 13 the listener hears 11, 12 and 13. When target equals start the loop does not
    // run and nothing is reported.
    const int step = target > start ? 1 : -1;
    for (int v = start; v != target;) {
        v += step;
        setPercent(v);
        if (eventCallback_) eventCallback_(this, SliderEventType::ON_PERCENTAGE_CHANGED);
    }
}

bool Slider::touchBegan(const Touch& touch) {
    if (!isEnabled() || !hitTest(touch.getLocation())) return false;
    setHighlighted(true);
    // Began is reported before the value moves, so a touch listener can still read the old value
    // here.
    report(TouchEventType::Began);
    slideTo(valueAt(touch.getLocation()));
    return true;
}

void Slider::touchMoved(const Touch& touch) {
    // A slider disabled during a touch keeps its value; the end of the touch then reports
    // Canceled.
    if (!isEnabled()) return;
    slideTo(valueAt(touch.getLocation()));
    report(TouchEventType::Moved);
}

void Slider::touchEnded(const Touch& touch) {
    if (!isEnabled()) {
        setHighlighted(false);
        report(TouchEventType::Canceled);
        return;
    }
    // The finger may lift at a point that no move reported, so the value is brought up to date
    // before Ended.
    slideTo(valueAt(touch.getLocation()));
    setHighlighted(false);
    report(TouchEventType::Ended);
}

}  // namespace engine
