#include "game/progression/CritterPerkManager.h"

#include "game/progression/PlayerManager.h"

namespace game {

CritterPerkManager& CritterPerkManager::Instance() {
    static CritterPerkManager instance;
    return instance;
}

bool CritterPerkManager::CrystalSmashPerkActive() const {
    return PlayerManager::IsCritterEquipped(Critter::Crystalax);
}

bool CritterPerkManager::PlayerTakesExtraHit() const {
    return PlayerManager::IsCritterEquipped(Critter::Shatterflame) && !PlayerManager::UsedShatterflameThisRun;
}

} // namespace game
