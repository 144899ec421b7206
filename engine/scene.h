#pragma once
// The root of what the director draws. A scene covers the design area; its
// position is its bottom-left corner.
#include "engine/node.h"

namespace engine {

class Scene : public Node {
  public:
    static RefPtr<Scene> create();

    // Set by the director when the scene comes on the screen and whenever the
    // frame's size changes; a new area is passed to onVisibleAreaChanged of
    // the scene and of its direct children (the layers screens are built as).
    void setVisibleArea(const Rect& visible);
    // The design area until the director says otherwise.
    const Rect& getVisibleArea() const { return visible_; }

  protected:
    Scene();

  private:
    Rect visible_{0, 0, 1136, 640};
    bool visibleKnown_ = false;
};

}  // namespace engine
