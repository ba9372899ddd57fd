#pragma once

#include <memory>

namespace game {

class Patch;

// Generation flags of one cell, shared by the live record and every snapshot taken of it.
struct BlockMetaData {
    bool Entrance = false;
    bool Exit = false;
    bool Fluff = false;
    bool Bonus = false;
    bool ZigZag = false;
    bool Junction = false;
    std::shared_ptr<game::Patch> Patch;
    bool PatchPath = false;
    bool DeadEnd = false;
    bool MineIncoming = false;
    bool TreasureItem = false;
    bool TreasureOutOfOrder = false;
    bool TreasureCrate = false;
};

} // namespace game
