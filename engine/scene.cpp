#include "engine/scene.h"

#include <vector>

namespace engine {

Scene::Scene() {
    setContentSize({1136, 640});
}

void Scene::setScreenArea(const ScreenArea& area) {
    if (areaKnown_ && area == area_) return;
    areaKnown_ = true;
    area_ = area;
    RefPtr<Scene> keep(this);
    onScreenAreaChanged(area);
    // A copy: a child may add or drop others while it places itself.
    const std::vector<RefPtr<Node>> children = getChildren();
    for (const RefPtr<Node>& child : children)
        child->onScreenAreaChanged(area);
}

RefPtr<Scene> Scene::create() {
    return RefPtr<Scene>(new Scene());
}

}  // namespace engine
