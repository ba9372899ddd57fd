#pragma once

#include <memory>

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

} // namespace game::content
