#include "game/content/scenes/GameplayScene.h"

namespace game::content {

void AddCreatures(GameplaySceneParts&) {}

} // namespace game::content
