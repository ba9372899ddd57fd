#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector.h"
#include "game/framework/KXTime.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/Vector2Int.h"
#include "game/player/PlayerTypes.h"

#include <map>
#include <memory>
#include <vector>

namespace game {

class QGroundEnemy;
class QTrain;

// The gameplay scene's manager of ground enemies and of the trains of projectiles: a spawn loop puts a ground
// enemy on a free ledge above the player every few seconds while the rules allow, and the manager plays their
// deaths, finds them by cell, tells them of blocks falling away and empties the world of them on request.
class QEnemyManager : public engine::Component {
public:
    static constexpr float SpawnInterval = 4.0f;
    static constexpr int ProjectilePoolSize = 25;

    static inline engine::Ref<QEnemyManager> Instance;
    // While set no train adds, moves or removes projectiles.
    static inline bool ProjectilesPaused = false;

    std::shared_ptr<const engine::Template> projectileEnemyTemplate;
    std::shared_ptr<const engine::Template> groundEnemyTemplate;

    // Sets the flag; with stopProjectiles, every projectile of every train stops.
    static void PauseProjectiles(bool stopProjectiles);
    // Clears the flag; with resumeProjectiles, every projectile of every train moves again.
    static void UnPauseProjectiles(bool resumeProjectiles);
    // Knocks out the moving projectiles of the trains near the cell.
    static void KillProjectilesNear(Vector2Int loc);
    // Empties every train into the pool; the trains stay.
    static void ClearProjectiles();

    // Makes sure the train check hears the player's steps, once, and starts the spawn loop after stopping
    // a running one.
    void Resume();
    // Stops the spawn loop and releases every ground enemy.
    void Pause();
    bool SpawningPaused() const { return !spawnGroundEnemiesRoutine.IsRunning(); }

    // A new enemy on the cell, its loop running; none without a template.
    QGroundEnemy* SpawnEnemyAt(int enemyX, int enemyY);
    // Plays a living enemy's death and releases it 1 s later. The routine runs on the manager, so the
    // release comes even when the killer's routines stop; the caller may wait on the handle.
    engine::RoutineHandle KillEnemy(QGroundEnemy& enemy, engine::Vector3 collPosition, DeathType deathType,
                                    DeathFromDirection fromDirection);
    // The first living enemy standing on the cell, or none.
    QGroundEnemy* GetGroundEnemyAt(int x, int y) const;
    // Tells every living enemy that the block at the cell fell away.
    void HandleEnemyFallAt(int x, int y);
    void ReleaseEnemy(QGroundEnemy* enemy);
    void ReleaseAllEnemies();

    // The ground enemies in the order they were made.
    const std::vector<engine::Ref<QGroundEnemy>>& GroundEnemies() const { return groundEnemies; }
    int GroundEnemyCounter() const { return groundEnemyCounter; }
    const KXTime::WaitForSeconds& SpawnWait() const { return spawnWait; }
    ObjectPool* ProjectilePool() const { return projectilePool.get(); }

    // One spawn attempt of the loop.
    void TrySpawn();

    // The train check after each step of the player; `to` is the cell just reached.
    void onPlayerMove(Vector2Int to);
    // A new train along row + 10.
    QTrain& spawnProjectileTrain(int row, MoveDirection dir);
    void RemoveTrain(QTrain& train);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The running trains by row, and the row of the last one sent.
    std::map<int, engine::Ref<QTrain>> activeTrains;
    int previousTrainRow = -1;

private:
    engine::Routine spawnGroundEnemies();
    engine::Routine subscribeTrainCheck();
    std::vector<QTrain*> liveTrains() const;
    engine::Routine killEnemy(engine::Ref<QGroundEnemy> enemy, engine::Vector3 collPosition, DeathType deathType,
                              DeathFromDirection fromDirection);
    void makeProjectilePool();
    void dropGone();

    std::vector<engine::Ref<QGroundEnemy>> groundEnemies;
    int groundEnemyCounter = 0;
    engine::RoutineHandle spawnGroundEnemiesRoutine;
    engine::RoutineHandle subscribeRoutine;
    KXTime::WaitForSeconds spawnWait{SpawnInterval};
    std::unique_ptr<ObjectPool> projectilePool;
};

} // namespace game
