#include "game/framework/SafeAreaSimulatorCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

void SetShown(engine::Component* part, bool shown) {
    if (part != nullptr) {
        part->gameObject().SetActive(shown);
    }
}

} // namespace

void SafeAreaSimulatorCanvas::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    Refresh();
}

void SafeAreaSimulatorCanvas::Refresh() {
    if (Visualizers.empty()) {
        return;
    }
    for (SafeAreaVisualizers& entry : Visualizers) {
        entry.name = std::string(engine::ToString(entry.SimulatedDevice));
        if (entry.Root) {
            entry.Root->SetActive(false);
        }
    }
    const engine::SimulatedDevice current = engine::SafeAreaSimulation::Device();
    for (SafeAreaVisualizers& entry : Visualizers) {
        if (entry.SimulatedDevice != current) {
            continue;
        }
        if (entry.Root) {
            entry.Root->SetActive(true);
        }
        SetShown(entry.OverlayNotch.Get(), engine::SafeAreaSimulation::ShowNotch());
        SetShown(entry.OverlaySafeAreas.Get(), engine::SafeAreaSimulation::ShowSafeArea());
        return;
    }
}

} // namespace game
