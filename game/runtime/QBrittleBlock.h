#pragma once

#include "engine/core/Routine.h"
#include "game/runtime/QHazardBlock.h"

namespace game {

// A block that crumbles under the player: after a grace time it shakes, breaks, stops being solid and forms
// again. A slam's ripple breaks it at once; with Blocky equipped it only shakes its crystals.
class QBrittleBlock : public QHazardBlock {
public:
    void OnDisable() override;
    void OnPlayerLand(BlockData& data) override;
    void OnPlayerLeave() override;
    void SetAsFakeBlock() override { MarkAsFake(); }
    void DisableForZapkin() override {}

    // Back to whole, as when first placed.
    void ResetState() { resetState(); }
    void OnRipple();

    bool PastGracePeriod() const { return pastGracePeriod; }
    bool Breaking() const { return breakRoutine.IsRunning(); }
    bool CoolingDown() const { return cooldownRoutine.IsRunning(); }

private:
    void resetState();
    void resetCurrentData();
    void play(const char* clip, bool loop);
    engine::Routine waitToBreak(bool skipTelegraph);
    engine::Routine waitForCooldown();
    engine::Routine waitForCrystalShake();

    engine::RoutineHandle breakRoutine;
    engine::RoutineHandle cooldownRoutine;
    bool pastGracePeriod = false;
};

} // namespace game
