/*
 * Builds the world view objects from the scene parts, then the high score banner, which takes
 * none.
 */
#include "game/content/scenes/GameplayScene.h"
#include "game/content/scenes/RunLayouts.h"
#include "game/content/scenes/WorldViewObjects.h"

namespace game::content {

void AddWorldView(GameplaySceneParts& parts) {
    AddWorldViewObjects(parts);
    MakeHighScoreBanner();
}

} // namespace game::content
