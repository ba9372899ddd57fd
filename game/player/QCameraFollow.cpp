#include "game/player/QCameraFollow.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/framework/QGameManager.h"
#include "game/player/QPlayer.h"
#include "game/world/Block.h"

#include <algorithm>

namespace game {

namespace {

// The reference screen's height, for a rig without its own camera.
constexpr float kReferenceHeight = 1920.0f;

} // namespace

void QCameraFollow::Awake() {
    Instance = this;
    camera = GetComponentInChildren<engine::Camera>();
    if (camera) {
        height = 2.0f * camera->orthographicSize();
    } else {
        engine::Log::Warning("QCameraFollow has no camera among its children; it keeps the reference height");
        height = kReferenceHeight;
    }
}

void QCameraFollow::Start() {
    if (const QPlayer* player = QPlayer::Instance.Get()) {
        transform().SetPosition(player->transform().position());
    }
}

void QCameraFollow::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void QCameraFollow::Update() {
    const QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr) {
        return;
    }
    const auto& history = player->MoveDirectionHistory;
    const std::optional<MoveDirection> h0 = !history.empty() ? history[0] : std::nullopt;
    const std::optional<MoveDirection> h1 = history.size() > 1 ? history[1] : std::nullopt;
    // Two taps the same way lead; a lone change of mind or no tap at all centres.
    float lead = 0.0f;
    float acceleration = followAccel;
    if (!h0 || (h1 && *h1 != *h0)) {
        acceleration = h0 ? followAccel : centerAccel;
    } else {
        lead = static_cast<float>(static_cast<int>(*h0));
    }
    const QGameManager* manager = QGameManager::Instance.Get();
    const float lavaY = manager != nullptr ? manager->LavaY : 0.0f;
    const float row = static_cast<float>(player->Y());
    const engine::Vector3 body = player->transform().position();
    const float goalX = body.x + lead * blockOffset.x * Block::Size;
    const float goalY = std::max((row + blockOffset.y) * Block::Size + (lavaY - row) * creepSpeed,
                                 lavaY * Block::Size + height / 2.0f);
    const engine::Vector3 here = transform().position();
    speed.x = approach(speed.x, here.x, goalX, acceleration);
    speed.y = approach(speed.y, here.y, goalY, acceleration);
    speed.z = 0.0f;
    transform().SetPosition(here + speed);
}

float QCameraFollow::approach(float current, float coordinate, float goal, float acceleration) const {
    if (goal < coordinate) {
        return std::max(current - acceleration, (goal - coordinate) * dampening);
    }
    if (goal > coordinate) {
        return std::min(current + acceleration, (goal - coordinate) * dampening);
    }
    return current;
}

} // namespace game
