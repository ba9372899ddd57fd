#pragma once

namespace game {

// The gameplay scene's manager of the run: its timer, the rising lava and the round start.
class QGameManager {
public:
    // Seconds of game time of the current run; advances while RunTimerActive.
    static inline float RunTimer = 0.0f;
    static inline bool RunTimerActive = false;
    // The current world was entered through the tutorial's portal.
    static inline bool ComingFromTutorial = false;

    static void ResetRunTimer() { RunTimer = 0.0f; }
    static void UnpauseRunTimer() { RunTimerActive = true; }
    static void PauseRunTimer() { RunTimerActive = false; }
};

} // namespace game
