#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/Vector2Int.h"
#include "game/player/PlayerTypes.h"

#include <vector>

namespace game {

class ObjectPool;
class QProjectileEnemy;

// A stream of up to five projectiles 6 columns apart along one row, all flying the same way. It runs on
// the enemy manager's object and draws its projectiles from the manager's pool.
class QTrain : public engine::Component {
public:
    static constexpr int MaxProjectiles = 5;
    // World units per second at a speed modifier of 1: one block per move duration.
    static constexpr float BaseSpeed = 274.2857f;

    void Initialize(game::MoveDirection dir, int blockSpaceY, ObjectPool* pool);

    int BlockSpaceY() const { return blockSpaceY; }
    game::MoveDirection MoveDirection() const { return moveDirection; }
    int sign() const { return moveDirection == game::MoveDirection::Left ? -1 : 1; }
    int blockOffset() const { return sign() * 6; }
    // The foremost projectile in the direction of travel, and the rearmost; none when empty.
    QProjectileEnemy* head();
    QProjectileEnemy* tail();
    int Count() const { return static_cast<int>(activeProjectiles.size()); }
    const std::vector<engine::Ref<QProjectileEnemy>>& ActiveProjectiles() const { return activeProjectiles; }

    void StartAllProjectiles();
    void StopAllProjectiles();
    void KillAllProjectilesNear(Vector2Int blockLoc);
    void RemoveAllProjectiles();
    // Releases a projectile the train holds to the pool; one it does not hold is left alone.
    void RemoveProjectile(QProjectileEnemy& projectile);

    // The column of a world x, truncated toward zero.
    static int ColumnOf(float worldX);

    void Update() override;

private:
    void sortProjectiles();
    void createProjectile();
    bool holds(const QProjectileEnemy& projectile) const;

    int blockSpaceY = 0;
    game::MoveDirection moveDirection = game::MoveDirection::Right;
    ObjectPool* projectilePool = nullptr;
    std::vector<engine::Ref<QProjectileEnemy>> activeProjectiles;
    std::vector<QProjectileEnemy*> sortedProjectiles;
};

} // namespace game
