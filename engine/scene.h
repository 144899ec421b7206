#pragma once
// The root of what the director draws. A scene covers the design area; its
// position is its bottom-left corner.
#include "engine/node.h"

namespace engine {

class Scene : public Node {
  public:
    static RefPtr<Scene> create();

    // Set by the director when the scene comes on the screen and whenever the
    // frame's size changes; a new area is passed to onScreenAreaChanged of
    // the scene and of its direct children (the layers screens are built as).
    void setScreenArea(const ScreenArea& area);
    // The design area until the director says otherwise.
    const ScreenArea& getScreenArea() const { return area_; }

  protected:
    Scene();

  private:
    ScreenArea area_;
    bool areaKnown_ = false;
};

}  // namespace engine
