#include "game/content/scenes/GameplayScene.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOverlayManager.h"

namespace game::content {

void AddInterface(GameplaySceneParts&) {
    QOverlayManager& manager = MakeOverlayManager();
    manager.overlays.push_back(&MakeConfirmPopup());
}

} // namespace game::content
