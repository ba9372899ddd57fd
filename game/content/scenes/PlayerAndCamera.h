#pragma once

namespace game::content {

struct GameplaySceneParts;

// The gameplay camera, the touch and gesture readers, and the maker of the player object that the world
// calls on its spawn cell.
void AddPlayerAndCamera(GameplaySceneParts& parts);

} // namespace game::content
