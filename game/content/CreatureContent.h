#pragma once

#include "game/creatures/QCritterManager.h"
#include "game/progression/CatalogueTypes.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
namespace skeleton {
class SkeletonData;
}
} // namespace engine

namespace game::content {

// The slime toad's skeleton: its fifteen clips and the eleven slots that its tints walk.
std::shared_ptr<const engine::skeleton::SkeletonData> GroundEnemySkeletonData();
// The slime toad: a skeleton child over a trigger box tagged "Enemy".
std::shared_ptr<const engine::Template> GroundEnemyTemplate();
// One slime ball of a projectile train: a trigger disc tagged "Enemy".
std::shared_ptr<const engine::Template> ProjectileEnemyTemplate();

// A critter's skeleton: "Idle", "JumpStart", "JumpMiddle", "JumpEnd", "Walk" and "Explode", drawn in its own
// colours.
std::shared_ptr<const engine::skeleton::SkeletonData> CritterSkeletonData(Critter critter);
// One critter: a tinted skeleton child over a trigger box tagged "Critter".
std::shared_ptr<const engine::Template> CritterTemplate(Critter critter);
// The templates of the ten critters, each with its type, for the critter manager.
std::vector<QCritterManager::CritterTemplate> CritterTemplates();

} // namespace game::content
