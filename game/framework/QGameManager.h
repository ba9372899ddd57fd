#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The gameplay scene's manager of the run: its timer, the rising lava and the round start.
class QGameManager : public engine::Component {
public:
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

    // The lava's top, in rows.
    float LavaY = 0.0f;

    // Whether the camera creeps and the lava rises.
    bool DoCreep() const;
    void SetDoCreep(bool value) { doCreep = value; }

    // The lava's own object, hidden while the player is in a secret room.
    engine::Ref<engine::GameObject> LavaObject;
    // Puts the lava object at its top row.
    void UpdateLavaPosition() {}
    // Shows and hides the critter aura's radius around the player.
    void TurnOnRadius() {}
    void TurnOffRadius() {}

    // Puts the lava's top 12 rows below the player's row.
    void ResetLava();

    void Start() override;

private:
    bool doCreep = false;
};

} // namespace game
