#include "game/player/QBaseCamera.h"

#include "engine/render/Camera.h"

namespace game {

void QBaseCamera::Awake() {
    cam_ = GetComponentInChildren<engine::Camera>(true);
}

} // namespace game
