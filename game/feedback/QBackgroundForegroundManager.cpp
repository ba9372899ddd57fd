#include "game/feedback/QBackgroundForegroundManager.h"

#include "engine/core/GameObject.h"

namespace game {

void QBackgroundForegroundManager::Awake() {
    Instance = this;
}

void QBackgroundForegroundManager::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void QBackgroundForegroundManager::SetBgFgAndVignetteForEnv(bool hideFg) {
    if (switchRoutine.IsRunning()) {
        StopRoutine(switchRoutine);
    }
    switchRoutine = StartRoutine(Switch(hideFg));
}

engine::Routine QBackgroundForegroundManager::Switch(bool hideFg) {
    (void)hideFg;
    co_return;
}

} // namespace game
