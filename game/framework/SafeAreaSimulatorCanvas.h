#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/DeviceDisplay.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace game {

// A debug canvas that shows the screen cut-outs of the device the safe-area simulation pretends to be.
class SafeAreaSimulatorCanvas : public engine::Component {
public:
    struct SafeAreaVisualizers {
        std::string name;
        engine::SimulatedDevice SimulatedDevice = engine::SimulatedDevice::None;
        engine::Ref<engine::GameObject> Root;
        engine::Ref<engine::Image> OverlayNotch;
        engine::Ref<engine::Image> OverlaySafeAreas;
    };

    static inline engine::Ref<SafeAreaSimulatorCanvas> Instance;

    std::vector<SafeAreaVisualizers> Visualizers;

    void Awake() override;
    // Shows the entry of the simulated device, with its notch and safe areas as the simulation asks.
    void Refresh();
};

} // namespace game
