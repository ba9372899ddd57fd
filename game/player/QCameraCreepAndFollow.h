#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tweener.h"
#include "game/player/PlayerTypes.h"
#include "game/player/QBaseCamera.h"

namespace game {

// The gameplay camera: it creeps upward once the run has started, follows the row the player moves to,
// leans one block toward each new move for half a second and rises with elevator rides.
class QCameraCreepAndFollow : public QBaseCamera {
public:
    static constexpr float horizontalLeadLerpRate = 5.0f;
    static constexpr float horizontalEaseLerpRate = 1.5f;
    static constexpr float verticalLerpRate = 2.5f;
    static constexpr float elevatorLerpRate = 4.0f;
    // Rows above the base height that the camera's centre aims at.
    static constexpr float FocalPointDeltaY = 2.0f;

    static inline engine::Ref<QCameraCreepAndFollow> Instance;

    // The creep speed in rows per second: 0.35 times the difficulty's camera modifier.
    static float BlockSpaceCreepSpeed();

    // Follows the target and puts the camera on its column, with its base height at the given row; nothing
    // without a target.
    void Initialize(engine::Transform* target, unsigned startingY);
    void SetTargetRow(int row);
    // Leans toward the direction until 0.5 s of game time after the last call.
    void LeadCamera(MoveDirection direction);
    // Eases back to the target's column and the base height plus two rows; the per-frame rules wait for the
    // horizontal part to end.
    engine::tween::Tweener<float> RecenterCamera(float time);
    void RecenterCamera();

    float runningCameraY() const { return runningCameraY_; }
    int focalPointDeltaX() const { return focalPointDeltaX_; }
    bool recentering() const { return recentering_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine endLead();

    int focalPointDeltaX_ = 0;
    float runningCameraY_ = 0.0f;
    engine::RoutineHandle leadCameraRoutine_;
    bool recentering_ = false;
    engine::tween::Tweener<float> recenterX_;
    engine::tween::Tweener<float> recenterY_;
};

} // namespace game
