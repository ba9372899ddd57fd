#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace game {

// Shakes its object (a child of the camera rig) for impacts; every shake starts from and ends at the local
// position the object had when the component was created.
class QCameraShake : public engine::Component {
public:
    static inline engine::Ref<QCameraShake> Instance;
    static inline bool InContinuousShake = false;

    static inline float smallTime = 0.15f;
    static inline float mediumTime = 0.5f;
    static inline float bigTime = 0.6f;
    static inline engine::Vector3 smallShakeAmount;
    static inline engine::Vector3 mediumShakeAmount;
    static inline engine::Vector3 bigShakeAmount;
    static inline engine::Vector3 positionBeforeShake;

    static void SmallShake();
    static void MediumShake();
    static void BigShake();
    static void CustomShake(const engine::Vector3& shakeAmount, float time);
    static void SmallShakeContinuous();
    static void MediumShakeContinuous();
    static void BigShakeContinuous();
    static void CustomShakeContinuous(const engine::Vector3& shakeAmount, float time);
    static void StopContinuousShake();

    void Awake() override;
    void OnDestroy() override;

private:
    // Kills the shakes and puts the object back where it rests.
    static void Restore(QCameraShake& shake);
};

} // namespace game
