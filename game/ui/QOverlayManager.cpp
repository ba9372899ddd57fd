#include "game/ui/QOverlayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void QOverlayManager::Start() {
    for (const engine::Ref<QBaseOverlay>& overlay : overlays) {
        if (!overlay) {
            engine::Log::Warning("QOverlayManager: a listed screen is missing; skipped");
            continue;
        }
        overlay->gameObject().SetActive(true);
    }
}

} // namespace game
