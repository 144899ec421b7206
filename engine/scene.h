#pragma once
// The root of what the director draws. A scene covers the design area; its
// position is its bottom-left corner.
#include "engine/node.h"

namespace engine {

class Scene : public Node {
  public:
    static RefPtr<Scene> create();

  protected:
    Scene();
};

}  // namespace engine
