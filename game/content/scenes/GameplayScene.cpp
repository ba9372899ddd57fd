#include "game/content/scenes/GameplayScene.h"

#include "game/content/scenes/SceneBuilders.h"

namespace game::content {

void BuildGameplayScene(engine::Scene& scene) {
    GameplaySceneParts parts{scene};
    AddPersistentManagers();
    AddGameManager(parts);
    AddWorldView(parts);
    AddPlayer(parts);
    AddEffects(parts);
    AddCreatures(parts);
    AddInterface(parts);
}

} // namespace game::content
