/*
 * Builds the gameplay scene by passing one parts record through a fixed series of steps, so later
 * steps can use what earlier ones stored.
 */
#include "game/content/scenes/GameplayScene.h"

#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildGameplayScene(engine::Scene& scene) {
    GameplaySceneParts parts{scene};
    AddPersistentManagers();
    AddGameManager(parts);
    AddWorldView(parts);
    AddHazards(parts);
    AddPlayer(parts);
    AddEffects(parts);
    AddCreatures(parts);
    AddInterface(parts);
}

} // namespace game::content
