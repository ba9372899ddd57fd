#include "game/player/QBaseCamera.h"

#include "engine/render/Camera.h"

namespace game {

void QBaseCamera::Awake() {
    cam_ = GetComponent<engine::Camera>();
}

} // namespace game
