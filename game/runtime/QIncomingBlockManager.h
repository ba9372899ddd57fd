#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/Vector2Int.h"
#include "game/world/BlockData.h"
#include "game/world/BlockTypes.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace engine {
class Template;
}

namespace game {

class BlockGrid;
class Patch;
class QIncomingBlock;
class QMineBlock;

// Decides which blocks fly into the world and counts those in flight: timed attacks at the player's body,
// bridges of helper blocks from patches and junctions, and the blocks a triggered mine sends.
class QIncomingBlockManager : public engine::Component {
public:
    using Cell = std::pair<int, int>;

    static inline engine::Ref<QIncomingBlockManager> Instance;

    // The scene-set marker template.
    std::shared_ptr<const engine::Template> reticuleTemplate;

    // Every launched block that has not ended, plus one while a bridge still has blocks to send; 0 when
    // there is no manager. A change of map waits for it to reach 0.
    static int NumberOfHelperTilesIncoming();

    bool canSpawnBlock() const { return numberOfHelperTilesIncoming == 0 && canAttackPlayer; }
    bool CanAttackPlayer() const { return canAttackPlayer; }
    float AttackPlayerTimer() const { return attackPlayerTimer; }

    // Launches one block; false, changing nothing, when the cell below carries an item, the cell is already
    // targeted, or the cell or the one above has a block.
    bool SetBlockInMotion(Cell cell, BlockData blockData, bool asHazard, int forceDirection,
                          QMineBlock* mineBlock);

    // The records of a bridge: fluff stacked on some cells (inserted into the points) and, from four points
    // on, hazards and extra layers. Draws on the shared generator in a fixed order.
    static std::vector<BlockData> addFluffAndHazard(BlockGrid& grid, std::vector<Cell>& points);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void onBlockLanded(QIncomingBlock* block);
    void onPlayerMove(Vector2Int cell);
    bool attemptAttackPlayer();
    bool attemptMakePatch(Cell from, const Patch& patch);
    bool attemptMakePatchInDirectionWithSlope(Cell from, PatchDirection direction, float slope);
    bool transitioning() const;
    engine::Routine waitAndDecideToAttackPlayer();
    engine::Routine waitHangTimeBeforeAttemptingToSpawn(Cell from);
    engine::Routine makePatchInDirectionWithSlope(std::vector<Cell> points, std::vector<BlockData> blocks,
                                                  int forceDirection);

    std::set<Cell> alreadyAttempted;
    std::set<Cell> currentlyTelegraphing;
    int previousHelperRow = 0;
    std::unique_ptr<ObjectPool> incomingBlockPool;
    bool canAttackPlayer = true;
    int numberOfHelperTilesIncoming = 0;
    int mineBlocksComingIn = 0;
    // Attack blocks in flight: a mine's landing re-allows attacks while one may still fly.
    int attackBlocksComingIn = 0;
    int bridgesSending = 0;
    float attackPlayerTimer = 0.0f;
    engine::RoutineHandle attemptAssistRoutine;
    bool subscribedToPlayer = false;
};

} // namespace game
