#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace engine {
class GameObject;
}

namespace game {

class QGrowingCircleEffect;
class QPortalManager;

// The gameplay scene's manager of the run: the round start, the run timer, the rising lava, the critter
// aura's radius and the start of the next world.
class QGameManager : public engine::Component {
public:
    // One row is this many world units.
    static constexpr float RowHeight = 192.0f;
    // The lava's top never lags further behind the player's row.
    static constexpr float LavaRowsBelowPlayer = 12.0f;
    // The lava object's origin stays this far below the bottom of the view.
    static constexpr float LavaBelowView = 75.0f;

    // The current gameplay scene's manager, published when its start begins and never cleared: a manager
    // whose scene is gone reads as absent.
    static inline engine::Ref<QGameManager> Instance;

    // Seconds of game time of the current run; advances while RunTimerActive.
    static inline float RunTimer = 0.0f;
    static inline bool RunTimerActive = false;
    // The current world was entered through the tutorial's portal.
    static inline bool ComingFromTutorial = false;

    static void ResetRunTimer() { RunTimer = 0.0f; }
    static void UnpauseRunTimer() { RunTimerActive = true; }
    static void PauseRunTimer() { RunTimerActive = false; }

    // Set on the scene object.
    engine::Ref<engine::GameObject> LavaObject;
    engine::Ref<engine::GameObject> BlackOverlayForAds;
    engine::Ref<QPortalManager> portalManager;
    engine::Ref<QGrowingCircleEffect> circle;

    // The lava's top, in rows.
    float LavaY = 0.0f;
    // The lava object's mesh height in world units, measured at start.
    float lavaHeight = 0.0f;

    // Whether the camera creeps and the lava rises.
    bool DoCreep() const;
    void SetDoCreep(bool value) { doCreep = value; }
    // The lava's top is above the bottom edge of the screen.
    bool IsLavaShowing() const;

    // Puts the lava's top 12 rows below the player's row.
    void ResetLava();
    void UpdateLavaPosition();
    void TurnOnRadius();
    void TurnOffRadius();
    // The player stepped onto the portal: stop the run here and carry it over to the next world.
    void StartNextWorld();

    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine startSequence();
    engine::Routine startRoundAnims();
    float measureLavaHeight() const;

    bool doCreep = false;
};

} // namespace game
