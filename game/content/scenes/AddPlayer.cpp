#include "game/content/scenes/GameplayScene.h"

namespace game::content {

void AddPlayer(GameplaySceneParts&) {}

} // namespace game::content
