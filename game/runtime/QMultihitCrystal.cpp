/*
 * Picks the crystal overlay for a block's remaining hits and the current environment, or hides it.
 */
#include "game/runtime/QMultihitCrystal.h"

#include "engine/core/Format.h"
#include "game/runtime/EnvironmentManager.h"

namespace game {

void QMultihitCrystal::UpdateCrystalState(CrystalState state) {
    const int environment = static_cast<int>(EnvironmentManager::Environment);
    const char* sprite = nullptr;
    switch (state) {
    case CrystalState::DoubleHit:
        sprite = "Zub2_W{0}_Crystals1";
        break;
    case CrystalState::SingleHit:
        sprite = "Zub2_W{0}_Crystals2";
        break;
    case CrystalState::None:
        if (meshRend) {
            meshRend->SetEnabled(false);
        }
        return;
    // An unknown state leaves the overlay as it was.
    default:
        return;
    }
    if (meshRend) {
        meshRend->SetEnabled(true);
    }
    if (crystalSprite) {
        // In environment 3, DoubleHit gives "Zub2_W3_Crystals1".
        crystalSprite->SetSprite(engine::Format(sprite, environment));
    }
}

} // namespace game
