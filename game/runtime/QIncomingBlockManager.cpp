/*
 * Decides when blocks fly in and keeps count of those on the way. A coroutine times attacks on the
 * cell above the player, while a finished move of the player may start a bridge, planned at once
 * and sent block by block. Both go through SetBlockInMotion, which reserves the cell and raises a
 * count; onBlockLanded takes both back and returns the marker to its pool. Those counts,
 * canAttackPlayer and the set of cells already tried help decide whether the next attack or bridge
 * may start.
 */
#include "game/runtime/QIncomingBlockManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/KXTime.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QDifficultyManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QIncomingBlock.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/BlockGrid.h"
#include "game/world/BlockMetaData.h"
#include "game/world/Patch.h"
#include "game/world/World.h"
#include "game/world/WorldGeneration.h"

namespace game {

namespace {

constexpr float kBridgeSendInterval = 0.1f;
constexpr int kPointsForHazards = 4;

QDifficultyManager Difficulty() {
    return QDifficultyManager(DifficultyInputs{PlayerManager::World, PlayerManager::TotalHeight(),
                                               PlayerManager::IsCritterEquipped(Critter::Zudododed)});
}

BlockData SolidRecord() {
    BlockData record;
    record.SetSolidLayers(1);
    return record;
}

// A cell that shows an object (a coin) gives it back before its record is replaced, so no coin stays on
// screen that cannot be taken.
void PlaceRecord(BlockGrid& grid, int x, int y, BlockData record) {
    if (QWorldManager* view = QWorldManager::Instance.Get()) {
        view->ReleaseBlock(x, y);
    }
    if (BlockData* cell = grid.Find(x, y)) {
        *cell = std::move(record);
    }
}

bool FreeCell(const BlockGrid& grid, int x, int y) {
    return grid.Contains(x, y) && !grid.IsSolid(x, y);
}

} // namespace

int QIncomingBlockManager::NumberOfHelperTilesIncoming() {
    const QIncomingBlockManager* manager = Instance.Get();
    if (manager == nullptr) {
        return 0;
    }
    // Counts every kind, and bridgesSending fills the gap when a bridge has blocks still unsent
    // but none in the air.
    return manager->numberOfHelperTilesIncoming + manager->attackBlocksComingIn +
           manager->mineBlocksComingIn + manager->bridgesSending;
}

void QIncomingBlockManager::Awake() {
    Instance = this;
    if (reticuleTemplate) {
        incomingBlockPool = std::make_unique<ObjectPool>(reticuleTemplate, ObjectPool::ScaleAndRotationReset);
    }
}

void QIncomingBlockManager::Start() {
    if (!incomingBlockPool && reticuleTemplate) {
        incomingBlockPool = std::make_unique<ObjectPool>(reticuleTemplate, ObjectPool::ScaleAndRotationReset);
    }
    if (!incomingBlockPool) {
        engine::Log::Error("The incoming-block manager has no marker template; no block will fly in");
    }
    // Before the tutorial is finished neither attacks nor bridges start, but SetBlockInMotion
    // still works for other callers.
    if (!PlayerManager::Instance().HasFinishedTutorial) {
        return;
    }
    StartRoutine(waitAndDecideToAttackPlayer());
    if (QPlayer* player = QPlayer::Instance.Get()) {
        player->OnPlayerMoveEnd.Add(this, &QIncomingBlockManager::onPlayerMove);
        subscribedToPlayer = true;
    }
}

void QIncomingBlockManager::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
    }
    if (subscribedToPlayer) {
        if (QPlayer* player = QPlayer::Instance.Get()) {
            player->OnPlayerMoveEnd.Remove(this, &QIncomingBlockManager::onPlayerMove);
        }
    }
}

bool QIncomingBlockManager::SetBlockInMotion(Cell cell, BlockData blockData, bool asHazard,
                                             int forceDirection, QMineBlock* mineBlock) {
    World* world = World::Instance();
    if (world == nullptr || !incomingBlockPool) {
        return false;
    }
    const auto [x, y] = cell;
    // No block may land on one that carries an item.
    if (world->HasBlock(x, y - 1) && world->GetBlock(x, y - 1).Item() != BlockItem::None) {
        return false;
    }
    // For row 8, rows 8 and 9 must be empty and no other block may be on its way to the same cell.
    if (currentlyTelegraphing.contains(cell) || world->HasBlock(x, y) || world->HasBlock(x, y + 1)) {
        return false;
    }
    currentlyTelegraphing.insert(cell);
    // Read here, because the record is moved away below.
    const bool mineIncoming = blockData.Meta().MineIncoming;
    // Every launched block counts until it ends, whoever sent it.
    if (mineIncoming) {
        // A mine's block has to come with asHazard true: onBlockLanded looks for the mine mark
        // among hazards only, and would otherwise lower the helper count.
        ++mineBlocksComingIn;
    } else if (asHazard) {
        ++attackBlocksComingIn;
    } else {
        ++numberOfHelperTilesIncoming;
    }
    engine::GameObject& marker = incomingBlockPool->Acquire();
    QIncomingBlock* block =
        QIncomingBlock::Initialize(marker, std::move(blockData), x, y, asHazard, forceDirection, mineBlock);
    if (block != nullptr) {
        block->OnBlockLanded.Add(this, &QIncomingBlockManager::onBlockLanded);
    }
    return true;
}

void QIncomingBlockManager::onBlockLanded(QIncomingBlock* block) {
    if (block->IsHazard()) {
        const BlockData* record = block->IncomingBlockData();
        if (record != nullptr && record->Meta().MineIncoming) {
            --mineBlocksComingIn;
        } else {
            --attackBlocksComingIn;
        }
        // Any hazard that ends, a mine's included, allows the next attack.
        canAttackPlayer = true;
    } else {
        --numberOfHelperTilesIncoming;
    }
    // Copied before the release, after which the marker may serve another block.
    const Cell cell{block->X(), block->Y()};
    incomingBlockPool->Release(block->gameObject());
    currentlyTelegraphing.erase(cell);
}

// No attack or bridge starts while the player is on the way into a secret room.
bool QIncomingBlockManager::transitioning() const {
    const QPlayer* player = QPlayer::Instance.Get();
    return player != nullptr && player->TransitioningToSecret;
}

engine::Routine QIncomingBlockManager::waitAndDecideToAttackPlayer() {
    while (World::Instance() == nullptr) {
        co_await engine::NextFrame{};
    }
    while (true) {
        const World* world = World::Instance();
        // The timer runs while all of these hold; otherwise it stands still and keeps what it has.
        if (world != nullptr && numberOfHelperTilesIncoming == 0 && canAttackPlayer &&
            !world->IsCurrentMapASecretRoom() && !transitioning()) {
            attackPlayerTimer += KXTime::deltaTime();
            if (attackPlayerTimer >=
                DesignValues::IncomingBlock::GetTimeForIncomingBlock(PlayerManager::TotalHeight())) {
                // Reset before the attempt, so a refused attack also costs a full wait.
                attackPlayerTimer = 0.0f;
                if (attemptAttackPlayer()) {
                    canAttackPlayer = false;
                }
            }
        }
        co_await engine::NextFrame{};
    }
}

bool QIncomingBlockManager::attemptAttackPlayer() {
    const QPlayer* player = QPlayer::Instance.Get();
    World* world = World::Instance();
    if (player == nullptr || world == nullptr) {
        return false;
    }
    // The row above the block underfoot, the same cell that join checks for a crush.
    const Cell target{player->X(), player->Y() + 1};
    // Entered before the other checks, so a cell is tried once even when they refuse it.
    // onPlayerMove shares the set and will start no bridge from a cell entered here.
    if (!alreadyAttempted.insert(target).second) {
        return false;
    }
    // A brittle block can stop being solid, and join drops a hazard whose support is gone.
    const BlockType underfoot = world->GetBlock(target.first, target.second - 1).Type();
    if (underfoot == BlockType::BrittleBlock || underfoot == BlockType::Phase) {
        return false;
    }
    if (!HazardReq::Passes(DesignValues::IncomingBlock::Req, PlayerManager::World, target.second,
                           EnvironmentManager::Environment)) {
        return false;
    }
    BlockData record = SolidRecord();
    record.SetTop(!world->HasBlock(target.first, target.second + 1));
    return SetBlockInMotion(target, std::move(record), true, 0, nullptr);
}

void QIncomingBlockManager::onPlayerMove(Vector2Int cell) {
    // A finished move cancels the wait begun at the previous cell, so a bridge is offered to a
    // player who stays put.
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), attemptAssistRoutine);
    World* world = World::Instance();
    const Cell at{cell.x, cell.y};
    // Returning here leaves the cell out of the set, so a later visit can still try it.
    if (world == nullptr || alreadyAttempted.contains(at) || numberOfHelperTilesIncoming > 0 ||
        !canAttackPlayer || world->IsCurrentMapASecretRoom() || transitioning()) {
        return;
    }
    alreadyAttempted.insert(at);
    const Block current = world->GetBlock(at.first, at.second);
    const BlockMetaData* meta = current.MetaData();
    // A patch set in the cell's meta is sent at once, with no test of row spacing and no hang
    // time.
    if (meta != nullptr && meta->Patch) {
        previousHelperRow = at.second;
        attemptMakePatch(at, *meta->Patch);
        return;
    }
    // With the last helper at row 20 and a least row size of 5, rows up to 24 are passed over.
    if (at.second < previousHelperRow + DesignValues::RowSize.Min()) {
        return;
    }
    // Noted before the junction test, so a cell without a junction restarts the spacing too.
    previousHelperRow = at.second;
    if (meta != nullptr && meta->Junction) {
        attemptAssistRoutine = StartRoutine(waitHangTimeBeforeAttemptingToSpawn(at));
    }
}

engine::Routine QIncomingBlockManager::waitHangTimeBeforeAttemptingToSpawn(Cell from) {
    float timer = 0.0f;
    while (timer < DesignValues::IncomingBlock::HangTimeBeforeActuallySpawning) {
        co_await engine::NextFrame{};
        timer += KXTime::deltaTime();
    }
    attemptAssistRoutine.Reset();
    // Flat patches come before sloped ones, left before right, and the first that yields cells
    // wins.
    const std::pair<PatchDirection, float> tries[] = {{PatchDirection::Left, 0.0f},
                                                      {PatchDirection::Right, 0.0f},
                                                      {PatchDirection::Left, 1.0f},
                                                      {PatchDirection::Right, 1.0f}};
    for (const auto& [direction, slope] : tries) {
        if (attemptMakePatchInDirectionWithSlope(from, direction, slope)) {
            break;
        }
    }
}

bool QIncomingBlockManager::attemptMakePatchInDirectionWithSlope(Cell from, PatchDirection direction,
                                                                 float slope) {
    const Patch patch(from.first, from.second, DesignValues::Patch::ChanceOfJunctionPatch, direction,
                      PatchType::Incoming, slope);
    return attemptMakePatch(from, patch);
}

bool QIncomingBlockManager::attemptMakePatch(Cell, const Patch& patch) {
    World* world = World::Instance();
    if (world == nullptr) {
        return false;
    }
    BlockGrid& grid = world->CurrentMap().Grid;
    const auto made = patch.CreatePatchPoints(grid, Zub2RandomUtilities::SharedRandom());
    std::vector<Cell> points(made.begin(), made.end());
    // points grows by the fluff cells here, and records[i] belongs to points[i].
    std::vector<BlockData> records = addFluffAndHazard(grid, points);
    if (points.empty()) {
        return false;
    }
    ++bridgesSending;
    // The sign is turned: for a direction value of 1 the blocks get -1 and fly in from the left.
    StartRoutine(makePatchInDirectionWithSlope(std::move(points), std::move(records),
                                               -static_cast<int>(patch.Direction())));
    return true;
}

// Builds the bridge in the live grid for a moment, so fluff and hazards are chosen with its
// neighbours in place, then empties the cells and returns what is to fly in.
std::vector<BlockData> QIncomingBlockManager::addFluffAndHazard(BlockGrid& grid, std::vector<Cell>& points) {
    SeededRandom& random = Zub2RandomUtilities::SharedRandom();
    const QDifficultyManager difficulty = Difficulty();
    // Counted before the fluff: three base cells stay below the limit of 4 however high their
    // columns grow.
    const std::size_t n = points.size();
    std::vector<Cell> extended;
    std::vector<BlockData> records;
    for (const auto& [x, y] : points) {
        PlaceRecord(grid, x, y, SolidRecord());
        extended.emplace_back(x, y);
        records.push_back(SolidRecord());
        if (random.NextDouble() <= difficulty.ChanceForFluff()) {
            const int h = difficulty.FluffBlockHeight(random);
            for (int i = 1; i <= h; ++i) {
                // Fluff always leaves two free cells above its top.
                if (!FreeCell(grid, x, y + i + 1) || !FreeCell(grid, x, y + i + 2)) {
                    break;
                }
                PlaceRecord(grid, x, y + i, SolidRecord());
                extended.emplace_back(x, y + i);
                records.push_back(SolidRecord());
            }
        }
        // The entry added last is the top of this column, or the base cell itself without fluff;
        // record and grid cell are marked alike.
        records.back().SetTop(true);
        if (BlockData* top = grid.Find(extended.back().first, extended.back().second)) {
            top->SetTop(true);
        }
    }
    const HazardContext hazards{difficulty, EnvironmentManager::Environment};
    for (std::size_t i = 0; i < extended.size(); ++i) {
        const auto [x, y] = extended[i];
        BlockData& record = records[i];
        const BlockType type = n >= kPointsForHazards
                                   ? WorldGeneration::DecideOnHazard(grid, x, y, hazards, random)
                                   : BlockType::Block;
        record.SetType(type);
        // More than one layer is possible just for a plain block that is not the top of its
        // column, in a bridge of at least four base cells.
        const bool single = n < kPointsForHazards || type != BlockType::Block || record.Top();
        record.SetSolidLayers(single ? 1 : difficulty.GetSolidLayerCount(y, random));
        // Later choices see the types already made, as the bridge stands in the map.
        if (BlockData* cell = grid.Find(x, y)) {
            cell->SetType(type);
            cell->SetSolidLayers(record.SolidLayers());
        }
    }
    // The trial bridge has to go before anything is sent, since SetBlockInMotion refuses a cell
    // that holds a block.
    for (const auto& [x, y] : extended) {
        if (BlockData* cell = grid.Find(x, y)) {
            *cell = BlockData();
        }
    }
    points = std::move(extended);
    return records;
}

engine::Routine QIncomingBlockManager::makePatchInDirectionWithSlope(std::vector<Cell> points,
                                                                     std::vector<BlockData> blocks,
                                                                     int forceDirection) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A refused cell leaves a gap and the rest still go. Sent as helpers, the blocks join
        // without support beneath them.
        SetBlockInMotion(points[i], std::move(blocks[i]), false, forceDirection, nullptr);
        // No wait after the last block: bridgesSending drops at once, and the helper count carries
        // on until the landing.
        if (i + 1 == points.size()) {
            break;
        }
        float timer = 0.0f;
        while (timer < kBridgeSendInterval) {
            co_await engine::NextFrame{};
            timer += KXTime::deltaTime();
        }
    }
    --bridgesSending;
}

} // namespace game
