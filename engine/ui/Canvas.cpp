#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

Vector2 ScreenSizeInPixels() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Canvas::Canvas() : serial_(NextDrawSerial()) {}

void Canvas::SetSortingLayerName(std::string name) {
    SortingLayer::DrawIndexOf(name); // reports an unknown name once
    sortingLayerName_ = std::move(name);
}

int Canvas::sortingLayerIndex() const {
    return SortingLayer::DrawIndexOf(sortingLayerName_);
}

DrawSortKey Canvas::SortKey(std::uint32_t index) const {
    return {sortingLayerIndex(), sortingOrder_, serial_, index};
}

CanvasRenderMode Canvas::EffectiveRenderMode() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode_ == CanvasRenderMode::ScreenSpaceCamera && root.worldCamera_.Get() == nullptr) {
        return CanvasRenderMode::ScreenSpaceOverlay;
    }
    return root.renderMode_;
}

Camera* Canvas::worldCamera() const {
    return worldCamera_.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    UpdateGeometry();
}

const Camera* Canvas::EventCamera() const {
    const Canvas& root = rootCanvas();
    switch (root.renderMode_) {
    case CanvasRenderMode::ScreenSpaceOverlay:
        return nullptr;
    case CanvasRenderMode::ScreenSpaceCamera:
        return root.worldCamera_.Get();
    case CanvasRenderMode::WorldSpace:
        return root.worldCamera_ ? root.worldCamera_.Get() : Camera::main();
    }
    return nullptr;
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    renderMode_ = mode;
    UpdateGeometry();
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>(true) == nullptr;
}

const Canvas& Canvas::sortingCanvas() const {
    const Canvas* at = this;
    while (!at->isRootCanvas() && !at->overrideSorting_) {
        at = at->transform().parent()->gameObject().GetComponentInParent<Canvas>(true);
    }
    return *at;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* at = this;
    while (!at->isRootCanvas()) {
        at = at->transform().parent()->gameObject().GetComponentInParent<Canvas>(true);
    }
    return *at;
}

Canvas& Canvas::rootCanvas() {
    return const_cast<Canvas&>(std::as_const(*this).rootCanvas());
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    const auto* scaler = root.GetComponent<CanvasScaler>();
    return scaler != nullptr && scaler->enabled() ? scaler->ScaleFor(ScreenSizeInPixels()) : 1.0f;
}

Vector3 Canvas::ScreenToWorld(const Vector2& screen) const {
    const Camera* camera = EventCamera();
    if (camera == nullptr) {
        return {screen.x, screen.y, 0};
    }
    const Canvas& root = rootCanvas();
    // Onto the canvas's plane: a camera canvas lies its plane distance in front, a world one where it is.
    const float distance = root.renderMode_ == CanvasRenderMode::WorldSpace
                               ? root.transform().position().z - camera->transform().position().z
                               : root.planeDistance_;
    return camera->ScreenToWorldPoint({screen.x, screen.y, distance});
}

Vector2 Canvas::WorldToScreen(const Vector3& world) const {
    const Camera* camera = EventCamera();
    return camera == nullptr ? world.xy() : camera->WorldToScreenPoint(world).xy();
}

void Canvas::UpdateGeometry() {
    if (!isRootCanvas()) {
        return;
    }
    RectTransform& rect = EnsureRectTransform(gameObject());
    if (renderMode_ == CanvasRenderMode::WorldSpace) {
        return; // the game owns its rectangle
    }
    const float scale = scaleFactor();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetLocalEulerAngles({0, 0, 0});
    const Camera* camera = EventCamera();
    if (camera == nullptr) {
        const Vector2 screen = ScreenSizeInPixels();
        rect.SetSizeDelta(screen / scale);
        rect.SetLocalScale({scale, scale, 1});
        rect.SetPosition({screen.x / 2, screen.y / 2, 0});
        return;
    }
    // In front of the camera, sized so that one canvas unit covers as many pixels as on an overlay.
    const Rect pixels = camera->pixelRect();
    const float worldPerPixel = pixels.height > 0 ? 2 * camera->orthographicSize() / pixels.height : 1;
    rect.SetSizeDelta(pixels.size() / scale);
    rect.SetLocalScale({scale * worldPerPixel, scale * worldPerPixel, 1});
    const Vector3 eye = camera->transform().position();
    rect.SetPosition({eye.x, eye.y, eye.z + planeDistance_});
}

void Canvas::UpdateAll() {
    for (Canvas* canvas : GameObject::FindObjectsOfType<Canvas>()) {
        if (canvas->enabled()) {
            canvas->UpdateGeometry();
        }
    }
    HorizontalLayoutGroup::LayOutAll();
}

std::vector<Canvas*> Canvas::SortedForRaycast() {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : GameObject::FindObjectsOfType<Canvas>()) {
        if (canvas->enabled() && (canvas->isRootCanvas() || canvas->overrideSorting_)) {
            canvases.push_back(canvas);
        }
    }
    // The reverse of the drawing order: what is drawn last is hit first.
    const auto depthOf = [](const Canvas* canvas) {
        const Camera* camera = canvas->EventCamera();
        return camera != nullptr ? camera->depth() : 0.0f;
    };
    std::stable_sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->DrawsAsOverlay();
        const bool bOverlay = b->DrawsAsOverlay();
        if (aOverlay != bOverlay) {
            return aOverlay;
        }
        if (!aOverlay && depthOf(a) != depthOf(b)) {
            return depthOf(a) > depthOf(b);
        }
        return a->SortKey() > b->SortKey();
    });
    return canvases;
}

void Canvas::Awake() {
    EnsureRectTransform(gameObject());
    if (GetComponent<GraphicRaycaster>() == nullptr) {
        gameObject().AddComponent<GraphicRaycaster>();
    }
    EventSystem::EnsureExists();
    UpdateGeometry();
}

void Canvas::OnEnable() {
    UpdateGeometry();
}

void Canvas::LateUpdate() {
    if (renderMode_ == CanvasRenderMode::ScreenSpaceCamera && EventCamera() != nullptr) {
        UpdateGeometry();
    }
}

float CanvasScaler::ScaleFor(const Vector2& screen) const {
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        return 1;
    }
    const float logWidth = std::log2(screen.x / referenceResolution_.x);
    const float logHeight = std::log2(screen.y / referenceResolution_.y);
    const float match = std::clamp(match_, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void RectMask2D::Awake() {
    EnsureRectTransform(gameObject());
}

bool RectMask2D::Contains(const Vector3& world) const {
    const auto* rect = dynamic_cast<const RectTransform*>(&transform());
    return rect == nullptr || rect->ContainsWorldPoint(world);
}

} // namespace engine
