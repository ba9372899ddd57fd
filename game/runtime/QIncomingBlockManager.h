#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The blocks that fly in from the sides of the screen.
class QIncomingBlockManager : public engine::Component {
public:
    static inline engine::Ref<QIncomingBlockManager> Instance;

    // Blocks in flight; 0 when there is no manager.
    static int NumberOfHelperTilesIncoming() {
        const QIncomingBlockManager* manager = Instance.Get();
        return manager != nullptr ? manager->helperTilesIncoming : 0;
    }

    void Awake() override { Instance = this; }

    int helperTilesIncoming = 0;
};

} // namespace game
