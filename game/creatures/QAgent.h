#pragma once

#include "engine/core/Component.h"
#include "game/player/PlayerTypes.h"

namespace game {

// The base of the creatures that walk the grid: its cell and its state.
class QAgent : public engine::Component {
public:
    int X() const { return x_; }
    int Y() const { return y_; }
    // Sets the agent's cell at once, without moving its body.
    void MoveTo(int x, int y) {
        x_ = x;
        y_ = y;
    }

    virtual bool Follower() const { return false; }
    virtual void SetFollower(bool) {}

    MoveDirection Facing = MoveDirection::Right;
    bool Alive = true;
    bool Alerted = false;
    bool Attacking = false;

private:
    int x_ = 0;
    int y_ = 0;
};

} // namespace game
