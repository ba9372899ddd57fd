/*
 * Plays shakes as position tweens on the one registered instance, reached through static calls
 * that do nothing when there is none. A new one-shot shake replaces the one before it, while a
 * continuous shake blocks both kinds until StopContinuousShake.
 */
#include "game/feedback/QCameraShake.h"

#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/tween/Shortcuts.h"
#include <algorithm>

namespace game {

namespace {

constexpr int kVibrato = 30;
constexpr float kRandomness = 90.0f;

} // namespace

void QCameraShake::Awake() {
    Instance = this;
    // Strengths follow the shorter screen side as read here: on a 1080 by 1920 screen a small
    // shake is 32.4 units and a big one 540.
    const auto side = static_cast<float>(std::min(engine::Screen::width(), engine::Screen::height()));
    smallTime = 0.15f;
    mediumTime = 0.5f;
    bigTime = 0.6f;
    smallShakeAmount = {0.03f * side, 0.03f * side, 0};
    mediumShakeAmount = {0.06f * side, 0.06f * side, 0};
    bigShakeAmount = {0.5f * side, 0.5f * side, 0};
    // This is the rest position for every later Restore, so a move made to the object by other
    // code is undone by the next shake.
    positionBeforeShake = transform().localPosition();
}

void QCameraShake::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
    // The flag is static and outlives the object; left true, it would make the next instance
    // ignore its shakes.
    InContinuousShake = false;
}

void QCameraShake::Restore(QCameraShake& shake) {
    // The tweens go first, since one still running would write over the restored position.
    engine::tween::KillTweensOf(shake.transform());
    shake.transform().SetLocalPosition(positionBeforeShake);
}

void QCameraShake::SmallShake() {
    CustomShake(smallShakeAmount, smallTime);
}

void QCameraShake::MediumShake() {
    CustomShake(mediumShakeAmount, mediumTime);
}

void QCameraShake::BigShake() {
    CustomShake(bigShakeAmount, bigTime);
}

void QCameraShake::CustomShake(const engine::Vector3& shakeAmount, float time) {
    QCameraShake* shake = Instance.Get();
    // A one-shot is dropped during a continuous shake because its Restore would kill the endless
    // tween while the flag still said it was running.
    if (shake == nullptr || InContinuousShake) {
        return;
    }
    Restore(*shake);
    engine::Ref<QCameraShake> self(shake);
    engine::tween::DOShakePosition(shake->transform(), time, shakeAmount, kVibrato, kRandomness, false, true)
        .OnComplete([self] {
            if (auto* live = self.Get()) {
                live->transform().SetLocalPosition(positionBeforeShake);
            }
        });
}

void QCameraShake::SmallShakeContinuous() {
    CustomShakeContinuous(smallShakeAmount, smallTime);
}

void QCameraShake::MediumShakeContinuous() {
    CustomShakeContinuous(mediumShakeAmount, mediumTime);
}

void QCameraShake::BigShakeContinuous() {
    CustomShakeContinuous(bigShakeAmount, bigTime);
}

void QCameraShake::CustomShakeContinuous(const engine::Vector3& shakeAmount, float time) {
    QCameraShake* shake = Instance.Get();
    if (shake == nullptr || InContinuousShake) {
        return;
    }
    InContinuousShake = true;
    Restore(*shake);
    // Endless loops never complete, so there is no completion callback here; StopContinuousShake
    // puts the object back.
    engine::tween::DOShakePosition(shake->transform(), time, shakeAmount, kVibrato, kRandomness, false, false)
        .SetLoops(-1);
}

void QCameraShake::StopContinuousShake() {
    if (!InContinuousShake) {
        return;
    }
    InContinuousShake = false;
    if (QCameraShake* shake = Instance.Get()) {
        Restore(*shake);
    }
}

} // namespace game
