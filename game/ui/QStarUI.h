#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

// The star count of the in-run display; the mission banner refreshes it as each star lands.
class QStarUI : public engine::Component {
public:
    // Set on the scene object; its parent is what pops.
    engine::Ref<engine::Text> tm;

    // Pops and shows the star count less the stars of banners still waiting.
    void UpdateStarUI(int queueSize);

    void OnEnable() override;
};

} // namespace game
