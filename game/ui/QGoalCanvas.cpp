#include "game/ui/QGoalCanvas.h"

#include "engine/core/GameObject.h"
#include "game/progression/PlayerManager.h"

#include <algorithm>

namespace game {

void QGoalCanvas::Awake() {
    QBaseOverlay::Awake();
    Instance = this;
}

void QGoalCanvas::Start() {
    const auto& profile = PlayerManager::Instance();
    const auto& indices = profile.CurrentMissionIndices;
    const bool slotsFilled =
        std::none_of(indices.begin(), indices.end(), [](std::int32_t i) { return i == -1; });
    if (!profile.HasFinishedTutorial || !PlayerManager::ShowMissions || !slotsFilled) {
        engine::Destroy(gameObject());
        return;
    }
    PlayerManager::ShowMissions = false;
}

void QGoalCanvas::Dismiss() {
    engine::Destroy(gameObject());
}

void QGoalCanvas::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

} // namespace game
