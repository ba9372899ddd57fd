#include "game/framework/QGameplayInit.h"

#include "engine/core/Time.h"
#include "game/framework/QDebugManager.h"
#include "game/progression/PlayerManager.h"
#include "game/services/AdManager.h"

namespace game {

void QGameplayInit::Awake() {
    if (!PersistRunData) {
        // The goals are chosen first, so the run reset finds the single-run missions among them.
        PlayerManager::PopulateCurrentGoals();
        PlayerManager::ResetRunData();
        PlayerManager::ShowMissions = true;
    }
    PlayerManager::SubscribeToMissionEvents();
    PersistRunData = false;
    AdManager::Instance().AudioDisabledForAds = false;
}

void QGameplayInit::Update() {
    const float forced = QDebugManager::Current().ForceTimeScale;
    if (forced != 1.0f) {
        engine::Time::SetTimeScale(forced);
    }
}

void QGameplayInit::OnDestroy() {
    PlayerManager::UnsubscribeFromMissionEvents();
}

} // namespace game
