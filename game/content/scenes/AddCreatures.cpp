#include "engine/core/GameObject.h"
#include "game/content/CreatureContent.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/creatures/QCritterManager.h"
#include "game/creatures/QEnemyManager.h"

namespace game::content {

namespace {

// The keeper of wild and following critters, with the ten critter templates.
void AddCritterManager(engine::GameObject& host) {
    host.AddComponent<QCritterManager>().critterTemplates = CritterTemplates();
}

} // namespace

// The managers of the creatures, with the templates they make creatures from.
void AddCreatures(GameplaySceneParts&) {
    engine::GameObject& host = engine::GameObject::Create("Creatures");
    auto& enemies = host.AddComponent<QEnemyManager>();
    enemies.groundEnemyTemplate = GroundEnemyTemplate();
    enemies.projectileEnemyTemplate = ProjectileEnemyTemplate();
    AddCritterManager(host);
}

} // namespace game::content
