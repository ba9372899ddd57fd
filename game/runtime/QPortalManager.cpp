#include "game/runtime/QPortalManager.h"

#include "engine/core/GameObject.h"
#include "game/framework/QGameManager.h"
#include "game/progression/PlayerManager.h"

namespace game {

void QPortalManager::Awake() {
    if (!Instance) {
        Instance = this;
    }
}

engine::RoutineHandle QPortalManager::StartTransition() {
    return StartRoutine(departure());
}

engine::RoutineHandle QPortalManager::EndTransition() {
    return StartRoutine(arrival());
}

// The flash, the player's departure and the scene reload come with the transition's own look.
engine::Routine QPortalManager::departure() {
    InTransition = true;
    co_return;
}

engine::Routine QPortalManager::arrival() {
    co_await engine::NextFrame();
    InTransition = false;
    if (QGameManager::ComingFromTutorial) {
        QGameManager::ComingFromTutorial = false;
    } else {
        PlayerManager::OnPortalTaken.Raise();
    }
    QGameManager::UnpauseRunTimer();
    engine::Destroy(gameObject());
}

} // namespace game
