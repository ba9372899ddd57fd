#pragma once

namespace game::content {

struct GameplaySceneParts;

// The world view of the gameplay scene, with its scene-set item and mine templates.
void AddWorldViewObjects(GameplaySceneParts& parts);

} // namespace game::content
