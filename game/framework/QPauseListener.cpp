#include "game/framework/QPauseListener.h"

#include "engine/core/GameObject.h"
#include "game/ui/QPauseOverlay.h"

#include <algorithm>

namespace game {

void QPauseListener::onEscape() {
    // This listener is an overlay too: exactly one active overlay means nothing else is open.
    const auto overlays = engine::GameObject::FindObjectsOfType<QBaseOverlay>();
    const auto active = std::count_if(overlays.begin(), overlays.end(),
                                      [](const QBaseOverlay* overlay) { return overlay->isActiveAndEnabled(); });
    if (active == 1) {
        if (QPauseOverlay* pause = QPauseOverlay::Instance.Get()) {
            pause->Pause();
        }
    }
    setCanCallEscapeTrue();
}

} // namespace game
