/*
 * Creates root nodes with a fixed content size of 1136 by 640.
 */
#include "engine/scene.h"

namespace engine {

Scene::Scene() {
    setContentSize({1136, 640});
}

RefPtr<Scene> Scene::create() {
    return RefPtr<Scene>(new Scene());
}

}  // namespace engine
