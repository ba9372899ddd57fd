#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/PlayerTypes.h"
#include "game/progression/OwnEvent.h"
#include "game/world/Block.h"

#include <set>

namespace engine {
class Collider2D;
}

namespace game {

// The player character of the gameplay scene.
class QPlayer : public engine::Component {
public:
    using HandlePlayerMove = void(Block block);
    using HandlePlayerAction = void(MoveType moveType);

    // Set when the player's object is created.
    static inline engine::Ref<QPlayer> Instance;

    // The cell the player stands on.
    Block CurrentBlock;
    int X() const { return CurrentBlock.X(); }
    int Y() const { return CurrentBlock.Y(); }
    MoveDirection Facing = MoveDirection::Right;

    // False from the killing hit until a revive.
    bool Alive = true;
    // While any of these is set the player takes no input.
    bool InElevator = false;
    bool TransitioningToSecret = false;
    bool Frozen = true;
    // Set when the player steps onto a portal.
    bool TransitioningToNewEnv = false;

    // A step of the player begins (with its target cell) and ends (with the cell it was placed on).
    EventFor<HandlePlayerMove> OnPlayerMoveStart;
    EventFor<HandlePlayerMove> OnPlayerMoveEnd;
    // An action starts and completes.
    EventFor<HandlePlayerAction> OnPlayerActionStart;
    EventFor<HandlePlayerAction> OnPlayerActionEnd;

    // Holders of the player's invincibility; adding a present one or removing an absent one changes nothing.
    void AddInvincible(const void* holder);
    void RemoveInvincible(const void* holder);
    bool Invincible() const;
    // Unhurtable for the given seconds, restarting a running spell.
    void MakePlayerInvulnerableTimed(float seconds);
    // Whether a hit can hurt the player now.
    bool CanBeHurt() const;

    // Stands on the cell at once: placed there and put on it through the world.
    void Initialize(int x, int y);
    // The last part of a step: placed on the block through the world.
    void CompletePlayerMovementToBlock(const Block& block, bool fromElevator);

    // Back on the cell it last stood on, unhurtable for 3 s, alive.
    void OnRevive();

    // A hit: a perk or a treasure may absorb it; a death that stands is counted and announced.
    void Die(DeathType deathType, engine::Collider2D* collider, DeathFromDirection fromDirection);

    void Awake() override;

private:
    engine::Routine invulnerableFor(float seconds);
    engine::Routine freeReviveAfterLesson();

    std::set<const void*> invincibleHolders_;
    engine::RoutineHandle invulnerability_;
    bool invulnerable_ = false;
};

} // namespace game
