#include "game/feedback/QCameraFlickerForRender.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

// Hiding an object that carries the flicker would end the flicker with the camera still hidden; there
// the camera component is switched instead.
void ShowCamera(const engine::Component& flicker, engine::Camera& camera, bool shown) {
    const bool hidesFlicker = flicker.transform().IsChildOf(camera.transform()) ||
                              &flicker.gameObject() == &camera.gameObject();
    if (hidesFlicker) {
        camera.SetEnabled(shown);
    } else {
        camera.gameObject().SetActive(shown);
    }
}

} // namespace

void QCameraFlickerForRender::Start() {
    StartRoutine(Flicker());
}

engine::Routine QCameraFlickerForRender::Flicker() {
    co_await engine::NextFrame{};
    if (auto* camera = cam.Get()) {
        ShowCamera(*this, *camera, false);
    }
    co_await engine::NextFrame{};
    if (auto* camera = cam.Get()) {
        ShowCamera(*this, *camera, true);
    }
}

} // namespace game
