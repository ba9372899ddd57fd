/*
 * Runs the two timers a mine's cell can have, the countdown and the switch-off, and tells the part
 * on screen when either ends. TriggerMine starts the countdown and sends the blocks at once;
 * Update later moves the cell from countingDown to exploded. DisableMineBlock puts a cell in
 * disabled, which holds its countdown until that entry runs out.
 */
#include "game/runtime/QMineBlockManager.h"

#include "engine/core/GameObject.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/runtime/QIncomingBlockManager.h"
#include "game/runtime/QMineBlock.h"
#include "game/runtime/QWorldManager.h"
#include "game/world/BlockData.h"
#include "game/world/World.h"

#include <vector>

namespace game {

namespace {

QMineBlock* ShownMineAt(int x, int y) {
    const QWorldManager* view = QWorldManager::Instance.Get();
    engine::GameObject* object = view != nullptr ? view->InspectBlock(x, y) : nullptr;
    return object != nullptr ? object->GetComponentInChildren<QMineBlock>() : nullptr;
}

// Update erases entries while it walks the cells, which would invalidate a live map iterator, so
// it walks this copy of the keys.
template <class Map> std::vector<QMineBlockManager::Cell> KeysOf(const Map& map) {
    std::vector<QMineBlockManager::Cell> keys;
    keys.reserve(map.size());
    for (const auto& [cell, value] : map) {
        keys.push_back(cell);
    }
    return keys;
}

} // namespace

void QMineBlockManager::Awake() {
    Instance = this;
}

void QMineBlockManager::OnDestroy() {
    // A manager that has since taken over Instance must not be cleared by the old one.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

bool QMineBlockManager::TriggerMine(int x, int y, QMineBlock& mineBlock) {
    const Cell cell{x, y};
    if (countingDown.contains(cell) || exploded.contains(cell) || disabled.contains(cell)) {
        return false;
    }
    countingDown[cell] = DesignValues::Mine::TelegraphTime;
    QIncomingBlockManager* incoming = QIncomingBlockManager::Instance.Get();
    World* world = World::Instance();
    if (incoming == nullptr || world == nullptr) {
        return true;
    }
    // A mine at (4, 10) targets columns 3 to 5 and rows 10 to 12. A cell that SetBlockInMotion
    // refuses gets no block, and the others are still sent.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int i = 0; i <= 2; ++i) {
            BlockData record;
            record.SetBreakable(true);
            record.SetSolidLayers(1);
            record.SetType(BlockType::Block);
            record.EditMeta().MineIncoming = true;
            // Only the highest row can be a top, and only where no block already sits above it.
            record.SetTop(i == 2 && !world->HasBlock(x + dx, y + 3));
            incoming->SetBlockInMotion({x + dx, y + i}, std::move(record), true, dx, &mineBlock);
        }
    }
    return true;
}

float QMineBlockManager::GetTimeRemaining(int x, int y) const {
    const Cell cell{x, y};
    if (exploded.contains(cell)) {
        return 0.0f;
    }
    if (const auto found = countingDown.find(cell); found != countingDown.end()) {
        return found->second;
    }
    // An untouched mine must report exactly the full time, as QMineBlock::OnAcquired shows ticking
    // for anything less.
    return DesignValues::Mine::TelegraphTime;
}

void QMineBlockManager::DisableMineBlock(const QMineBlock& mineBlock) {
    // try_emplace keeps a running switch-off as it is, so repeated touches do not extend it.
    disabled.try_emplace({mineBlock.X(), mineBlock.Y()}, DesignValues::Zapkin::DisableTime);
}

bool QMineBlockManager::IsMineBlockDisabled(const QMineBlock& mineBlock) const {
    return IsCellDisabled(mineBlock.X(), mineBlock.Y());
}

void QMineBlockManager::Update() {
    const float dt = KXTime::deltaTime();
    for (const Cell& cell : KeysOf(countingDown)) {
        if (disabled.contains(cell)) {
            continue;
        }
        const float left = countingDown[cell] - dt;
        if (left <= 0.0f) {
            doMineExplositonAt(cell);
        } else {
            countingDown[cell] = left;
        }
    }
    for (const Cell& cell : KeysOf(disabled)) {
        const float left = disabled[cell] - dt;
        if (left < 0.0f) {
            if (QMineBlock* mine = ShownMineAt(cell.first, cell.second)) {
                mine->RemoveZapkinDisabledEffect();
            }
            // The entry goes even when no part is shown, or the countdown would stay held.
            disabled.erase(cell);
        } else {
            disabled[cell] = left;
        }
    }
}

// Only a look: the damage comes from the blocks sent at the trigger.
void QMineBlockManager::doMineExplositonAt(const Cell& cell) {
    exploded.insert(cell);
    // The cell is read again after this erase, so it must not refer to the map's own key; Update
    // passes a copy.
    countingDown.erase(cell);
    if (QMineBlock* mine = ShownMineAt(cell.first, cell.second)) {
        mine->PlayExplode();
    }
}

} // namespace game
