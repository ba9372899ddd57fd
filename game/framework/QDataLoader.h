#pragma once

namespace game {

// The save driver: turns the game's many save requests into one save ten frames later.
class QDataLoader {
public:
    // Frames until the pending save; 0 when none is pending.
    static inline int framesTillSave = 0;

    // Asks for an ordinary save; a pending request is neither extended nor shortened.
    static void TriggerSave() {
        if (framesTillSave == 0) {
            framesTillSave = 10;
        }
    }
};

} // namespace game
