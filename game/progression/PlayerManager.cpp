#include "game/progression/PlayerManager.h"

#include <utility>

namespace game {

namespace {

std::shared_ptr<PlayerManager>& CurrentProfile() {
    static std::shared_ptr<PlayerManager> profile;
    return profile;
}

} // namespace

PlayerManager::PlayerManager()
    : UnlockedCharacters(PlayableCharacterCount), UnlockedCritters(CritterCount), UnlockedHats(HatCount) {
    activeCritters.fill(Critter::None);
    UnlockedCharacters.Set(static_cast<int>(PlayableCharacter::Tuskar), true);
    UnlockedCritters.Set(static_cast<int>(Critter::None), true);
    UnlockedHats.Set(static_cast<int>(Hat::None), true);
}

PlayerManager& PlayerManager::Instance() {
    return *SharedInstance();
}

std::shared_ptr<PlayerManager> PlayerManager::SharedInstance() {
    auto& profile = CurrentProfile();
    if (!profile) {
        profile = std::make_shared<PlayerManager>();
    }
    return profile;
}

void PlayerManager::SetInstance(std::shared_ptr<PlayerManager> profile) {
    CurrentProfile() = profile ? std::move(profile) : std::make_shared<PlayerManager>();
}

Stats& PlayerManager::PlayerStats() {
    return Instance().playerStats;
}

std::uint32_t PlayerManager::TotalHeight() {
    return previousMapsHeightTravelled + currentMapHeight;
}

void PlayerManager::InvokeOnPlayerDeath(DeathType deathType) {
    OnPlayerDeath.Raise(deathType);
}

void PlayerManager::DoNutPickupEvent(bool isMantisCollect) {
    OnSingleNutPickup.Raise(isMantisCollect);
}

void PlayerManager::ResetEvents() {
    OnBlockBreak.Clear();
    OnCrystalBreak.Clear();
    OnCrateBreak.Clear();
    OnElevatorTaken.Clear();
    OnPortalTaken.Clear();
    OnSecretRoomEntered.Clear();
    OnTurretBreak.Clear();
    OnCoinChange.Clear();
    OnStarChange.Clear();
    OnKeyChange.Clear();
    OnSingleNutPickup.Clear();
    OnHeightChange.Clear();
    OnTutorialHeightChange.Clear();
    OnPlayerDeath.Clear();
    OnInkSlideEnd.Clear();
    OnMantisMoveEnd.Clear();
    OnZapkinTurretHack.Clear();
    OnPlayerFall.Clear();
    OnPlayerLand.Clear();
    OnPlayerSlide.Clear();
    OnPlayerSlimeDodge.Clear();
    OnCritterGet.Clear();
    OnButtSlamEnemiesKilled.Clear();
}

} // namespace game
