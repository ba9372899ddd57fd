/*
 * Gives creature code its view of the block grid and the lava level, with fallback values that
 * spare callers a null check on the world or game manager.
 */
#include "game/creatures/AgentWorld.h"

#include "game/framework/QGameManager.h"
#include "game/world/World.h"

#include <limits>

namespace game::AgentWorld {

Block GetBlock(int x, int y) {
    if (World* world = World::Instance()) {
        return world->GetBlock(x, y);
    }
    Block empty;
    empty.SetX(x);
    empty.SetY(y);
    return empty;
}

float LavaY() {
    if (const QGameManager* manager = QGameManager::Instance.Get()) {
        return manager->LavaY;
    }
    // No finite row compares at or below this value.
    return -std::numeric_limits<float>::infinity();
}

} // namespace game::AgentWorld
