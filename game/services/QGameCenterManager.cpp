/*
 * Reads the player's unlock counts and stars at boot-up without passing them on, and gives fixed
 * answers to the two look-ups.
 */
#include "game/services/QGameCenterManager.h"

#include "engine/core/Log.h"
#include "game/progression/PlayerManager.h"

#include <string>

namespace game {

void QGameCenterManager::CheckUnlocks() {
    [[maybe_unused]] const int characters = PlayerManager::NumberOfUnlockedCharacters();
    [[maybe_unused]] const int hats = PlayerManager::NumberOfUnlockedHats();
    [[maybe_unused]] const int critters = PlayerManager::NumberOfUnlockedCritters();
}

void QGameCenterManager::CheckMissions() {
    // The star count is read only when a player manager exists, so a call made without one does
    // nothing.
    if (PlayerManager::HasInstance()) {
        [[maybe_unused]] const auto stars = PlayerManager::Instance().StarCount;
    }
}

void QGameCenterManager::ReportProgress(std::string_view, int) {}

void QGameCenterManager::sendAchievementProgressOnBootUp() {
    CheckUnlocks();
    CheckMissions();
}

bool CheckURLExists::CheckURL(std::string_view) {
    return true;
}

bool CheckURLExists::AndroidAppInstalled(std::string_view bundleID) {
    // The id goes to the log only; the answer is the same for every package.
    engine::Log::Info(std::string(bundleID) + " dont got it");
    return false;
}

} // namespace game
