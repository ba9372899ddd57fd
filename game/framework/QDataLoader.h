#pragma once

#include "engine/core/Component.h"

namespace game {

// The save driver: loads the profile record when created, turns the game's many save requests into one
// save ten frames later, and saves at once when destroyed.
class QDataLoader : public engine::Component {
public:
    // Frames until the pending save; 0 when none is pending. Static, so a request made while no driver
    // exists waits for one.
    static inline int framesTillSave = 0;
    static constexpr int SaveDelayFrames = 10;

    // Asks for an ordinary save; a pending request is neither extended nor shortened.
    static void TriggerSave() {
        if (framesTillSave == 0) {
            framesTillSave = SaveDelayFrames;
        }
    }
    // Drops the pending request and saves now.
    static void performSave(bool force);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace game
