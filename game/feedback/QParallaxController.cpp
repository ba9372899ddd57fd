/*
 * Shifts background layers as the main camera moves. Init has to run first: it records where the
 * camera and the layers start and gives the children of repeating layers their wrappers; until
 * then LateUpdate does nothing. LateUpdate then works out each active layer's place afresh from
 * those starts, so no error builds up from frame to frame.
 */
#include "game/feedback/QParallaxController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/feedback/QRepositionWhenFarFromCam.h"
#include <algorithm>

namespace game {

float Parallax::AxisOffset(const ParallaxAxisInfo& axis, float cameraStart, float cameraNow) {
    if (!axis.ParallaxAlongThisAxis) {
        return 0.0f;
    }
    // A positive scalar moves the layer against the camera: 0.5 with the camera gone from 0 to 10
    // gives -5, which a MaxTravelDistance of 3 holds at -3.
    const float offset = axis.DeltaScalar * (cameraStart - cameraNow);
    if (axis.MaxTravelDistance == -1.0f) {
        return offset;
    }
    // Only exactly -1 means no limit; another negative value counts by its size, so -3 limits like
    // 3.
    const float limit = std::abs(axis.MaxTravelDistance);
    return std::clamp(offset, -limit, limit);
}

void Parallax::EquipWrappingTiles(const ParallaxItem& item) {
    auto* object = item.ObjectToParallax.Get();
    if (object == nullptr || !(item.HorizontalAxis.Repeat || item.VerticalAxis.Repeat)) {
        return;
    }
    engine::Transform& layer = object->transform();
    // Each direct child counts as one piece, since the wrappers multiply this count by the tile
    // size to get the strip length.
    const int pieces = layer.childCount();
    for (engine::Transform* tile : layer.children()) {
        auto& wrapper = tile->gameObject().AddComponent<QRepositionWhenFarFromCam>();
        wrapper.CheckHeight = item.VerticalAxis.Repeat;
        wrapper.HeightToUse = item.VerticalAxis.RepeatedAssetSize;
        wrapper.CheckWidth = item.HorizontalAxis.Repeat;
        wrapper.WidthToUse = item.HorizontalAxis.RepeatedAssetSize;
        wrapper.NumberOfTiledPieces = pieces;
    }
}

void QParallaxController::Awake() {
    // The first live controller keeps Instance; a later one still moves its own layers.
    if (!Instance) {
        Instance = this;
    }
}

void QParallaxController::OnDestroy() {
    // A controller that does not hold Instance must leave the holder's reference alone.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void QParallaxController::Init(bool hideFg) {
    if (auto* camera = engine::Camera::main()) {
        originalCamPos = camera->transform().position();
    }
    for (auto& item : parallaxObjects) {
        auto* object = item.ObjectToParallax.Get();
        if (object == nullptr) {
            continue;
        }
        if (hideFg && item.IsForegroundElement) {
            object->SetActive(false);
            // A hidden layer gets no start position or wrappers here, and LateUpdate passes over
            // it while it stays inactive.
            continue;
        }
        item.OriginalPosition = object->transform().localPosition();
        Parallax::EquipWrappingTiles(item);
    }
    hasBeenInitialized = true;
}

void QParallaxController::LateUpdate() {
    const auto* camera = engine::Camera::main();
    if (!hasBeenInitialized || camera == nullptr) {
        return;
    }
    const engine::Vector3 now = camera->transform().position();
    for (const auto& item : parallaxObjects) {
        auto* object = item.ObjectToParallax.Get();
        if (object == nullptr || !object->activeSelf()) {
            continue;
        }
        const float dx = Parallax::AxisOffset(item.HorizontalAxis, originalCamPos.x, now.x);
        const float dy = Parallax::AxisOffset(item.VerticalAxis, originalCamPos.y, now.y);
        object->transform().SetLocalPosition(item.OriginalPosition + engine::Vector3{dx, dy, 0});
    }
}

} // namespace game
