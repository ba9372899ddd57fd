#include "game/content/scenes/GameplayScene.h"

namespace game::content {

void AddWorldView(GameplaySceneParts&) {}

} // namespace game::content
