#pragma once
// The base of the touch controls (Button, Slider, CheckBox, RadioButton): a node
// of the size of its main picture, anchored at its centre, that takes the touches
// beginning on it through a listener of its own.
//
// The pictures are child sprites the control owns. A control refers to nothing
// it does not own; whoever added it to the scene keeps it alive, and while one of
// its callbacks runs the control keeps itself alive, so a callback may remove it.
#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // One listener per control: a second call replaces the first.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // A disabled control takes no touches; one held when it is disabled is
    // reported as cancelled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // A touch that began on the control is held inside it.
    bool isHighlighted() const { return highlighted_; }

    // Whether a point in design coordinates lies in the control's touch area:
    // what it draws, grown for a finger (engine/touch_targets.h).
    virtual bool hitTest(const Vec2& worldPoint) const;

  protected:
    Widget();

    // The touch as a push button sees it: pressed while the finger is inside,
    // a tap when it lifts inside. Controls that track the finger differently
    // override these; each returns after reporting, with the control kept alive
    // by the caller.
    virtual bool touchBegan(const Touch& touch);
    virtual void touchMoved(const Touch& touch);
    virtual void touchEnded(const Touch& touch);
    virtual void touchCancelled(const Touch& touch);

    // The touch lifted inside an enabled control; runs before Ended is reported,
    // so the listener sees the state the tap produced.
    virtual void onTapped() {}
    // Enabled or highlighted changed: show the matching pictures.
    virtual void updateLook() {}

    void setHighlighted(bool highlighted);
    void report(TouchEventType type);

    // The picture of a file from the texture cache; null for an empty name, and
    // null with a log line naming the control when it cannot be loaded.
    static Texture* loadPicture(const std::string& fileName, const char* control);
    // A centred child sprite of this control that shows `texture` whole.
    RefPtr<Sprite> addPicture(Texture* texture, int z);
    // Shows `texture` whole on `sprite`, centred on the control.
    void showPicture(Sprite* sprite, Texture* texture);

  private:
    RefPtr<TouchListener> listener_;
    TouchCallback touchCallback_;
    bool enabled_ = true;
    bool highlighted_ = false;
};

}  // namespace engine
