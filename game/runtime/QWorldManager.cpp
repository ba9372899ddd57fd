#include "game/runtime/QWorldManager.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"
#include "game/world/World.h"

namespace game {

int QWorldManager::SeedSharedRandom() {
    int seed = QDebugManager::Current().WorldGenSeed;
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

void QWorldManager::Awake() {
    Instance = this;
}

// The world of the scene goes with its view.
void QWorldManager::OnDestroy() {
    if (Instance.Get() == this) {
        Instance.Reset();
        World::ClearInstance();
    }
}

// The pooled block and item objects come with the world view itself; until then the window only moves.
void QWorldManager::BuildBlocks(int newCenterX, int newCenterY, bool) {
    centerX_ = newCenterX;
    centerY_ = newCenterY;
}

void QWorldManager::AcquireBlock(int, int) {}

void QWorldManager::ReleaseBlock(int, int) {}

void QWorldManager::MoveBlock(int, int, int, int, int) {}

void QWorldManager::BreakBlockLayer(int, int) {}

void QWorldManager::BlockShake(int, int) {}

engine::GameObject* QWorldManager::InspectBlock(int, int) const {
    return nullptr;
}

engine::GameObject* QWorldManager::InspectItem(int, int) const {
    return nullptr;
}

engine::GameObject* QWorldManager::PickupItem(int, int) {
    return nullptr;
}

void QWorldManager::ReleaseItemRaw(engine::GameObject*, BlockItem) {}

void QWorldManager::DestroyAllBlocks() {}

void QWorldManager::ClearCurrentEnvironment() {}

void QWorldManager::LoadPoolsForEnvironment() {}

} // namespace game
