#pragma once

#include "game/runtime/QHazardBlock.h"

namespace engine::skeleton {
class TrackEntry;
}

namespace game {

// The mine part on a plain block: it shows its cell's state, kept by the mine manager, and reports
// landings and the Zapkin aura.
class QMineBlock : public QHazardBlock {
public:
    static constexpr const char* ArmedIdle = "ArmedIdle";
    static constexpr const char* ArmedBeep = "ArmedBeep";
    static constexpr const char* DetonatedExplosion = "DetonatedExplosion";
    static constexpr const char* DetonatedIdle = "DetonatedIdle";

    // True while this part is switched off by the aura.
    bool Disabled = false;

    void OnDisable() override;
    void OnAcquired(int x, int y, BlockData& data) override;
    void OnPlayerLand(BlockData& data) override;
    void OnPlayerLeave() override {}
    void SetAsFakeBlock() override { MarkAsFake(); }
    void DisableForZapkin() override;
    void RemoveZapkinDisabledEffect() override;

    void PlayExplode();

private:
    void playArmedIdle();
    void playTicking();
    void playExplodedIdle();
    void onExplosionComplete(engine::skeleton::TrackEntry entry);

    bool exploded = false;
    float ogTimescale = 1.0f;
};

} // namespace game
