#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>
#include <set>
#include <utility>

namespace game {

class QMineBlock;

// The state of every mine by cell, so that a mine keeps counting down or stays gone off while its cell is
// off screen and its pooled part serves another cell.
class QMineBlockManager : public engine::Component {
public:
    using Cell = std::pair<int, int>;

    static inline engine::Ref<QMineBlockManager> Instance;

    // Arms the mine and sends hazard blocks at the 3 x 3 cells around the player's body; false when the cell
    // is counting down, has gone off or is switched off.
    bool TriggerMine(int x, int y, QMineBlock& mineBlock);
    // 0 once gone off, the time left while counting down, else the full countdown.
    float GetTimeRemaining(int x, int y) const;
    void DisableMineBlock(const QMineBlock& mineBlock);
    bool IsMineBlockDisabled(const QMineBlock& mineBlock) const;
    bool IsCellDisabled(int x, int y) const { return disabled.contains({x, y}); }
    bool HasGoneOff(int x, int y) const { return exploded.contains({x, y}); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void doMineExplositonAt(const Cell& cell);

    std::set<Cell> exploded;
    std::map<Cell, float> countingDown;
    std::map<Cell, float> disabled;
};

} // namespace game
