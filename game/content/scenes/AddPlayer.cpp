/*
 * Forwards the scene parts to AddPlayerAndCamera, which does the work.
 */
#include "game/content/scenes/GameplayScene.h"
#include "game/content/scenes/PlayerAndCamera.h"

namespace game::content {

void AddPlayer(GameplaySceneParts& parts) {
    AddPlayerAndCamera(parts);
}

} // namespace game::content
