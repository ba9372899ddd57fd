#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/feedback/QAudioManager.h"
#include "game/runtime/QHazardBlock.h"
#include "game/world/BlockTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class BoxCollider2D;
namespace skeleton {
class TrackEntry;
}
} // namespace engine

namespace game {

// One jet of a turret: its animation (shown only while in use) and its hit box.
struct TurretHand {
    engine::Ref<engine::skeleton::SkeletonAnimation> anim;
    engine::Ref<engine::BoxCollider2D> collider;
};

// The turret part on a plain block: four jets firing together in a fixed cycle, or one jet always deadly
// on a turning chassis. Frozen as an incoming block's flying copy and for a while by the Zapkin aura.
class QTurretBlock : public QHazardBlock {
public:
    enum class TurretState { Off = 0, Start = 1, Loop = 2, End = 3, Telegraph = 4 };

    std::string chasisAnimPrefix;
    std::string animPrefix;
    bool telegraphAnimShouldLoop = true;
    std::vector<TurretHand> hands;

    void OnDisable() override;
    void OnDestroy() override;
    void OnAcquired(int x, int y, BlockData& data) override;
    void OnPlayerLand(BlockData&) override {}
    void OnPlayerLeave() override {}
    void SetAsFakeBlock() override;
    void DisableForZapkin() override;

    void EnableFromFreeze();

    bool Frozen() const { return frozen; }
    float Angle() const { return angle; }
    bool HitBoxOn(int jet) const;
    bool Humming() const { return spinIdleLoop != nullptr; }

private:
    engine::skeleton::TrackEntry setVisualState(TurretState state, bool loop, int numberOfJets);
    void setHitBoxState(bool on, int numberOfJets);
    void setBaseAnimation(bool on);
    std::string getAnimForState(TurretState state) const;
    void freeze();
    void onPauseChange(bool paused);
    void subscribeToPause();
    void unsubscribeFromPause();
    void stopHum();
    void setChassisRotation(float degrees);
    engine::Routine doOnOffAction();
    engine::Routine doRotateAction();

    bool frozen = false;
    float angle = 0.0f;
    engine::RoutineHandle actionRoutine;
    engine::RoutineHandle reenableRoutine;
    BlockType turretType = BlockType::FourWayTurret;
    std::shared_ptr<QAudioManager::IAudioWrapper> spinIdleLoop;
    bool pauseSubscribed = false;
};

} // namespace game
