#pragma once

namespace game {

// Horizontal direction and facing of the player, creatures and projectile trains.
enum class MoveDirection { Left = -1, None = 0, Right = 1 };

// The kind of the player's action.
enum class MoveType { Jump = 0, Slide = 1, Fall = 2, FallInPlace = 3, Punch = 4, Slam = 5 };

// The cause of a death; for a ground enemy, Player means the player killed it.
enum class DeathType {
    Player = 0,
    Lava = 1,
    ProjectileEnemy = 2,
    GroundEnemy = 3,
    IncomingBlock = 4,
    SpinningTurret = 5,
    FourWayTurret = 6,
    Mine = 7,
};

// The side from which a killing hit comes.
enum class DeathFromDirection { NotApplicable = 0, Left = -1, Right = 1 };

} // namespace game
