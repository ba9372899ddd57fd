/*
 * Decides whether an agent can step to a neighbouring column by walking level, jumping up or
 * falling down. The overloads that take a direction look up the block beside the agent and pass it
 * to the overloads that hold the tests. The chosen landing block goes into NextBlock, and the
 * movement itself is left to the caller.
 */
#include "game/creatures/AgentMovement.h"

#include "game/creatures/AgentBehavior.h"
#include "game/creatures/AgentWorld.h"
#include "game/creatures/QAgent.h"
#include "game/creatures/QCritter.h"
#include "game/framework/QDifficultyManager.h"
#include "game/progression/PlayerManager.h"
#include "game/world/Block.h"

namespace game {

namespace {

bool HoldsElevator(const Block& block) {
    return block.Item() == BlockItem::Elevator;
}

bool Solid(int x, int y) {
    return AgentWorld::GetBlock(x, y).Solid();
}

// A critter steps down only where its own block stands on a solid column reaching the landing row.
bool CritterColumnHolds(const QAgent& agent, int landingRow) {
    // The agent's own block and the landing row are not tested: from row 6 to row 3 the loop reads
    // rows 5 and 4, and a drop of one row reads none and passes.
    for (int y = agent.CurrentBlock.Y() - 1; y > landingRow; --y) {
        if (!Solid(agent.CurrentBlock.X(), y)) {
            return false;
        }
    }
    return true;
}

int FallLimit(const QAgent& agent) {
    // A critter that follows the player is limited by the world's height instead of its own fall
    // limit.
    if (dynamic_cast<const QCritter*>(&agent) != nullptr && Is<FollowPlayerBehavior>(agent.Behavior)) {
        return QDifficultyManager(DifficultyInputs{PlayerManager::World, PlayerManager::TotalHeight(), false})
            .WorldHeight();
    }
    return agent.MaxFallBlockHeight();
}

} // namespace

bool AgentMovement::WalkBlock(QAgent& agent, MoveDirection direction) {
    return WalkBlock(agent, agent.GetInFrontBlockInDirection(direction));
}

bool AgentMovement::JumpBlock(QAgent& agent, MoveDirection direction) {
    return JumpBlock(agent, agent.GetInFrontBlockInDirection(direction));
}

bool AgentMovement::FallBlock(QAgent& agent, MoveDirection direction) {
    return FallBlock(agent, agent.GetInFrontBlockInDirection(direction));
}

bool AgentMovement::WalkBlock(QAgent& agent, const Block& front) {
    if (!front.Solid() || Solid(front.X(), front.Y() + 1) || HoldsElevator(front)) {
        return false;
    }
    agent.NextBlock = front;
    return true;
}

bool AgentMovement::JumpBlock(QAgent& agent, const Block& front) {
    // Climbs the front column until a solid block has an open cell above it. With Y + 1 and Y + 2
    // solid and Y + 3 open, i = 2 picks Y + 2.
    for (int i = 1; i <= agent.MaxJumpBlockHeight(); ++i) {
        const Block candidate = AgentWorld::GetBlock(front.X(), front.Y() + i);
        if (HoldsElevator(candidate) || !candidate.Solid()) {
            return false;
        }
        if (!Solid(front.X(), front.Y() + i + 1)) {
            agent.NextBlock = candidate;
            return true;
        }
        // Going higher also needs room over the agent: at i = 1 its body fills Y + 1, so Y + 2
        // must be open.
        if (Solid(agent.X(), agent.Y() + i + 1)) {
            return false;
        }
    }
    return false;
}

bool AgentMovement::FallBlock(QAgent& agent, const Block& front) {
    if (front.Solid() || Solid(front.X(), front.Y() + 1)) {
        return false;
    }
    const int limit = FallLimit(agent);
    const float lava = AgentWorld::LavaY();
    for (int i = 1; i <= limit; ++i) {
        const Block candidate = AgentWorld::GetBlock(front.X(), front.Y() - i);
        // Tested before solidity, so a solid block at or under the lava's row is refused as a
        // landing.
        if (static_cast<float>(candidate.Y()) <= lava || HoldsElevator(candidate)) {
            return false;
        }
        if (candidate.Solid()) {
            if (dynamic_cast<const QCritter*>(&agent) != nullptr && !CritterColumnHolds(agent, candidate.Y())) {
                return false;
            }
            agent.NextBlock = candidate;
            return true;
        }
        // Row 0 is the last row read.
        if (front.Y() - i - 1 < 0) {
            return false;
        }
    }
    return false;
}

} // namespace game
