#pragma once
// A horizontal slider over whole values 0..max: a bar, a thumb on it, and a
// filled part from the bar's left end up to the thumb. The slider has the size
// of the bar; value 0 puts the thumb's centre on the bar's left end, max on its
// right end.
//
// A touch that begins on the bar or the thumb, or near enough for a finger
// (the touch area reaches half a finger past either end, so that the thumb
// there has a whole finger's room), is the slider's: the thumb jumps
// to the nearest value under the finger and then follows it, clamped to the
// range, showing its pressed picture meanwhile. The event listener hears
// ON_PERCENTAGE_CHANGED once for every value the thumb passes, in order, so
// nothing reading the value ever skips one. The touch listener hears Began,
// Moved, and Ended when the finger lifts wherever that is (the value is already
// set by then), or Canceled when the touch is cancelled. setPercent moves the
// thumb without telling anyone.
#include <functional>
#include <string>

#include "engine/ui/widget.h"

namespace engine {

enum class SliderEventType { ON_PERCENTAGE_CHANGED };

class Slider : public Widget {
  public:
    using EventCallback = std::function<void(Ref* sender, SliderEventType type)>;

    // A slider with range 0..100 and no pictures yet.
    static RefPtr<Slider> create();

    // Each returns false (and logs why) when the picture cannot be loaded.
    bool loadBarTexture(const std::string& fileName);
    // The pressed and disabled thumbs are optional.
    bool loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    // The filled part: its picture lies centred over the bar and shows from its
    // left end up to the thumb.
    bool loadProgressBarTexture(const std::string& fileName);

    // The range becomes 0..max (max below 0 counts as 0); the value is clamped into it.
    void setMaxPercent(int max);
    int getMaxPercent() const { return max_; }
    // Clamped to the range.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    // One listener: a second call replaces the first.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

  protected:
    Slider() = default;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void updateLook() override;

  private:
    // The nearest value to a point in design coordinates, within the range.
    int valueAt(const Vec2& worldPoint) const;
    // Walks the value to `target` a step at a time, reporting each step.
    void slideTo(int target);
    // Puts the thumb and the end of the filled part where the value says.
    void layout();

    RefPtr<Texture> thumbNormal_, thumbPressed_, thumbDisabled_;
    RefPtr<Sprite> bar_, progress_, thumb_;
    EventCallback eventCallback_;
    int max_ = 100;
    int percent_ = 0;
};

}  // namespace engine
