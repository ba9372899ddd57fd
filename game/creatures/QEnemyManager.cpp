/*
 * Spawns along two paths. A routine waits and calls TrySpawn, which checks the limits and hands a
 * cell to SpawnEnemyAt; separately, the end of a player's step reaches onPlayerMove, which may
 * send a projectile train above the player. Enemies sit in groundEnemies as references that go
 * empty when their object is gone, so code using the list drops or tests such entries. Trains sit
 * in activeTrains by row and draw on one projectile pool. Awake sets Instance and Start calls
 * Resume, which can be called again after Pause.
 */
#include "game/creatures/QEnemyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/creatures/QTrain.h"
#include "game/framework/QDifficultyManager.h"
#include "game/player/QPlayer.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/world/HazardReq.h"
#include "game/world/World.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Only the row varies between callers; the world and the environment are the ones current at the
// call.
bool PassesForRow(const HazardReq& req, std::int64_t row) {
    return HazardReq::Passes(req, PlayerManager::World, row, EnvironmentManager::Environment);
}

} // namespace

// Builds a separate list, so a train that leaves activeTrains while a caller walks the result does
// not disturb the loop. The pointers are meant for immediate use, not for keeping.
std::vector<QTrain*> QEnemyManager::liveTrains() const {
    std::vector<QTrain*> trains;
    for (const auto& [row, ref] : activeTrains) {
        (void)row;
        if (QTrain* train = ref.Get()) {
            trains.push_back(train);
        }
    }
    return trains;
}

void QEnemyManager::PauseProjectiles(bool stopProjectiles) {
    // The flag is static and set before the manager is looked up, so it holds even when there is
    // no manager or the trains are to be left moving.
    ProjectilesPaused = true;
    QEnemyManager* manager = Instance.Get();
    if (manager == nullptr || !stopProjectiles) {
        return;
    }
    for (QTrain* train : manager->liveTrains()) {
        train->StopAllProjectiles();
    }
}

void QEnemyManager::UnPauseProjectiles(bool resumeProjectiles) {
    ProjectilesPaused = false;
    QEnemyManager* manager = Instance.Get();
    if (manager == nullptr || !resumeProjectiles) {
        return;
    }
    for (QTrain* train : manager->liveTrains()) {
        train->StartAllProjectiles();
    }
}

void QEnemyManager::KillProjectilesNear(Vector2Int loc) {
    QEnemyManager* manager = Instance.Get();
    if (manager == nullptr) {
        return;
    }
    for (QTrain* train : manager->liveTrains()) {
        train->KillAllProjectilesNear(loc);
    }
}

void QEnemyManager::ClearProjectiles() {
    QEnemyManager* manager = Instance.Get();
    if (manager == nullptr) {
        return;
    }
    for (QTrain* train : manager->liveTrains()) {
        train->RemoveAllProjectiles();
    }
}

void QEnemyManager::Awake() {
    Instance = this;
    makeProjectilePool();
}

void QEnemyManager::Start() {
    makeProjectilePool();
    if (projectilePool != nullptr) {
        projectilePool->Fill(ProjectilePoolSize);
    }
    Resume();
    // The flag is static and outlives a manager, so a pause left over from an earlier one is
    // cleared here.
    ProjectilesPaused = false;
}

void QEnemyManager::OnDestroy() {
    // The player holds a handler bound to this object and may live longer, so the handler comes
    // off before the manager goes.
    if (QPlayer* player = QPlayer::Instance.Get()) {
        player->OnPlayerMoveEnd.Remove(this, &QEnemyManager::onPlayerMove);
    }
    // Awake of another manager may already have replaced Instance; only the manager still
    // registered clears it.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

// The template is set on the scene object after the manager is made, so the pool waits for it.
void QEnemyManager::makeProjectilePool() {
    if (projectilePool != nullptr) {
        return;
    }
    if (projectileEnemyTemplate == nullptr) {
        return;
    }
    projectilePool = std::make_unique<ObjectPool>(projectileEnemyTemplate, &ObjectPool::ScaleAndRotationReset);
}

// A running loop is stopped first: two loops would each take a step of the shared wait every frame.
void QEnemyManager::Resume() {
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), subscribeRoutine);
    subscribeRoutine = StartRoutine(subscribeTrainCheck());
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), spawnGroundEnemiesRoutine);
    spawnGroundEnemiesRoutine = StartRoutine(spawnGroundEnemies());
}

// Every return from a secret room resumes; a second handler would take a second draw per step and send
// extra trains, so the check is taken off before it is added.
engine::Routine QEnemyManager::subscribeTrainCheck() {
    // The player may appear after the manager, so the subscription looks again each frame until
    // there is one.
    while (!QPlayer::Instance) {
        co_await engine::NextFrame{};
    }
    QPlayer& player = *QPlayer::Instance;
    player.OnPlayerMoveEnd.Remove(this, &QEnemyManager::onPlayerMove);
    player.OnPlayerMoveEnd.Add(this, &QEnemyManager::onPlayerMove);
}

void QEnemyManager::onPlayerMove(Vector2Int to) {
    if (QDebugManager::Current().DisableProjectiles || !PlayerManager::Instance().HasFinishedTutorial) {
        return;
    }
    const World* world = World::Instance();
    if (world != nullptr && world->IsCurrentMapASecretRoom()) {
        return;
    }
    // The draw is taken whatever the two tests after it say.
    const QDifficultyManager difficulty(DifficultyInputs{PlayerManager::World, PlayerManager::TotalHeight(),
                                                         PlayerManager::IsCritterEquipped(Critter::Zudododed)});
    if (!difficulty.ShouldAttemptToSpawnProjectile(Zub2RandomUtilities::SharedRandom())) {
        return;
    }
    const int offset = DesignValues::ProjectileEnemy::GuaranteeOffscreenYOffset;
    // Rows are compared after the offset. With an offset of 10, a step to row 20 sends a train
    // along row 30, and the next needs a step whose row plus 10 is greater than 30 +
    // RowsBetweenTrains. No train is sent either while one is listed for the row just reached.
    if (activeTrains.contains(to.y) ||
        previousTrainRow + DesignValues::ProjectileEnemy::RowsBetweenTrains >= to.y + offset) {
        return;
    }
    const MoveDirection dir = Zub2RandomUtilities::FiftyFifty() ? MoveDirection::Left : MoveDirection::Right;
    spawnProjectileTrain(to.y, dir);
}

QTrain& QEnemyManager::spawnProjectileTrain(int row, MoveDirection dir) {
    const int trainRow = row + DesignValues::ProjectileEnemy::GuaranteeOffscreenYOffset;
    QTrain& train = gameObject().AddComponent<QTrain>();
    // The train gets a plain pointer to the pool; the manager keeps ownership.
    train.Initialize(dir, trainRow, projectilePool.get());
    previousTrainRow = trainRow;
    activeTrains[trainRow] = engine::Ref<QTrain>(train);
    return train;
}

void QEnemyManager::RemoveTrain(QTrain& train) {
    const auto entry = std::find_if(activeTrains.begin(), activeTrains.end(),
                                    [&](const auto& pair) { return pair.second.Get() == &train; });
    if (entry == activeTrains.end()) {
        return;
    }
    activeTrains.erase(train.BlockSpaceY());
    engine::Destroy(train);
}

void QEnemyManager::Pause() {
    // Only the spawn loop stops. The step handler stays subscribed, and onPlayerMove itself turns
    // steps in a secret room away.
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), spawnGroundEnemiesRoutine);
    dropGone();
    // ReleaseEnemy erases the front entry, so the list shrinks each turn. An empty reference would
    // give it null, which it ignores, and the loop would never end; hence dropGone before the loop
    // and after each release.
    while (!groundEnemies.empty()) {
        ReleaseEnemy(groundEnemies.front().Get());
        dropGone();
    }
}

engine::Routine QEnemyManager::spawnGroundEnemies() {
    while (true) {
        // The wait comes before the attempt, so Resume does not spawn an enemy at once.
        co_await spawnWait;
        TrySpawn();
    }
}

void QEnemyManager::TrySpawn() {
    if (QDebugManager::Current().DisableGroundEnemies || !PlayerManager::Instance().HasFinishedTutorial) {
        return;
    }
    // Entries of destroyed enemies would otherwise count towards the limit below.
    dropGone();
    const std::size_t living = groundEnemies.size();
    // At most two enemies, and the second only once DoubleEnemyReq passes at the player's total
    // height. An enemy playing its death still counts, because it stays in the list until it is
    // released.
    if (living >= 2 ||
        (living == 1 && !PassesForRow(DesignValues::GroundEnemy::DoubleEnemyReq, PlayerManager::TotalHeight()))) {
        return;
    }
    World* world = World::Instance();
    if (world == nullptr) {
        return;
    }
    int x = -1;
    int y = -1;
    world->FindGroundEnemySpawn(x, y);
    // The development switch spawns at whatever was found, (-1, -1) included.
    if (QDebugManager::Current().EnemiesEverytime) {
        SpawnEnemyAt(x, y);
        return;
    }
    // An x of -1 means no ledge was found. The requirement is tested at the found row added to the
    // total height: y 12 at a height of 200 is tested as row 212. The cast makes the sum 64 bits
    // wide.
    if (x != -1 &&
        PassesForRow(DesignValues::GroundEnemy::SingleEnemyReq, static_cast<std::int64_t>(y) + PlayerManager::TotalHeight())) {
        SpawnEnemyAt(x, y);
    }
}

QGroundEnemy* QEnemyManager::SpawnEnemyAt(int enemyX, int enemyY) {
    if (groundEnemyTemplate == nullptr) {
        engine::Log::Error("QEnemyManager has no ground enemy template; no enemy spawns");
        return nullptr;
    }
    engine::GameObject& made = engine::Instantiate(*groundEnemyTemplate, &transform());
    auto* enemy = made.GetComponent<QGroundEnemy>();
    if (enemy == nullptr) {
        engine::Log::Error("The ground enemy template has no QGroundEnemy; the object is dropped");
        engine::Destroy(made);
        return nullptr;
    }
    const MoveDirection facing =
        Zub2RandomUtilities::SharedRandom().NextDouble() > 0.5 ? MoveDirection::Left : MoveDirection::Right;
    // The id is the counter before it goes up and the name uses it afterwards, so the first enemy
    // has id 0 and a name ending in 1.
    enemy->Initialize(enemyX, enemyY, facing, groundEnemyCounter);
    ++groundEnemyCounter;
    made.SetName(made.name() + " " + std::to_string(groundEnemyCounter));
    // Listed before its loop starts, so the enemy can already be found by cell and released from
    // its first move on.
    groundEnemies.emplace_back(enemy);
    enemy->StartMovingRoutine();
    return enemy;
}

engine::RoutineHandle QEnemyManager::KillEnemy(QGroundEnemy& enemy, engine::Vector3 collPosition,
                                               DeathType deathType, DeathFromDirection fromDirection) {
    return StartRoutine(killEnemy(engine::Ref<QGroundEnemy>(enemy), collPosition, deathType, fromDirection));
}

engine::Routine QEnemyManager::killEnemy(engine::Ref<QGroundEnemy> enemy, engine::Vector3 collPosition,
                                         DeathType deathType, DeathFromDirection fromDirection) {
    // Die clears Alive before its wait begins, so a second kill during the death ends here and
    // neither counts nor releases the enemy again.
    if (!enemy || !enemy->Alive) {
        co_return;
    }
    co_await enemy->Die(collPosition, deathType, fromDirection);
    // The enemy may have been released during the wait; the reference then gives null and
    // ReleaseEnemy does nothing.
    ReleaseEnemy(enemy.Get());
}

QGroundEnemy* QEnemyManager::GetGroundEnemyAt(int x, int y) const {
    for (const auto& ref : groundEnemies) {
        QGroundEnemy* enemy = ref.Get();
        // An enemy playing its death is skipped, so its cell reads as free.
        if (enemy != nullptr && enemy->Alive && enemy->X() == x && enemy->Y() == y) {
            return enemy;
        }
    }
    return nullptr;
}

// Only the living hear it, so a block fall never cuts a knock-off short.
void QEnemyManager::HandleEnemyFallAt(int x, int y) {
    // Walks a copy, because a release during the loop would erase from groundEnemies and
    // invalidate the iteration.
    const std::vector<engine::Ref<QGroundEnemy>> snapshot = groundEnemies;
    for (const auto& ref : snapshot) {
        QGroundEnemy* enemy = ref.Get();
        if (enemy != nullptr && enemy->Alive) {
            enemy->HandleFallAt(x, y);
        }
    }
}

void QEnemyManager::ReleaseEnemy(QGroundEnemy* enemy) {
    if (enemy == nullptr) {
        return;
    }
    // Taken off the list before the object is destroyed, so no later lookup meets an enemy on its
    // way out.
    std::erase_if(groundEnemies, [enemy](const engine::Ref<QGroundEnemy>& ref) { return ref.Get() == enemy; });
    enemy->StopAllRoutines();
    engine::Destroy(enemy->gameObject());
}

void QEnemyManager::ReleaseAllEnemies() {
    // ReleaseEnemy erases from groundEnemies on each call, so the loop needs its own copy.
    const std::vector<engine::Ref<QGroundEnemy>> snapshot = groundEnemies;
    for (const auto& ref : snapshot) {
        ReleaseEnemy(ref.Get());
    }
}

void QEnemyManager::dropGone() {
    std::erase_if(groundEnemies, [](const engine::Ref<QGroundEnemy>& ref) { return !ref; });
}

} // namespace game
