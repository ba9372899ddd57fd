#include "game/ui/QSpinnerOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void QSpinnerOverlay::Launch(SpinnerType type) {
    QSpinnerOverlay* wheel = instance.Get();
    if (wheel == nullptr) {
        engine::Log::Error("QSpinnerOverlay: no prize wheel in this scene; nothing opens");
        return;
    }
    if (wheel->gameObject().activeSelf()) {
        return;
    }
    SeenSpinnerOnDeathThisRound = true;
    wheel->spinnerType = type;
    wheel->gameObject().SetActive(true);
}

void QSpinnerOverlay::Awake() {
    QBaseOverlay::Awake();
    instance = this;
    SeenSpinnerOnDeathThisRound = false;
}

void QSpinnerOverlay::Start() {
    QBaseOverlay::Start();
    gameObject().SetActive(false);
}

void QSpinnerOverlay::OnDestroy() {
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

} // namespace game
