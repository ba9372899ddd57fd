#include "game/world/World.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/feedback/QBackgroundForegroundManager.h"
#include "game/feedback/QScreenFade.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/QGameManager.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/runtime/QElevatorAnimations.h"
#include "game/runtime/QHighScoreMarker.h"
#include "game/runtime/QIncomingBlockManager.h"
#include "game/creatures/QCritterManager.h"
#include "game/creatures/QEnemyManager.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/SeededRandom.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/player/QPlayer.h"
#include "game/progression/CritterPerkManager.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QHazardBlock.h"
#include "game/runtime/QPhysicalItem.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/TutorialWorld.h"
#include "game/world/WorldGeneration.h"

namespace game {

std::string World::PlayerTemplatePath(PlayableCharacter character) {
    return engine::Format("PCs/{0}", ToString(character));
}

GenerationContext World::ContextFromProfile() {
    GenerationContext context;
    context.World = PlayerManager::World;
    context.RunHeight = PlayerManager::TotalHeight();
    context.Environment = EnvironmentManager::Environment;
    for (int t = 0; t < TreasureCount; ++t) {
        if (PlayerManager::HasTreasure(static_cast<Treasure>(t))) {
            context.Give(static_cast<Treasure>(t));
        }
    }
    context.ZudododedEquipped = PlayerManager::IsCritterEquipped(Critter::Zudododed);
    context.TutorialFinished = PlayerManager::Instance().HasFinishedTutorial;
    context.Debug = QDebugManager::Current();
    context.CanSpawnWildCritter = [](SeededRandom&) { return QCritterManager::CanSpawnWildCritter(); };
    context.Random = &Zub2RandomUtilities::SharedRandom();
    return context;
}

World::World(QWorldManager* worldManager) : World(worldManager, ContextFromProfile()) {}

World::World(QWorldManager* manager, const GenerationContext& context, SeededRandom* tutorialRandom)
    : worldManager(manager) {
    instance_ = this;
    if (context.TutorialFinished) {
        WorldGeneration generation(context);
        generation.GenerateWorld(homeMap, secretRoomMaps);
    } else {
        // An asked-for seed makes the first run repeatable too; without one it differs from launch to launch.
        const int seed = context.Debug.WorldGenSeed;
        SeededRandom own = seed != 0 ? TutorialWorld::OwnRandomFor(seed) : SeededRandom();
        TutorialWorld tutorial(context, tutorialRandom != nullptr ? *tutorialRandom : own);
        tutorial.Generate(homeMap);
    }
    Finish();
}

World::World(QWorldManager* manager, Map home, std::vector<Map> rooms)
    : homeMap(std::move(home)), secretRoomMaps(std::move(rooms)), worldManager(manager) {
    instance_ = this;
    Finish();
}

World::~World() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void World::Finish() {
    homeMapPlayerX = homeMap.PlayerSpawnX;
    homeMapPlayerY = homeMap.PlayerSpawnY;
    if (worldManager != nullptr) {
        worldManager->BuildBlocks(homeMapPlayerX, homeMapPlayerY, true);
    }
    if (MakePlayer) {
        MakePlayer(*this, homeMapPlayerX, homeMapPlayerY, PlayerManager::ActiveCharacter());
    }
}

Map& World::CurrentMap() {
    if (currentMapIndex == HomeMapIndex) {
        return homeMap;
    }
    if (currentMapIndex < 0 || currentMapIndex >= static_cast<int>(secretRoomMaps.size())) {
        engine::Log::Warning("how is current map index out of bounds: " + std::to_string(currentMapIndex));
        return homeMap;
    }
    return secretRoomMaps[static_cast<std::size_t>(currentMapIndex)];
}

int World::CurrentMapWidth() {
    return CurrentMap().Grid.Width();
}

std::vector<Block> World::Blocks() {
    BlockGrid& grid = CurrentMap().Grid;
    std::vector<Block> blocks;
    blocks.reserve(static_cast<std::size_t>(grid.Width()) * static_cast<std::size_t>(grid.Height()));
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            blocks.emplace_back(x, y, grid.At(x, y));
        }
    }
    return blocks;
}

std::vector<std::shared_ptr<ModuleArea>> World::ModuleAreas() {
    return CurrentMap().ModuleAreas.All();
}

engine::Vector3 World::WorldPosition(int x, int y) {
    return {Block::Size * static_cast<float>(x), Block::Size * static_cast<float>(y), 0.0f};
}

int World::WorldPosition(int coord) {
    return static_cast<int>(Block::Size) * coord;
}

GridPoint World::BlockPosition(const engine::Vector3& point) {
    return {static_cast<int>(point.x / Block::Size), static_cast<int>(point.y / Block::Size)};
}

Block World::GetBlock(int x, int y) {
    if (BlockData* record = CurrentMap().Grid.Find(x, y)) {
        return Block(x, y, *record);
    }
    BlockData openAir;
    return Block(x, y, openAir);
}

BlockData* World::GetBlockData(int x, int y) {
    return CurrentMap().Grid.Find(x, y);
}

void World::SetBlock(int x, int y, BlockData data) {
    BlockGrid& grid = CurrentMap().Grid;
    BlockData* cell = grid.Find(x, y);
    if (cell == nullptr || cell->Solid()) {
        return;
    }
    if (BlockData* below = grid.Find(x, y - 1); below != nullptr && below->Solid() && below->Top()) {
        below->SetTop(false);
    }
    *cell = std::move(data);
}

bool World::HasBlock(int x, int y) {
    const BlockData* cell = GetBlockData(x, y);
    return cell != nullptr && (cell->Solid() || BlockData::IsOnOffHazardBlock(*cell));
}

void World::BreakBlockLayer(int x, int y) {
    BlockData* cell = GetBlockData(x, y);
    if (cell == nullptr || !cell->Solid()) {
        return;
    }
    if (CritterPerkManager::Instance().CrystalSmashPerkActive()) {
        cell->SetSolidLayers(0);
    } else {
        cell->SetSolidLayers(cell->SolidLayers() - 1);
    }
    if (cell->SolidLayers() >= 1 && worldManager != nullptr) {
        worldManager->BlockShake(x, y);
    }
    if (worldManager != nullptr) {
        worldManager->BreakBlockLayer(x, y);
    }
    if (!cell->Solid()) {
        DestroyBlock(x, y);
    }
}

std::vector<World::ColumnMove> World::DestroyBlock(int x, int y) {
    BlockGrid& grid = CurrentMap().Grid;
    BlockData* destroyed = grid.Find(x, y);
    if (destroyed == nullptr) {
        return {};
    }
    PlayerManager::OnBlockBreak.Raise();
    if (destroyed->Type() == BlockType::FourWayTurret || destroyed->Type() == BlockType::SpinnerTurret) {
        PlayerManager::OnTurretBreak.Raise();
    }
    if (worldManager != nullptr) {
        worldManager->ReleaseBlock(x, y);
    }
    const std::shared_ptr<Patch> marker = destroyed->Meta().Patch;

    std::vector<ColumnMove> moves;
    int emptied = y; // the cell the last moved record left, which gets a fresh record
    int top = y;     // the old top of the stack, where creatures lose their footing
    for (int k = 0; y + k + 1 < grid.Height(); ++k) {
        const int from = y + k + 1;
        const int to = y + k;
        QHazardBlock* hazard = nullptr;
        if (worldManager != nullptr) {
            // Every item object that comes down is told its new cell.
            if (engine::GameObject* item = worldManager->InspectItem(x, from)) {
                if (auto* physical = item->GetComponent<QPhysicalItem>()) {
                    physical->MoveTo(x, to);
                }
            }
            if (const engine::GameObject* object = worldManager->InspectBlock(x, from)) {
                hazard = object->GetComponentInChildren<QHazardBlock>();
            }
            worldManager->MoveBlock(x, from, x, to, k);
        }
        grid.At(x, to) = std::move(grid.At(x, from));
        // The record moved now, its object only after its delay: the hazard must write the record it shows.
        if (hazard != nullptr && hazard->currentData() != nullptr) {
            hazard->FollowRecord(grid.At(x, to));
        }
        moves.push_back({from, to, k});
        emptied = from;
        top = to;
        if (!grid.At(x, to).Solid()) {
            break;
        }
    }
    // A block on the top row has nothing above it to fall in: its cell simply becomes empty.
    grid.At(x, emptied) = BlockData();
    grid.At(x, y).EditMeta().Patch = marker;

    if (QEnemyManager* enemies = QEnemyManager::Instance.Get()) {
        enemies->HandleEnemyFallAt(x, top);
    }
    if (QCritterManager* critters = QCritterManager::Instance.Get()) {
        critters->HandleCritterFallAt(x, top);
    }
    return moves;
}

void World::PlayPickup(int x, int y, BlockItem pool, const char* pickup, const char* idle) {
    if (worldManager == nullptr) {
        return;
    }
    engine::GameObject* object = worldManager->PickupItem(x, y);
    if (object == nullptr) {
        return;
    }
    auto* skeleton = object->GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
    if (skeleton == nullptr || !skeleton->HasData()) {
        worldManager->ReleaseItemRaw(object, pool);
        return;
    }
    const engine::Ref<QWorldManager> view(worldManager);
    const engine::Ref<engine::GameObject> item(object);
    engine::skeleton::TrackEntry entry = skeleton->state().SetAnimation(0, pickup, false);
    if (entry) {
        entry.OnComplete().AddCallback(object, [view, item, pool](engine::skeleton::TrackEntry) {
            if (view && item) {
                view->ReleaseItemRaw(item.Get(), pool);
            }
        });
    } else {
        worldManager->ReleaseItemRaw(object, pool);
    }
    skeleton->state().AddAnimation(0, idle, true, 0.0f);
}

void World::CollectCoin(int x, int y) {
    BlockData* cell = GetBlockData(x, y);
    if (cell == nullptr || cell->Item() != BlockItem::Coin) {
        return;
    }
    cell->RemoveItem();
    PlayPickup(x, y, BlockItem::Coin, "NutPickup", "NutIdle");
}

void World::CollectKey(int x, int y) {
    BlockData* cell = GetBlockData(x, y);
    if (cell == nullptr || cell->Item() != BlockItem::SecretRoom) {
        return;
    }
    cell->RemoveItem();
    PlayPickup(x, y, BlockItem::SecretRoomKey, "KeyPickup", "KeyIdle");
}

void World::MovePlayer(int x, int y) {
    checkPlayerInteractWithHazard(nullptr);
    if (QPlayer* player = QPlayer::Instance.Get()) {
        player->CurrentBlock = GetBlock(x, y);
    }
    if (worldManager != nullptr) {
        worldManager->BuildBlocks(x, y, false);
    }
    checkPlayerInteractWithHazard(GetBlockData(x, y));
    if (currentMapIndex >= 0) {
        return;
    }
    homeMapPlayerX = x;
    homeMapPlayerY = y;
    PlayerManager::SetHeight(static_cast<std::uint32_t>(std::max(0, y)));
}

void World::checkPlayerInteractWithHazard(BlockData* record) {
    const QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr || worldManager == nullptr) {
        return;
    }
    const Block& arrival = player->CurrentBlock;
    const BlockType type = arrival.Type();
    if (type != BlockType::BrittleBlock && type != BlockType::Phase && type != BlockType::Mine) {
        return;
    }
    const engine::GameObject* object = worldManager->InspectBlock(arrival.X(), arrival.Y());
    if (object == nullptr) {
        return;
    }
    QHazardBlock* hazard = object->GetComponentInChildren<QHazardBlock>();
    if (hazard == nullptr) {
        return;
    }
    if (record != nullptr) {
        hazard->OnPlayerLand(*record);
    } else {
        hazard->OnPlayerLeave();
    }
}

engine::Routine World::EnterMap(int mapIndex) {
    QPlayer* player = QPlayer::Instance.Get();
    const bool entering = currentMapIndex == HomeMapIndex;
    if (entering && (mapIndex < 0 || mapIndex >= static_cast<int>(secretRoomMaps.size()))) {
        engine::Log::Error(engine::Format("There is no secret room {0} to enter; the player stays", mapIndex));
        co_return;
    }
    constexpr float fadeTime = 0.5f;
    if (player != nullptr) {
        player->TransitioningToSecret = true;
    }
    if (entering) {
        if (player != nullptr) {
            player->AddInvincible(this);
        }
        if (QEnemyManager* enemies = QEnemyManager::Instance.Get()) {
            enemies->Pause();
        }
        if (QGameManager* manager = QGameManager::Instance.Get()) {
            manager->SetDoCreep(false);
        }
    }
    if (QGameManager* manager = QGameManager::Instance.Get()) {
        manager->TurnOffRadius();
    }
    if (entering && worldManager != nullptr) {
        if (engine::GameObject* door = worldManager->PickupItem(homeMapPlayerX, homeMapPlayerY)) {
            PlayThenRelease(*door, BlockItem::SecretRoomDoor, "UnlockedDissapear");
            co_await KXTime::WaitForSeconds(0.25f);
        }
    }
    QScreenFade::StartFadeToBlack(fadeTime, false, {}, 1.0f);
    QZubAudioManager* audio = QZubAudioManager::Instance.Get();
    if (entering) {
        if (QHighScoreMarker* marker = QHighScoreMarker::Instance.Get()) {
            marker->TurnOffVisuals();
        }
        QEnemyManager::PauseProjectiles(true);
        if (audio != nullptr) {
            audio->PauseMainMusicAndAmbience(0.4f, true);
        }
    } else if (audio != nullptr) {
        audio->StopSecretMusic(0.4f);
    }
    co_await KXTime::WaitForSeconds(0.5f);
    while (QIncomingBlockManager::NumberOfHelperTilesIncoming() > 0) {
        co_await engine::NextFrame();
    }
    SetLavaActive(false);
    // The home map is still current here, so every object goes back by the home map's items.
    if (worldManager != nullptr) {
        worldManager->DestroyAllBlocks();
        worldManager->ClearCurrentEnvironment();
    }
    if (entering) {
        EnvironmentManager::SetToSecretEnvironment();
    } else {
        EnvironmentManager::ResetFromSecretEnvironmnet();
    }
    co_await engine::NextFrame();
    if (worldManager != nullptr) {
        worldManager->LoadPoolsForEnvironment();
    }
    if (QBackgroundForegroundManager* scenery = QBackgroundForegroundManager::Instance.Get()) {
        scenery->SetBgFgAndVignetteForEnv(!entering);
    }
    // Both ways the map changes only now, once nothing is in flight and the view is empty.
    currentMapIndex = entering ? mapIndex : HomeMapIndex;
    const int x = entering ? CurrentMap().PlayerSpawnX : homeMapPlayerX;
    const int y = entering ? CurrentMap().PlayerSpawnY : homeMapPlayerY;
    audio = QZubAudioManager::Instance.Get();
    if (entering) {
        if (audio != nullptr) {
            audio->StartSecretRoomMusic();
            audio->PlaySecretRoomReachedSFX();
        }
        if (QGameManager* manager = QGameManager::Instance.Get()) {
            manager->ResetLava();
        }
    } else {
        if (audio != nullptr) {
            audio->PauseMainMusicAndAmbience(0.15f, false);
        }
        if (BlockData* used = GetBlockData(x, y)) {
            used->RemoveItem();
        }
    }
    if (worldManager != nullptr) {
        worldManager->BuildBlocks(x, y, true);
    }
    player = QPlayer::Instance.Get();
    if (player != nullptr) {
        player->Initialize(x, y);
    } else {
        MovePlayer(x, y);
    }
    if (!entering) {
        if (player != nullptr) {
            player->MakePlayerInvulnerableTimed(2.0f);
        }
        QEnemyManager::UnPauseProjectiles(true);
        if (QEnemyManager* enemies = QEnemyManager::Instance.Get()) {
            enemies->Resume();
        }
    }
    if (QCameraCreepAndFollow* camera = QCameraCreepAndFollow::Instance.Get()) {
        camera->SetTargetRow(y);
        camera->RecenterCamera();
    }
    QHighScoreMarker::SetVisualStateBasedOnHeight(false);
    if (!entering) {
        co_await engine::NextFrame();
        SetLavaActive(true);
        if (QGameManager* manager = QGameManager::Instance.Get()) {
            manager->UpdateLavaPosition();
        }
        if (QPlayer* still = QPlayer::Instance.Get()) {
            still->RemoveInvincible(this);
        }
    }
    QScreenFade::StartFadeToClear(
        fadeTime, false,
        [entering] {
            QGameManager* manager = QGameManager::Instance.Get();
            if (entering) {
                PlayerManager::OnSecretRoomEntered.Raise();
            } else if (manager != nullptr) {
                manager->SetDoCreep(true);
            }
            if (manager != nullptr) {
                manager->TurnOnRadius();
            }
        },
        1.0f);
    if (QPlayer* still = QPlayer::Instance.Get()) {
        still->TransitioningToSecret = false;
    }
}

void World::SetLavaActive(bool active) {
    if (QGameManager* manager = QGameManager::Instance.Get()) {
        if (engine::GameObject* lava = manager->LavaObject.Get()) {
            lava->SetActive(active);
        }
    }
}

// Plays a clip once on the object's skeleton and gives the object back to its pool when the clip ends; at
// once when there is no such clip to wait for.
void World::PlayThenRelease(engine::GameObject& object, BlockItem pool, const char* clip) {
    auto* skeleton = object.GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
    engine::skeleton::TrackEntry entry;
    if (skeleton != nullptr && skeleton->HasData()) {
        entry = skeleton->state().SetAnimation(0, clip, false);
    }
    if (!entry) {
        worldManager->ReleaseItemRaw(&object, pool);
        return;
    }
    const engine::Ref<QWorldManager> view(worldManager);
    const engine::Ref<engine::GameObject> item(object);
    entry.OnComplete().AddCallback(&object, [view, item, pool](engine::skeleton::TrackEntry) {
        if (view && item) {
            view->ReleaseItemRaw(item.Get(), pool);
        }
    });
}

namespace {

// The elevator's landing in its column: a paid one searches down from the top of its range, the others up
// from the bottom. The move height is in rows above the elevator's cell.
struct Landing {
    bool found = false;
    int row = 0;
    int moveHeight = 0;
};

Landing FindLanding(World& world, int x, int y, const RangedValue& range, bool paid) {
    const int low = static_cast<int>(range.min());
    const int high = static_cast<int>(range.max());
    if (paid) {
        for (int h = high; h > low; --h) {
            if (!world.GetBlock(x, y + h).Solid() && world.GetBlock(x, y + h - 1).Solid()) {
                return {true, y + h - 1, h - 1};
            }
        }
        return {};
    }
    for (int h = low; h < high; ++h) {
        if (world.GetBlock(x, y + h).Solid() && !world.GetBlock(x, y + h + 1).Solid()) {
            return {true, y + h, h};
        }
    }
    return {};
}

} // namespace

engine::Routine World::MovePlayerInElevator() {
    QPlayer* player = QPlayer::Instance.Get();
    BlockData* record = player != nullptr ? GetBlockData(player->X(), player->Y()) : nullptr;
    if (record == nullptr) {
        co_return;
    }
    const int ex = player->X();
    const int ey = player->Y();
    player->InElevator = true;
    player->AddInvincible(this);
    PlayerManager::OnElevatorTaken.Raise();
    if (QGameManager* manager = QGameManager::Instance.Get()) {
        manager->TurnOffRadius();
    }
    if (QCritterManager* critters = QCritterManager::Instance.Get()) {
        critters->HideCrittersWithFlash();
    }
    const engine::Ref<engine::GameObject> elevator(worldManager != nullptr ? worldManager->PickupItem(ex, ey)
                                                                           : nullptr);
    const engine::Ref<QElevatorAnimations> animations(
        elevator ? elevator->GetComponent<QElevatorAnimations>() : nullptr);
    record->RemoveItem();
    const bool paid = record->Meta().TreasureItem;
    const bool inRoom = IsCurrentMapASecretRoom();
    const RangedValue& range = inRoom ? DesignValues::ElevatorMoveHeightSecretRoom
                               : paid ? DesignValues::ElevatorPassMoveHeight
                                      : DesignValues::ElevatorMoveHeight;
    const Landing landing = FindLanding(*this, ex, ey, range, paid);
    if (!landing.found) {
        engine::Log::Warning(
            engine::Format("Elevator at {0}, {1} illegal but not substituted at WorldgenTime!", ex, ey));
        player->InElevator = false;
        player->RemoveInvincible(this);
        record->SetTop(true);
        if (worldManager != nullptr) {
            worldManager->ReleaseBlock(ex, ey);
            worldManager->AcquireBlock(ex, ey);
        }
        QCritterManager::MoveAndShowCrittersWithFlash();
        if (QGameManager* manager = QGameManager::Instance.Get()) {
            manager->TurnOnRadius();
        }
        if (elevator) {
            const int rows = static_cast<int>(paid ? range.min() : range.max());
            const engine::Ref<engine::GameObject> alone = elevator;
            engine::tween::DOMoveY(elevator->transform(), Block::Size * static_cast<float>(ey + rows),
                                   DesignValues::ElevatorMoveDuration * static_cast<float>(rows))
                .SetEase(engine::tween::Ease::InOutQuad)
                .OnComplete([alone] { engine::Destroy(alone); });
        }
        co_return;
    }
    BlockData* landed = GetBlockData(ex, landing.row);
    if (landed != nullptr && BlockData::IsOnOffHazardBlock(*landed)) {
        landed->SetType(BlockType::Block);
        landed->SetTop(true);
        // A hazard object still on the cell would keep acting on a plain block: it is made again.
        if (worldManager != nullptr && worldManager->InspectBlock(ex, landing.row) != nullptr) {
            worldManager->ReleaseBlock(ex, landing.row);
            worldManager->AcquireBlock(ex, landing.row);
        }
    }
    if (animations) {
        animations->StartElevator();
    }
    const float rideTime = DesignValues::ElevatorMoveDuration * static_cast<float>(landing.moveHeight);
    const float landingY = Block::Size * static_cast<float>(landing.row);
    if (elevator) {
        engine::tween::DOMoveY(elevator->transform(), landingY, rideTime).SetEase(engine::tween::Ease::InOutQuad);
    }
    const engine::Ref<QPlayer> rider(player);
    const engine::tween::TweenHandle ride =
        engine::tween::DOMoveY(player->transform(), landingY, rideTime).SetEase(engine::tween::Ease::InOutQuad);
    for (int i = player->Y() + 1; i <= landing.row && rider; ++i) {
        co_await KXTime::WaitForSeconds(DesignValues::ElevatorMoveDuration);
        if (!rider) {
            co_return;
        }
        const int row = static_cast<int>(rider->transform().position().y / Block::Size);
        FollowRider(*rider, ex, row);
    }
    if (!rider) {
        co_return;
    }
    FollowRider(*rider, ex, landing.row);
    if (QEnemyManager* enemies = QEnemyManager::Instance.Get()) {
        if (QGroundEnemy* enemy = enemies->GetGroundEnemyAt(ex, landing.row)) {
            enemies->KillEnemy(*enemy, engine::Vector3{}, DeathType::Player,
                               enemy->Facing == MoveDirection::Left ? DeathFromDirection::Left
                                                                    : DeathFromDirection::Right);
        }
    }
    co_await ride;
    if (!rider) {
        co_return;
    }
    rider->CompletePlayerMovementToBlock(GetBlock(ex, rider->Y()), true);
    if (animations) {
        animations->StopElevator();
    }
    co_await KXTime::WaitForSeconds(0.5f);
    if (elevator) {
        const engine::Ref<QWorldManager> view(worldManager);
        const engine::Ref<engine::GameObject> done = elevator;
        engine::tween::DOMoveY(elevator->transform(), Block::Size * static_cast<float>(landing.row + 10),
                               DesignValues::ElevatorMoveDuration * 10.0f)
            .SetEase(engine::tween::Ease::InBack)
            .SetDelay(0.5f)
            .OnComplete([view, done] {
                if (view && done) {
                    view->ReleaseItemRaw(done.Get(), BlockItem::Elevator);
                }
            });
    }
    QCritterManager::MoveAndShowCrittersWithFlash();
    if (QGameManager* manager = QGameManager::Instance.Get()) {
        manager->TurnOnRadius();
    }
    if (!rider) {
        co_return;
    }
    rider->InElevator = false;
    rider->RemoveInvincible(this);
    if (!IsCurrentMapASecretRoom()) {
        rider->MakePlayerInvulnerableTimed(2.0f);
    }
}

// The model follows the rider row by row; rows passed in a secret room are not recorded, as steps there are
// not.
void World::FollowRider(QPlayer& rider, int x, int row) {
    rider.CurrentBlock = GetBlock(x, row);
    if (!IsCurrentMapASecretRoom()) {
        PlayerManager::SetHeight(static_cast<std::uint32_t>(std::max(0, row)));
    }
    if (worldManager != nullptr) {
        worldManager->BuildBlocks(x, row, false);
    }
}

void World::FindGroundEnemySpawn(int& x, int& y) {
    const QPlayer* player = QPlayer::Instance.Get();
    const int playerX = player != nullptr ? player->X() : homeMapPlayerX;
    const int playerY = player != nullptr ? player->Y() : homeMapPlayerY;
    FindGroundEnemySpawn(playerX, playerY, x, y);
}

void World::FindGroundEnemySpawn(int playerX, int playerY, int& x, int& y) {
    const int offset = QDebugManager::Current().EnemiesEverytime ? 4 : 9;
    const int x0 = std::max(0, playerX - 5);
    const int y0 = playerY + offset;
    const BlockGrid& grid = CurrentMap().Grid;
    for (int i = 0; i <= 20 - offset; ++i) {
        const int row = y0 + i;
        if (row >= grid.Height()) {
            continue;
        }
        for (int j = 0; j <= 9; ++j) {
            const int column = x0 + j;
            if (column >= grid.Width()) {
                break;
            }
            if (grid.IsSolid(column, row) && !grid.IsSolid(column, row + 1)) {
                x = column;
                y = row;
                return;
            }
        }
    }
    x = -1;
    y = -1;
}

} // namespace game
