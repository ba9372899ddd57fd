#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/ObjectPool.h"
#include "game/world/BlockTypes.h"
#include "game/world/EnvironmentRecords.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Template;
} // namespace engine

namespace game {

class BlockData;
class IBlock;
class World;

// The world view of the gameplay scene: it starts every world and keeps pooled block and item objects for
// the cells of a window of 13 columns by 21 rows around a centre cell.
class QWorldManager : public engine::Component {
public:
    static inline engine::Ref<QWorldManager> Instance;
    // The seed that generated the current world.
    static inline int DebugSeed = 0;
    static constexpr int poolXRadius = 6;
    static constexpr int poolYRadius = 10;

    // Scene-set templates of the item objects and of the mine part.
    std::shared_ptr<const engine::Template> nutTemplate;
    std::shared_ptr<const engine::Template> keyTemplate;
    std::shared_ptr<const engine::Template> secretRoomDoorTemplate;
    std::shared_ptr<const engine::Template> elevatorTemplate;
    std::shared_ptr<const engine::Template> portalTemplate;
    std::shared_ptr<const engine::Template> mineTemplate;
    std::shared_ptr<EnvironmentData> curEnvData;

    // The seed of a new world: the development seed, or a random non-negative 31-bit number when it is 0.
    // Replaces the shared generator with one seeded by it and logs it when asked to.
    static int SeedSharedRandom();
    // How a SecretRoom item shows now: a door in a room or while the run's key is carried, else a key.
    static BlockItem GetSecretRoomItem();
    // The window of a centre: columns cx - 6 to cx + 6, rows cy - 9 to cy + 11.
    static bool InWindow(int x, int y, int centerX, int centerY);

    void LoadPoolsForEnvironment();
    void BuildBlocks(int newCenterX, int newCenterY, bool firstTime);
    // Makes the objects of one cell if the cell needs them and has none.
    void AcquireBlock(int x, int y);
    void ReleaseBlock(int x, int y);
    engine::GameObject* InspectBlock(int x, int y) const;
    engine::GameObject* InspectItem(int x, int y) const;
    // Hands the cell's item object to the caller, still active and kept where it is in the world; the caller
    // gives it back with ReleaseItemRaw. None without one.
    engine::GameObject* PickupItem(int x, int y);
    void ReleaseItemRaw(engine::GameObject* itemObject, BlockItem item);
    // Releases every cell that holds an object, before a change of map.
    void DestroyAllBlocks();
    void ClearCurrentEnvironment();

    // A block object for a record, not stored in a grid; none, with a log line, when the environment has no
    // pool for its kind.
    engine::GameObject* AcquireBlock(int x, int y, BlockData& record);
    void AddExtrasForBlock(int x, int y, BlockData& record, engine::GameObject& blockObject);
    void SetMultiHitStateForBlock(const IBlock& block, engine::GameObject& blockObject);
    void SetTopperForBlock(const IBlock& block, engine::GameObject& blockObject);
    void ReleaseBlockRaw(engine::GameObject& blockObject);
    void BreakBlockLayer(int x, int y);
    void BlockShake(int x, int y);
    void DoRippleAround(int x, int y);
    // After delayOffset x 0.05 s of game time, the objects of one cell move to another, empty one.
    void MoveBlock(int fromX, int fromY, int toX, int toY, int delayOffset);
    void SwapSecretKeysAndDoors();
    void DestroyOnScreenMines();
    void DestroyOnScreenTurrets();

    int CenterX() const { return centerX_; }
    int CenterY() const { return centerY_; }
    // The pools, for the hazards and the incoming blocks; none while the environment has none.
    ObjectPool* BlockPool() const { return blockPool_.get(); }
    ObjectPool* TopperPool() const { return topperBlockPool_.get(); }
    ObjectPool* CrystalPool() const { return crystalPool_.get(); }
    ObjectPool* CratePool() const { return cratePool_.get(); }
    ObjectPool* BrittlePool() const { return brittleBlockPool_.get(); }
    ObjectPool* PhasePool() const { return phaseBlockPool_.get(); }
    ObjectPool* TurretPool() const { return turretPool_.get(); }
    ObjectPool* MinePool() const { return mineBlockPool_.get(); }
    ObjectPool* ItemPool(BlockItem item) const;

    QWorldManager();
    ~QWorldManager() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool InGrid(int x, int y) const;
    std::size_t Index(int x, int y) const;
    void ReleaseItem(int x, int y);
    void AttachItem(int x, int y, const BlockData& record, engine::GameObject& blockObject);
    engine::GameObject* TakePart(ObjectPool* pool, const char* kind, int x, int y);
    static void ReleaseOrDestroy(ObjectPool* pool, engine::GameObject& object);
    void DestroyOnScreen(const std::vector<class QHazardBlock*>& hazards);
    engine::Routine moveBlock(int fromX, int fromY, int toX, int toY, int delayOffset);

    std::unique_ptr<World> world_;
    std::unique_ptr<ObjectPool> blockPool_;
    std::unique_ptr<ObjectPool> brittleBlockPool_;
    std::unique_ptr<ObjectPool> turretPool_;
    std::unique_ptr<ObjectPool> phaseBlockPool_;
    std::unique_ptr<ObjectPool> topperBlockPool_;
    std::unique_ptr<ObjectPool> crystalPool_;
    std::unique_ptr<ObjectPool> cratePool_;
    std::unique_ptr<ObjectPool> mineBlockPool_;
    std::vector<std::pair<BlockItem, std::unique_ptr<ObjectPool>>> itemPools_;
    bool itemPoolsMade_ = false;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    std::vector<engine::Ref<engine::GameObject>> blockObjects_;
    std::vector<engine::Ref<engine::GameObject>> itemObjects_;
    int centerX_ = 0;
    int centerY_ = 0;
    // Kinds of cell already reported as having no pool since the last pool load.
    std::set<std::string> unpooledKindsLogged_;
};

} // namespace game
