#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/framework/Vector2Int.h"
#include "game/player/PlayerTypes.h"

namespace game {

class QGroundEnemy;

// The gameplay scene's manager of ground enemies and projectile trains.
class QEnemyManager : public engine::Component {
public:
    static inline engine::Ref<QEnemyManager> Instance;
    // The projectile trains are held.
    static inline bool ProjectilesPaused = false;

    static void PauseProjectiles(bool stopProjectiles);
    static void UnPauseProjectiles(bool resumeProjectiles);
    // Knocks out the projectiles of the trains near the cell.
    static void KillProjectilesNear(Vector2Int loc);

    // Stops and restarts the ground-enemy spawn loop.
    void Pause();
    void Resume();
    bool SpawningPaused() const { return spawningPaused_; }

    // Tells every ground enemy that the block at the cell fell away.
    void HandleEnemyFallAt(int x, int y);
    // The first ground enemy standing on the cell, or none.
    QGroundEnemy* GetGroundEnemyAt(int x, int y) const;
    // Runs a living enemy's death, then removes it.
    engine::RoutineHandle KillEnemy(QGroundEnemy& enemy, engine::Vector3 collPosition, DeathType deathType,
                                    DeathFromDirection fromDirection);

    void Awake() override { Instance = this; }

private:
    engine::Routine killEnemy(engine::Ref<QGroundEnemy> enemy, engine::Vector3 collPosition,
                              DeathType deathType, DeathFromDirection fromDirection);

    bool spawningPaused_ = false;
};

} // namespace game
