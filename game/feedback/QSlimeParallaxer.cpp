#include "game/feedback/QSlimeParallaxer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void QSlimeParallaxer::Start() {
    if (auto* camera = engine::Camera::main()) {
        originalCamPos = camera->transform().position();
    }
    for (auto& item : parallaxObjects) {
        if (auto* object = item.ObjectToParallax.Get()) {
            item.OriginalPosition = object->transform().localPosition();
            Parallax::EquipWrappingTiles(item);
        }
    }
}

void QSlimeParallaxer::LateUpdate() {
    const auto* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const float cameraX = camera->transform().position().x;
    for (const auto& item : parallaxObjects) {
        auto* object = item.ObjectToParallax.Get();
        if (object == nullptr) {
            continue;
        }
        const float dx = Parallax::AxisOffset(item.HorizontalAxis, originalCamPos.x, cameraX);
        const float y = object->transform().localPosition().y;
        object->transform().SetLocalPosition({item.OriginalPosition.x + dx, y, 0});
    }
}

} // namespace game
