#include "engine/scene.h"

#include <vector>

namespace engine {

Scene::Scene() {
    setContentSize({1136, 640});
}

void Scene::setVisibleArea(const Rect& visible) {
    if (visibleKnown_ && visible == visible_) return;
    visibleKnown_ = true;
    visible_ = visible;
    RefPtr<Scene> keep(this);
    onVisibleAreaChanged(visible);
    // A copy: a child may add or drop others while it places itself.
    const std::vector<RefPtr<Node>> children = getChildren();
    for (const RefPtr<Node>& child : children)
        child->onVisibleAreaChanged(visible);
}

RefPtr<Scene> Scene::create() {
    return RefPtr<Scene>(new Scene());
}

}  // namespace engine
