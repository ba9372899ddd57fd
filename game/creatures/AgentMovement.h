#pragma once

#include "game/player/PlayerTypes.h"

namespace game {

class Block;
class QAgent;

// The grid tests of one step: a walk onto the block beside, a jump up onto a higher block in front, a fall
// over the edge to a lower one. A test that passes writes its target into the agent's NextBlock; one that
// fails leaves NextBlock alone.
class AgentMovement {
public:
    static bool WalkBlock(QAgent& agent, MoveDirection direction);
    static bool JumpBlock(QAgent& agent, MoveDirection direction);
    static bool FallBlock(QAgent& agent, MoveDirection direction);
    static bool WalkBlock(QAgent& agent, const Block& front);
    static bool JumpBlock(QAgent& agent, const Block& front);
    static bool FallBlock(QAgent& agent, const Block& front);
};

} // namespace game
