#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Camera;
}

namespace game {

// A spare spring-style follow camera: it leads toward the player's recent taps and keeps the lava in view.
// Nothing in the game drives it; it works by itself on an object of a scene.
class QCameraFollow : public engine::Component {
public:
    static inline engine::Ref<QCameraFollow> Instance;
    // Cells of lead sideways and of height above the player.
    static inline engine::Vector2 blockOffset{1.0f, 3.0f};

    float followAccel = 1.0f;
    float centerAccel = 0.5f;
    float maxSpeed = 20.0f;
    float dampening = 0.05f;
    float creepSpeed = 70.0f;

    // Units per frame.
    const engine::Vector3& Speed() const { return speed; }
    float Height() const { return height; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One axis of the spring: toward the goal by at most the acceleration, never past the damped gap.
    float approach(float current, float coordinate, float goal, float acceleration) const;

    engine::Ref<engine::Camera> camera;
    float height = 0.0f;
    engine::Vector3 speed;
};

} // namespace game
