#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/QBaseOverlay.h"

#include <vector>

namespace game {

// Wakes the scene's screens, which lie inactive in the scene, so their creation hooks publish their instances.
class QOverlayManager : public engine::Component {
public:
    std::vector<engine::Ref<QBaseOverlay>> overlays;

    // Activates every listed screen's object, in list order.
    void Start() override;
};

} // namespace game
