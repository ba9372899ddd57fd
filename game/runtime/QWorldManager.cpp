/*
 * Turns the world's cell records into pooled objects and keeps them in step as the view moves,
 * cells shift and hazards are cleared. Start seeds the generator, picks the environment, then
 * fills the pools and sizes the grids before it creates the World. AcquireBlock takes a block
 * object for a cell, adds its crystal, topper, turret or mine part, and hangs the item on it;
 * ReleaseBlock takes this apart again, item first. blockObjects_ and itemObjects_ are parallel
 * grids sharing one index, so code that moves or hands out an object must update them as well.
 */
#include "game/runtime/QWorldManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "game/creatures/QCritterManager.h"
#include "game/feedback/QBackgroundForegroundManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QDifficultyManager.h"
#include "game/framework/QGameManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QElevatorAnimations.h"
#include "game/runtime/QBrittleBlock.h"
#include "game/runtime/QHazardBlock.h"
#include "game/runtime/QMineBlock.h"
#include "game/runtime/QPhaseBlock.h"
#include "game/runtime/QMultihitCrystal.h"
#include "game/runtime/QPhysicalItem.h"
#include "game/runtime/QTurretBlock.h"
#include "game/world/IBlock.h"
#include "game/world/World.h"

#include <cmath>
#include <stdexcept>

namespace game {

namespace {

constexpr float kRowStep = 0.05f;     // the collapse's delay per row
constexpr float kRippleShift = 38.4f; // a fifth of a cell

// The enum's numeric value is part of the sprite names: with value 2 and base image 7, a block
// asks for "Zub2_W2_Block7". Renumbering the enum would change which sprites are looked up.
int EnvironmentNumber() {
    return static_cast<int>(EnvironmentManager::Environment);
}

void SetSprite(engine::GameObject& object, const std::string& name) {
    if (auto* sprite = object.GetComponentInChildren<engine::SpriteRenderer>(true)) {
        sprite->SetSprite(name);
    }
}

// The local position is set after parenting, so wherever the pooled part was last used has no
// effect on where it ends up.
void AttachAt(engine::GameObject& part, engine::GameObject& parent, const engine::Vector3& local) {
    part.transform().SetParent(&parent.transform(), false);
    part.transform().SetLocalPosition(local);
}

// A pool made from a template that is set, filled; none when the template is not set.
std::unique_ptr<ObjectPool> MadePool(const std::shared_ptr<const engine::Template>& source, int count,
                                     ObjectPool::PoolInitializer initializer) {
    if (!source) {
        return nullptr;
    }
    auto pool = std::make_unique<ObjectPool>(source, std::move(initializer));
    pool->Fill(count);
    return pool;
}

// The new pool is built before the old one is replaced, so an environment without this template
// keeps the pool of the one before, unless ClearCurrentEnvironment has removed it.
void Remake(std::unique_ptr<ObjectPool>& pool, const std::shared_ptr<const engine::Template>& source,
            int count) {
    if (auto made = MadePool(source, count, ObjectPool::ScaleAndRotationReset)) {
        pool = std::move(made);
    }
}

bool IsTurret(BlockType type) {
    return type == BlockType::FourWayTurret || type == BlockType::SpinnerTurret;
}

} // namespace

int QWorldManager::SeedSharedRandom() {
    int seed = QDebugManager::Current().WorldGenSeed;
    // Zero stands for "no fixed seed", so a development seed of 0 cannot be asked for. A non-zero
    // one repeats the same shared random sequence on each start.
    if (seed == 0) {
        seed = engine::Random::Range(0, 2147483647);
    }
    DebugSeed = seed;
    Zub2RandomUtilities::SharedRandom() = SeededRandom(seed);
    if (QDebugManager::Current().LogWorldGenSeed) {
        engine::Log::Info(
            engine::Format("World generation seed: {0} PlayerManager.World {1}", seed, PlayerManager::World));
    }
    return seed;
}

BlockItem QWorldManager::GetSecretRoomItem() {
    const World* world = World::Instance();
    const bool inRoom = world != nullptr && world->IsCurrentMapASecretRoom();
    // The condition groups as (inRoom || Key) ? door : key, because || binds tighter than ?:.
    return inRoom || PlayerManager::Key ? BlockItem::SecretRoomDoor : BlockItem::SecretRoomKey;
}

bool QWorldManager::InWindow(int x, int y, int centerX, int centerY) {
    return x >= centerX - poolXRadius && x <= centerX + poolXRadius && y >= centerY - (poolYRadius - 1) &&
           y <= centerY + poolYRadius + 1;
}

QWorldManager::QWorldManager() = default;
QWorldManager::~QWorldManager() = default;

void QWorldManager::Awake() {
    Instance = this;
}

// Every world starts here: the seed, the environment, its pools, its scenery, then the world itself. A
// world already built over this view (tests and tools) is kept.
void QWorldManager::Start() {
    // This return skips the pool load too. Whoever built that world has to call
    // LoadPoolsForEnvironment, or the grids stay 0 by 0 and no cell gets an object.
    if (const World* world = World::Instance(); world != nullptr && world->View() == this) {
        return;
    }
    SeedSharedRandom();
    EnvironmentManager::PickNextEnvironment();
    LoadPoolsForEnvironment();
    if (QBackgroundForegroundManager* scenery = QBackgroundForegroundManager::Instance.Get()) {
        scenery->SetBgFgAndVignetteForEnv(false);
    }
    world_ = std::make_unique<World>(this);
}

// The world of the scene goes with its view.
void QWorldManager::OnDestroy() {
    // If another manager's Awake has already taken over Instance, the shared pointers belong to
    // that one and are left alone; this manager then frees just the world it owns.
    if (Instance.Get() == this) {
        Instance.Reset();
        World::ClearInstance();
    }
    world_.reset();
}

void QWorldManager::LoadPoolsForEnvironment() {
    // A new environment may lack other templates, so each missing kind may be reported once more.
    unpooledKindsLogged_.clear();
    curEnvData = EnvironmentData::Load(EnvironmentManager::Environment);
    if (curEnvData) {
        const EnvironmentData& data = *curEnvData;
        Remake(blockPool_, data.BlockTemplate, 20);
        Remake(brittleBlockPool_, data.BrittleBlock, 5);
        Remake(turretPool_, data.TurretBlock, 5);
        Remake(phaseBlockPool_, data.PhaseBlock, 5);
        Remake(topperBlockPool_, data.TopperBlockTemplate, 20);
        Remake(crystalPool_, data.CrystalTemplate, 10);
        Remake(cratePool_, data.CrateTemplate, 5);
    } else {
        engine::Log::Error(engine::Format("No environment record for {0}; the block pools stay as they were",
                                          ToString(EnvironmentManager::Environment)));
    }
    // Mines do not come from the environment record. Their pool is made once and outlives
    // environment changes; while mineTemplate is unset, each load tries again.
    if (!mineBlockPool_) {
        mineBlockPool_ = MadePool(mineTemplate, 5, ObjectPool::ScaleAndRotationReset);
    }
    if (!itemPoolsMade_) {
        // The flag is set before the loop, so item pools are tried a single time: a missing
        // template gives one warning and is not retried on later loads.
        itemPoolsMade_ = true;
        const std::pair<BlockItem, std::pair<const std::shared_ptr<const engine::Template>*, int>> items[] = {
            {BlockItem::Coin, {&nutTemplate, 20}},
            {BlockItem::SecretRoomKey, {&keyTemplate, 4}},
            {BlockItem::SecretRoomDoor, {&secretRoomDoorTemplate, 4}},
            {BlockItem::Elevator, {&elevatorTemplate, 2}},
            {BlockItem::Portal, {&portalTemplate, 2}},
        };
        // SecretRoom has no entry of its own. AttachItem first turns it into SecretRoomKey or
        // SecretRoomDoor, which do.
        for (const auto& [item, made] : items) {
            if (auto pool = MadePool(*made.first, made.second, ObjectPool::NoOpReset)) {
                itemPools_.emplace_back(item, std::move(pool));
            } else {
                engine::Log::Warning(engine::Format("The world view has no template for {0} items; they are not shown",
                                                    ToString(item)));
            }
        }
    }
    // The grids are sized on the first load and kept afterwards, so a later change of environment
    // does not lose track of objects already stored in them.
    if (blockObjects_.empty()) {
        const QDifficultyManager difficulty(
            DifficultyInputs{PlayerManager::World, PlayerManager::TotalHeight(),
                             PlayerManager::IsCritterEquipped(Critter::Zudododed)});
        gridWidth_ = difficulty.WorldWidth();
        gridHeight_ = difficulty.WorldHeight();
        const auto cells = static_cast<std::size_t>(gridWidth_) * static_cast<std::size_t>(gridHeight_);
        blockObjects_.resize(cells);
        itemObjects_.resize(cells);
    }
}

// Gives null for kinds without a pool, such as None, SecretRoom and CritterSpawn. AttachItem then
// shows nothing, while the release methods destroy the object instead of pooling it.
ObjectPool* QWorldManager::ItemPool(BlockItem item) const {
    for (const auto& [key, pool] : itemPools_) {
        if (key == item) {
            return pool.get();
        }
    }
    return nullptr;
}

// Both sizes are 0 until the first pool load, so before that each cell counts as outside.
bool QWorldManager::InGrid(int x, int y) const {
    return x >= 0 && y >= 0 && x < gridWidth_ && y < gridHeight_;
}

// Cells are stored column by column: with a height of 100, cell (2, 5) is at 2 x 100 + 5 = 205.
// There is no range check, so callers must test InGrid first; a negative coordinate would turn
// into a huge index.
std::size_t QWorldManager::Index(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(gridHeight_) + static_cast<std::size_t>(y);
}

engine::GameObject* QWorldManager::InspectBlock(int x, int y) const {
    return InGrid(x, y) ? blockObjects_[Index(x, y)].Get() : nullptr;
}

engine::GameObject* QWorldManager::InspectItem(int x, int y) const {
    return InGrid(x, y) ? itemObjects_[Index(x, y)].Get() : nullptr;
}

// Moves the window by touching just the cells that differ. From centre (5, 20) to (5, 21) the rows
// go from 11..31 to 12..32, so the 13 cells of row 11 are released and those of row 32 acquired.
// With firstTime set, the whole new window is tried, and cells that already hold an object are
// skipped by AcquireBlock.
void QWorldManager::BuildBlocks(int newCenterX, int newCenterY, bool firstTime) {
    const QGameManager* manager = QGameManager::Instance.Get();
    const QPlayer* player = QPlayer::Instance.Get();
    const World* world = World::Instance();
    const int lavaRow = manager != nullptr ? static_cast<int>(manager->LavaY) : 0;
    const int playerRow = player != nullptr ? player->Y() : 0;
    // While the player's row is less than the lava's, the window centres on the lava row instead
    // of the requested one. Secret rooms are exempt. Without a manager or player the missing row
    // counts as 0.
    if (playerRow < lavaRow && world != nullptr && !world->IsCurrentMapASecretRoom()) {
        newCenterY = lavaRow;
    }
    const int oldX = centerX_;
    const int oldY = centerY_;
    // Leaving cells are released before new ones are acquired, so their objects are back in the
    // pools when the second loop asks for some. Cells outside the grid are ignored by
    // ReleaseBlock.
    for (int x = oldX - poolXRadius; x <= oldX + poolXRadius; ++x) {
        for (int y = oldY - (poolYRadius - 1); y <= oldY + poolYRadius + 1; ++y) {
            if (!InWindow(x, y, newCenterX, newCenterY)) {
                ReleaseBlock(x, y);
            }
        }
    }
    for (int x = newCenterX - poolXRadius; x <= newCenterX + poolXRadius; ++x) {
        for (int y = newCenterY - (poolYRadius - 1); y <= newCenterY + poolYRadius + 1; ++y) {
            if (firstTime || !InWindow(x, y, oldX, oldY)) {
                AcquireBlock(x, y);
            }
        }
    }
    // The centre is stored last because both loops compare against the old one.
    // SwapSecretKeysAndDoors later walks the window around these values.
    centerX_ = newCenterX;
    centerY_ = newCenterY;
}

void QWorldManager::AcquireBlock(int x, int y) {
    World* world = World::Instance();
    BlockData* record = world != nullptr ? world->GetBlockData(x, y) : nullptr;
    if (record == nullptr) {
        return;
    }
    // Empty cells get no object, except those with a coin, whose item needs a block object as its
    // parent. Other items on a cell that is not solid are not shown.
    if (!record->Solid() && record->Item() != BlockItem::Coin) {
        return;
    }
    // An occupied cell is left as it is, which makes repeated calls harmless. To rebuild a cell
    // after its record has changed, release it first.
    if (!InGrid(x, y) || blockObjects_[Index(x, y)]) {
        return;
    }
    engine::GameObject* object = AcquireBlock(x, y, *record);
    if (object == nullptr) {
        return;
    }
    blockObjects_[Index(x, y)] = object;
    // The spawn is used up here: taking the item off the record keeps the critter from appearing
    // again when the cell leaves the window and comes back. It also means the item check below
    // finds None. The item is removed even when there is no critter manager.
    if (record->Item() == BlockItem::CritterSpawn) {
        if (QCritterManager* critters = QCritterManager::Instance.Get()) {
            critters->SpawnCritterAt(x, y);
        }
        record->RemoveItem();
    }
    AddExtrasForBlock(x, y, *record, *object);
    object->transform().SetParent(&transform(), false);
    object->transform().SetPosition(World::WorldPosition(x, y));
    if (auto* renderer = object->GetComponentInChildren<engine::MeshRenderer>()) {
        // The renderer is set both ways because objects are reused: one that was hidden for an
        // elevator or an invisible block must show again in its next cell.
        renderer->SetEnabled(record->Item() != BlockItem::Elevator && record->Type() != BlockType::Invisible);
    }
    if (record->Item() != BlockItem::None) {
        AttachItem(x, y, *record, *object);
    }
}

// Needs the cell's block object to exist already, since the item becomes its child and so follows
// it when the block shakes, ripples or moves.
void QWorldManager::AttachItem(int x, int y, const BlockData& record, engine::GameObject& blockObject) {
    const BlockItem key = record.Item() == BlockItem::SecretRoom ? GetSecretRoomItem() : record.Item();
    ObjectPool* pool = ItemPool(key);
    if (pool == nullptr) {
        return;
    }
    engine::GameObject& item = pool->Acquire();
    itemObjects_[Index(x, y)] = &item;
    if (auto* physical = item.GetComponent<QPhysicalItem>()) {
        physical->MoveTo(x, y);
    }
    if (key == BlockItem::SecretRoomDoor) {
        if (auto* door = item.GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true)) {
            const World* world = World::Instance();
            const bool inRoom = world != nullptr && world->IsCurrentMapASecretRoom();
            // The animation is chosen at each attach, as the pooled door may last have been used
            // in the other setting.
            door->state().SetAnimation(0, inRoom ? "UnlockedIdle" : "LockedIdle", true);
        }
    }
    item.transform().SetParent(&blockObject.transform(), false);
    item.transform().SetPosition(World::WorldPosition(x, y));
    if (key == BlockItem::Elevator) {
        if (auto* elevator = item.GetComponent<QElevatorAnimations>()) {
            elevator->Reset();
            elevator->StartBob();
        }
    }
}

void QWorldManager::ReleaseBlock(int x, int y) {
    if (!InGrid(x, y)) {
        return;
    }
    engine::GameObject* object = blockObjects_[Index(x, y)].Get();
    if (object == nullptr) {
        return;
    }
    // The item goes first because it is a child of the block object; otherwise it would travel
    // into the block's pool with it and show up under another cell.
    ReleaseItem(x, y);
    ReleaseBlockRaw(*object);
    blockObjects_[Index(x, y)].Reset();
}

// By the item the cell holds now: a SecretRoom cell's key or door has no pool of its own and is destroyed.
void QWorldManager::ReleaseItem(int x, int y) {
    if (!InGrid(x, y)) {
        return;
    }
    engine::GameObject* object = itemObjects_[Index(x, y)].Get();
    if (object == nullptr) {
        return;
    }
    World* world = World::Instance();
    // The pool is chosen from the record, not from the object, so call this before the record's
    // item changes. If the item is already None, or there is no world, the object is destroyed
    // instead of returned to its pool.
    const BlockItem item = world != nullptr ? world->GetBlock(x, y).Item() : BlockItem::None;
    ReleaseOrDestroy(ItemPool(item), *object);
    itemObjects_[Index(x, y)].Reset();
}

void QWorldManager::ReleaseOrDestroy(ObjectPool* pool, engine::GameObject& object) {
    if (pool != nullptr) {
        pool->Release(object);
    } else {
        // Deactivating first takes the object out of play at once, without depending on when the
        // destruction is carried out.
        object.SetActive(false);
        engine::Destroy(object);
    }
}

engine::GameObject* QWorldManager::PickupItem(int x, int y) {
    engine::GameObject* object = InspectItem(x, y);
    if (object == nullptr) {
        return nullptr;
    }
    // Once the grid forgets the item, a later ReleaseBlock on this cell cannot release it a second
    // time while the caller still holds it.
    itemObjects_[Index(x, y)].Reset();
    // Off its block, so a block released during its pickup clip does not take it to a block pool.
    object->transform().SetParent(&transform(), true);
    return object;
}

void QWorldManager::ReleaseItemRaw(engine::GameObject* itemObject, BlockItem item) {
    // The object may have been destroyed while the caller held it, so dead ones and those already
    // marked for destruction are ignored. The kind passed in selects the pool: SecretRoomKey
    // reaches the key pool, while SecretRoom has none and leads to destruction.
    if (itemObject == nullptr || !itemObject->IsAlive() || itemObject->destroyRequested()) {
        return;
    }
    ReleaseOrDestroy(ItemPool(item), *itemObject);
}

// Every cell of the grids, not only the window: landings and incoming blocks acquire cells outside it.
void QWorldManager::DestroyAllBlocks() {
    for (int x = 0; x < gridWidth_; ++x) {
        for (int y = 0; y < gridHeight_; ++y) {
            if (blockObjects_[Index(x, y)]) {
                ReleaseBlock(x, y);
            }
        }
    }
}

void QWorldManager::ClearCurrentEnvironment() {
    // Mine and item pools are left out because they do not depend on the environment. Resetting
    // the pointers matters: after this, a kind the next environment lacks has no pool, instead of
    // keeping the old look through Remake.
    for (std::unique_ptr<ObjectPool>* pool : {&blockPool_, &brittleBlockPool_, &turretPool_, &phaseBlockPool_,
                                              &topperBlockPool_, &crystalPool_, &cratePool_}) {
        if (*pool) {
            (*pool)->Clear();
            pool->reset();
        }
    }
}

engine::GameObject* QWorldManager::AcquireBlock(int x, int y, BlockData& record) {
    const BlockType type = record.Type();
    // Turrets and mines also start from the plain block pool; AddExtrasForBlock puts their part on
    // top.
    ObjectPool* pool = blockPool_.get();
    if (type == BlockType::Crate) {
        pool = cratePool_.get();
    } else if (type == BlockType::Phase) {
        pool = phaseBlockPool_.get();
    } else if (type == BlockType::BrittleBlock) {
        pool = brittleBlockPool_.get();
    }
    if (pool == nullptr) {
        // insert reports whether the kind is new to the set, so a missing pool is logged for the
        // first cell of its kind and not for each one after it.
        if (unpooledKindsLogged_.insert(std::string(ToString(type))).second) {
            engine::Log::Warning(engine::Format("No pool for {0} blocks in {1}; the cell ({2}, {3}) and others "
                                                "like it are not shown",
                                                ToString(type), ToString(EnvironmentManager::Environment), x, y));
        }
        return nullptr;
    }
    engine::GameObject& object = pool->Acquire();
    if (type == BlockType::Crate) {
        SetSprite(object, engine::Format("Zub2_W{0}_Crate{1}", EnvironmentNumber(), record.CrateImageID()));
    } else if (type == BlockType::Phase || type == BlockType::BrittleBlock) {
        // For phase and brittle blocks the hazard is part of the block object itself, so it is
        // told its cell here. Turret and mine parts are told in AddExtrasForBlock.
        if (auto* hazard = object.GetComponentInChildren<QHazardBlock>()) {
            hazard->OnAcquired(x, y, record);
        }
    } else if (record.Solid()) {
        SetSprite(object, engine::Format("Zub2_W{0}_Block{1}", EnvironmentNumber(), record.BaseImageID()));
    }
    return &object;
}

engine::GameObject* QWorldManager::TakePart(ObjectPool* pool, const char* kind, int x, int y) {
    if (pool == nullptr) {
        if (unpooledKindsLogged_.insert(kind).second) {
            engine::Log::Warning(engine::Format("No {0} parts in {1}; the cell ({2}, {3}) and others like it "
                                                "show a plain block",
                                                kind, ToString(EnvironmentManager::Environment), x, y));
        }
        return nullptr;
    }
    return &pool->Acquire();
}

// The crystal, topper and turret or mine part are separate pooled objects made children of the
// block. ReleaseBlockRaw finds them again by tag, so a new kind of part needs a branch there as
// well.
void QWorldManager::AddExtrasForBlock(int x, int y, BlockData& record, engine::GameObject& blockObject) {
    const BlockType type = record.Type();
    if (type == BlockType::BrittleBlock) {
        if (auto* brittle = blockObject.GetComponentInChildren<QBrittleBlock>()) {
            brittle->ResetState();
        }
    }
    SetMultiHitStateForBlock(record, blockObject);
    SetTopperForBlock(record, blockObject);
    engine::GameObject* part = nullptr;
    if (IsTurret(type)) {
        part = TakePart(turretPool_.get(), "turret", x, y);
    } else if (type == BlockType::Mine) {
        part = TakePart(mineBlockPool_.get(), "mine", x, y);
    }
    // Null means either that the type takes no part or that its pool is missing; in both cases the
    // block stays plain.
    if (part == nullptr) {
        return;
    }
    if (auto* hazard = part->GetComponentInChildren<QHazardBlock>()) {
        hazard->OnAcquired(x, y, record);
    }
    AttachAt(*part, blockObject, {0, 0, 0});
}

// Used both for a fresh block and after a hit. A crystal is acquired only if the block has none
// yet and more than one layer. A block with 3 layers starts as DoubleHit; at 2 layers the same
// crystal changes to SingleHit, and at 1 to None, staying attached until the block is released.
// Other layer counts leave its state unchanged.
void QWorldManager::SetMultiHitStateForBlock(const IBlock& block, engine::GameObject& blockObject) {
    auto* crystal = blockObject.GetComponentInChildren<QMultihitCrystal>();
    if (crystal == nullptr && block.SolidLayers() > 1 && crystalPool_) {
        engine::GameObject& part = crystalPool_->Acquire();
        AttachAt(part, blockObject, {0, 0, 0});
        crystal = part.GetComponentInChildren<QMultihitCrystal>();
    }
    if (crystal == nullptr) {
        return;
    }
    switch (block.SolidLayers()) {
    case 1:
        crystal->UpdateCrystalState(QMultihitCrystal::CrystalState::None);
        break;
    case 2:
        crystal->UpdateCrystalState(QMultihitCrystal::CrystalState::SingleHit);
        break;
    case 3:
        crystal->UpdateCrystalState(QMultihitCrystal::CrystalState::DoubleHit);
        break;
    default:
        break;
    }
}

void QWorldManager::SetTopperForBlock(const IBlock& block, engine::GameObject& blockObject) {
    // Brittle and phase blocks get no topper even when their record says they are a top.
    if (!block.Top() || block.Type() == BlockType::BrittleBlock || block.Type() == BlockType::Phase ||
        !topperBlockPool_) {
        return;
    }
    engine::GameObject& topper = topperBlockPool_->Acquire();
    SetSprite(topper, engine::Format("Zub2_W{0}_Topper{1}", EnvironmentNumber(), block.TopperImageID()));
    // A cell is 5 x 38.4 = 192 units, so 96 places the topper half a cell above the block's
    // origin.
    AttachAt(topper, blockObject, {0, 96, 0});
}

void QWorldManager::ReleaseBlockRaw(engine::GameObject& blockObject) {
    engine::Transform& parent = blockObject.transform();
    // Counting down keeps the remaining indexes valid when a released child leaves its parent.
    // Parts must be taken off here, or the next cell to reuse this block object would inherit
    // them.
    for (int i = parent.childCount() - 1; i >= 0; --i) {
        engine::GameObject& child = parent.GetChild(i)->gameObject();
        if (child.CompareTag("Crystal")) {
            ReleaseOrDestroy(crystalPool_.get(), child);
        } else if (child.CompareTag("Topper")) {
            ReleaseOrDestroy(topperBlockPool_.get(), child);
        } else if (child.CompareTag("Turret")) {
            ReleaseOrDestroy(turretPool_.get(), child);
        } else if (child.CompareTag("MineBlock")) {
            ReleaseOrDestroy(mineBlockPool_.get(), child);
        }
    }
    if (blockObject.GetComponent<QBrittleBlock>() != nullptr) {
        ReleaseOrDestroy(brittleBlockPool_.get(), blockObject);
    } else if (blockObject.GetComponent<QPhaseBlock>() != nullptr) {
        ReleaseOrDestroy(phaseBlockPool_.get(), blockObject);
    } else {
        ReleaseOrDestroy(blockPool_.get(), blockObject);
    }
}

void QWorldManager::BreakBlockLayer(int x, int y) {
    engine::GameObject* object = InspectBlock(x, y);
    World* world = World::Instance();
    if (object == nullptr || world == nullptr) {
        return;
    }
    // This only redraws the crystal and removes no layer itself, so the world's record must
    // already hold the new count.
    const Block snapshot = world->GetBlock(x, y);
    SetMultiHitStateForBlock(snapshot, *object);
}

void QWorldManager::BlockShake(int x, int y) {
    engine::GameObject* object = InspectBlock(x, y);
    if (object == nullptr) {
        return;
    }
    engine::tween::DOShakeRotation(object->transform(), DesignValues::BlockShakeDuration,
                                   DesignValues::BlockShakeRotateStrength, DesignValues::BlockShakeRotateVibrato,
                                   static_cast<float>(DesignValues::BlockShakeRotateRandomness), true);
    engine::tween::DOShakePosition(object->transform(), DesignValues::BlockShakeDuration,
                                   DesignValues::BlockShakePositionStrength,
                                   DesignValues::BlockShakePositionVibrato,
                                   static_cast<float>(DesignValues::BlockShakePositionRandomness), false, true);
}

// Pushes the blocks of the surrounding 5 x 5 square outwards and back, in proportion to their
// offset: at dx = 2 the shift is 2 x 38.4 = 76.8 units. The centre block stays still.
void QWorldManager::DoRippleAround(int x, int y) {
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            engine::GameObject* object = InspectBlock(x + dx, y + dy);
            if (object == nullptr) {
                continue;
            }
            // Brittle blocks answer a ripple in their own way and are not pushed.
            if (auto* brittle = object->GetComponentInChildren<QBrittleBlock>()) {
                brittle->OnRipple();
                continue;
            }
            engine::Transform& t = object->transform();
            const engine::Vector3 rest = t.localPosition();
            // The delay depends on the column distance alone. At a distance of 1 a block leaves at
            // once and starts back at 0.2 s; at 2 it leaves at 0.1 s and starts back at 0.3 s. In
            // the centre column the value is -0.1, which is why it is clamped to 0 below.
            const float outDelay = static_cast<float>(std::abs(dx) - 1) * 0.1f;
            const engine::Vector3 shift{kRippleShift * static_cast<float>(dx), kRippleShift * static_cast<float>(dy),
                                        0};
            engine::tween::DOLocalMove(t, shift, 0.2f)
                .SetRelative()
                .SetEase(engine::tween::Ease::OutQuad)
                .SetDelay(std::max(0.0f, outDelay));
            // The outward move is relative, but the return aims at the position read beforehand,
            // so it does not depend on how far the block got.
            engine::tween::DOLocalMove(t, rest, 0.2f)
                .SetEase(engine::tween::Ease::InQuad)
                .SetDelay(std::max(0.0f, outDelay + 0.2f));
        }
    }
}

void QWorldManager::MoveBlock(int fromX, int fromY, int toX, int toY, int delayOffset) {
    StartRoutine(moveBlock(fromX, fromY, toX, toY, delayOffset));
}

engine::Routine QWorldManager::moveBlock(int fromX, int fromY, int toX, int toY, int delayOffset) {
    // A delayOffset of 3 waits 0.15 s, so rows given rising offsets move one after another.
    if (delayOffset > 0) {
        co_await KXTime::WaitForSeconds(static_cast<float>(delayOffset) * kRowStep);
    }
    // Checked after the wait, because the target may be emptied, or filled, by other moves in the
    // meantime. A target that is taken or outside the grid is treated as an error, not skipped.
    if (!InGrid(toX, toY) || blockObjects_[Index(toX, toY)] || !InGrid(fromX, fromY)) {
        throw std::runtime_error(engine::Format("Can't move block to location ({0}, {1})", toX, toY));
    }
    // The grids change before the movement starts, so lookups find the block at its new cell while
    // it is still on its way.
    blockObjects_[Index(toX, toY)] = blockObjects_[Index(fromX, fromY)];
    itemObjects_[Index(toX, toY)] = itemObjects_[Index(fromX, fromY)];
    blockObjects_[Index(fromX, fromY)].Reset();
    itemObjects_[Index(fromX, fromY)].Reset();
    engine::GameObject* moved = blockObjects_[Index(toX, toY)].Get();
    // An empty source cell is allowed: there is simply nothing to move.
    if (moved == nullptr) {
        co_return;
    }
    World* world = World::Instance();
    if (auto* hazard = moved->GetComponentInChildren<QHazardBlock>(); hazard != nullptr && world != nullptr) {
        if (BlockData* record = world->GetBlockData(toX, toY)) {
            // The hazard is handed the target cell's record, so the world's data must have moved
            // there by the time the delay ends.
            hazard->OnMove(toX, toY, *record);
        }
    }
    // Moving the block object is enough, as its parts and item are children and travel with it.
    engine::tween::DOMove(moved->transform(), World::WorldPosition(toX, toY), 0.15f)
        .SetEase(engine::tween::Ease::InQuad);
}

// Whether a SecretRoom cell shows a key or a door is decided when its item is attached, so these
// cells are rebuilt once the answer changes. Cells acquired later pick the right one by
// themselves.
void QWorldManager::SwapSecretKeysAndDoors() {
    World* world = World::Instance();
    if (world == nullptr) {
        return;
    }
    for (int x = centerX_ - poolXRadius; x <= centerX_ + poolXRadius; ++x) {
        for (int y = centerY_ - (poolYRadius - 1); y <= centerY_ + poolYRadius + 1; ++y) {
            if (world->GetBlock(x, y).Item() == BlockItem::SecretRoom) {
                ReleaseBlock(x, y);
                AcquireBlock(x, y);
            }
        }
    }
}

void QWorldManager::DestroyOnScreen(const std::vector<QHazardBlock*>& hazards) {
    const engine::Camera* camera = engine::Camera::main();
    World* world = World::Instance();
    if (camera == nullptr || world == nullptr) {
        return;
    }
    for (QHazardBlock* hazard : hazards) {
        const engine::Vector3 viewport = camera->WorldToViewportPoint(hazard->transform().position());
        // Viewport coordinates run from 0 to 1 across the screen, so a hazard whose origin lies
        // outside that range is kept.
        if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f) {
            continue;
        }
        // The cell is copied before the release, which can send the hazard back to its pool. The
        // type then has to change before AcquireBlock, which would otherwise build the same hazard
        // again; the cell ends up as a plain block.
        const int x = hazard->X();
        const int y = hazard->Y();
        ReleaseBlock(x, y);
        if (BlockData* record = world->GetBlockData(x, y)) {
            record->SetType(BlockType::Block);
        }
        AcquireBlock(x, y);
    }
}

void QWorldManager::DestroyOnScreenMines() {
    const auto mines = engine::GameObject::FindObjectsOfType<QMineBlock>();
    // Building the vector from the iterators converts each pointer to the shared base type, so
    // mines and turrets can use the same routine.
    DestroyOnScreen(std::vector<QHazardBlock*>(mines.begin(), mines.end()));
}

void QWorldManager::DestroyOnScreenTurrets() {
    const auto turrets = engine::GameObject::FindObjectsOfType<QTurretBlock>();
    DestroyOnScreen(std::vector<QHazardBlock*>(turrets.begin(), turrets.end()));
}

} // namespace game
