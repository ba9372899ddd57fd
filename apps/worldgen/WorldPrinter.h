#pragma once

#include "game/world/GenerationContext.h"
#include "game/world/Map.h"

#include <string>
#include <vector>

namespace game {
class SeededRandom;
}

namespace worldgen {

struct PrintedWorld {
    std::int64_t seed = 0;
    game::GenerationContext context;
    game::Map home;
    std::vector<game::Map> rooms;
    int portalY = 0;
    bool tutorial = false;
};

// Fills the world with the tutorial map (no secret rooms).
bool BuildTutorial(PrintedWorld& world, game::SeededRandom& random);
// One character per cell, top row first, then a legend.
std::string ToText(const PrintedWorld& world);
std::string ToJson(const PrintedWorld& world);

} // namespace worldgen
