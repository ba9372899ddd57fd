#pragma once

#include "game/world/Block.h"

namespace game::AgentWorld {

// The cell's snapshot; without a world, an empty cell at that place.
Block GetBlock(int x, int y);
// The lava's top row; far below every row without a game manager.
float LavaY();

} // namespace game::AgentWorld
