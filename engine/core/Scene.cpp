#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Engine.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootObjects() const {
    std::vector<GameObject*> roots;
    if (detail::Engine* engine = detail::CurrentEngineOrNull()) {
        engine->world.VisitObjects([&](GameObject& object) {
            if (&object.scene() == this && object.transform().parent() == nullptr) {
                roots.push_back(&object);
            }
            return false;
        });
    }
    return roots;
}

int Scene::rootCount() const {
    return static_cast<int>(GetRootObjects().size());
}

} // namespace engine
