#include "engine/render/Camera.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

Camera::~Camera() {
    if (system_ != nullptr) {
        system_->Remove(*this);
    }
}

Camera* Camera::main() {
    App* app = App::Current();
    if (app == nullptr) {
        return nullptr;
    }
    const RenderSystem* system = app->FindSystem<RenderSystem>();
    if (system == nullptr) {
        return nullptr;
    }
    for (Camera* camera : system->cameras()) {
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    App* app = App::Current();
    const RenderSystem* system = app != nullptr ? app->FindSystem<RenderSystem>() : nullptr;
    if (system == nullptr) {
        return cameras;
    }
    for (Camera* camera : system->cameras()) {
        if (camera->isActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

OrthographicProjection Camera::Projection() const {
    return {transform().position(), orthographicSize_, pixelRect()};
}

void Camera::OnEnable() {
    system_ = &gameObject().app().GetSystem<RenderSystem>();
    system_->Add(*this);
}

void Camera::OnDisable() {
    if (system_ != nullptr) {
        system_->Remove(*this);
        system_ = nullptr;
    }
}

} // namespace engine
