#include "engine/core/GameObject.h"
#include "game/content/CreatureContent.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/creatures/QEnemyManager.h"

namespace game::content {

// The managers of the creatures, with the templates they make creatures from.
void AddCreatures(GameplaySceneParts&) {
    engine::GameObject& host = engine::GameObject::Create("Creatures");
    auto& enemies = host.AddComponent<QEnemyManager>();
    enemies.groundEnemyTemplate = GroundEnemyTemplate();
    enemies.projectileEnemyTemplate = ProjectileEnemyTemplate();
}

} // namespace game::content
