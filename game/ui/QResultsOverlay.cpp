#include "game/ui/QResultsOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/QSpinnerOverlay.h"

namespace game {

void QResultsOverlay::Launch() {
    QResultsOverlay* results = instance.Get();
    if (results == nullptr) {
        engine::Log::Error("QResultsOverlay: no results screen in this scene; nothing opens");
        return;
    }
    if (results->gameObject().activeSelf()) {
        return;
    }
    results->gameObject().SetActive(true);
}

void QResultsOverlay::OnEarnAdWatched() {
    if (!instance) {
        engine::Log::Error("QResultsOverlay: an earned spin arrived without a results screen; ignored");
        return;
    }
    QSpinnerOverlay::Launch(SpinnerType::Earn);
}

void QResultsOverlay::Awake() {
    QBaseOverlay::Awake();
    instance = this;
}

void QResultsOverlay::Start() {
    QBaseOverlay::Start();
    gameObject().SetActive(false);
}

void QResultsOverlay::OnDestroy() {
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

} // namespace game
