#pragma once

#include "game/world/BlockGrid.h"
#include "game/world/ModuleArea.h"

namespace game {

// One grid of the world (home map, secret room or tutorial map) with the cell the player enters on.
struct Map {
    BlockGrid Grid;
    // Empty for secret rooms.
    ModuleAreaTable ModuleAreas;
    int PlayerSpawnX = 0;
    int PlayerSpawnY = 0;

    Map() = default;
    Map(BlockGrid grid, ModuleAreaTable moduleAreas, int playerSpawnX, int playerSpawnY)
        : Grid(std::move(grid)), ModuleAreas(std::move(moduleAreas)), PlayerSpawnX(playerSpawnX),
          PlayerSpawnY(playerSpawnY) {}
    Map(BlockGrid grid, int playerSpawnX, int playerSpawnY)
        : Grid(std::move(grid)), PlayerSpawnX(playerSpawnX), PlayerSpawnY(playerSpawnY) {}
};

} // namespace game
