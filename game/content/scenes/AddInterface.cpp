#include "game/content/scenes/GameplayScene.h"

namespace game::content {

void AddInterface(GameplaySceneParts&) {}

} // namespace game::content
