/*
 * Moves clouds with endless tweens and wraps them around the main camera's view. Start measures
 * each cloud and sets it drifting; LateUpdate then looks for clouds wholly out of view, moves them
 * to the side they enter from and starts their drift afresh.
 */
#include "game/feedback/QCloudDrifter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Shortcuts.h"
#include <cmath>

namespace game {

namespace tw = engine::tween;

namespace {

constexpr float kDriftLeg = 1000.0f;

} // namespace

void QCloudDrifter::Drift(const DriftingCloudObject& cloud) {
    auto* sprite = cloud.ObjectToDrift.Get();
    // A still cloud has nowhere to drift: a tween at speed 0 would never end its first leg.
    if (sprite == nullptr || cloud.Speed == 0.0f) {
        return;
    }
    const float leg = cloud.Speed > 0 ? kDriftLeg : -kDriftLeg;
    // Speed-based, so the last argument is a speed and not a time: at speed 50 a leg of 1000 units
    // takes 20 seconds. Each incremental loop goes on from where the last one ended.
    tw::DOLocalMoveX(sprite->transform(), leg, std::fabs(cloud.Speed))
        .SetRelative()
        .SetSpeedBased()
        .SetEase(tw::Ease::Linear)
        .SetLoops(-1, tw::LoopType::Incremental);
}

void QCloudDrifter::Start() {
    for (auto& cloud : objectsToDrift) {
        auto* sprite = cloud.ObjectToDrift.Get();
        if (sprite == nullptr) {
            continue;
        }
        cloud.Width = sprite->spriteInfo().size.x * sprite->transform().localScale().x;
        Drift(cloud);
    }
}

void QCloudDrifter::LateUpdate() {
    const auto* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const float left = camera->ViewportToWorldPoint({0, 0, 0}).x;
    const float right = camera->ViewportToWorldPoint({1, 0, 0}).x;
    for (const auto& cloud : objectsToDrift) {
        auto* sprite = cloud.ObjectToDrift.Get();
        if (sprite == nullptr || cloud.Speed == 0.0f) {
            continue;
        }
        engine::Transform& t = sprite->transform();
        engine::Vector3 position = t.position();
        const float h = cloud.Width / 2;
        // With edges at -960 and 960 and a width of 200, a cloud drifting right leaves past 1060
        // and returns at -1060. There it just touches the edge, which the strict comparison does
        // not count as outside, so it is not moved again.
        const bool outside = position.x - h > right || position.x + h < left;
        if (!outside) {
            continue;
        }
        position.x = cloud.Speed > 0 ? left - h : right + h;
        // The old tween works from its own start position and would pull the cloud back, so it is
        // ended before the move.
        tw::KillTweensOf(t);
        t.SetPosition(position);
        Drift(cloud);
    }
}

} // namespace game
