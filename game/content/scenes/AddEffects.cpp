#include "game/content/scenes/GameplayScene.h"

namespace game::content {

void AddEffects(GameplaySceneParts&) {}

} // namespace game::content
