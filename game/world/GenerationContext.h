#pragma once

#include "game/framework/QDebugManager.h"
#include "game/framework/QDifficultyManager.h"
#include "game/progression/CatalogueTypes.h"
#include "game/world/Environment.h"

#include <bitset>
#include <cstdint>
#include <functional>

namespace game {

class SeededRandom;

// Everything one generation reads. Generation touches no other state, so the same context and the same
// generator state give the same map.
struct GenerationContext {
    int World = 1;
    std::uint32_t RunHeight = 0;
    game::Environment Environment = game::Environment::Forest;
    std::bitset<TreasureCount> Treasures;
    bool ZudododedEquipped = false;
    bool TutorialFinished = true;
    DebugSwitches Debug;
    // Whether a wild critter spawns in this world; it may make one draw on the generator it is given.
    std::function<bool(SeededRandom&)> CanSpawnWildCritter;
    // The shared seeded generator; none means the one of Zub2RandomUtilities.
    SeededRandom* Random = nullptr;

    bool Owns(Treasure treasure) const { return Treasures.test(static_cast<std::size_t>(treasure)); }
    void Give(Treasure treasure) { Treasures.set(static_cast<std::size_t>(treasure)); }
    QDifficultyManager Difficulty() const {
        return QDifficultyManager(DifficultyInputs{World, RunHeight, ZudododedEquipped});
    }
};

} // namespace game
