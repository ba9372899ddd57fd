#include "game/world/ModuleGenerator.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/framework/DesignValues.h"
#include "game/framework/SeededRandom.h"
#include "game/world/Patch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace game {

namespace {
// Rows per column of a sloped path, in single precision; a span of two columns has no inner cells to divide
// among, so it is infinitely steep (or undefined when the path does not climb either).
float PathSlope(int rise, int run) {
    if (run == 0) {
        if (rise == 0) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        return rise > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(rise) / static_cast<float>(run);
}

std::shared_ptr<Patch> PlanPatch(BlockGrid& grid, ModuleArea& area, PatchBuildTime buildTime, PatchType type,
                                 int x, int y, float chance, PatchDirection direction, float slope) {
    auto patch = std::make_shared<Patch>(buildTime, type, x, y, chance, direction, slope);
    if (BlockData* cell = grid.Find(x, y)) {
        cell->EditMeta().Patch = patch;
    }
    area.Patches.push_back(patch);
    return patch;
}
} // namespace

std::string_view ToString(ModuleGenerator::BonusItem value) {
    switch (value) {
    case ModuleGenerator::BonusItem::None:
        return "None";
    case ModuleGenerator::BonusItem::Crate:
        return "Crate";
    case ModuleGenerator::BonusItem::Elevator:
        return "Elevator";
    case ModuleGenerator::BonusItem::SecretRoom:
        return "SecretRoom";
    case ModuleGenerator::BonusItem::SecretRoomDoor:
        return "SecretRoomDoor";
    }
    return "?";
}

BlockData* ModuleGenerator::SetSolid(int x, int y) {
    BlockData* cell = grid().Find(x, y);
    if (cell != nullptr) {
        cell->SetSolidLayers(1);
    }
    return cell;
}

bool ModuleGenerator::ParentIsSinglePath(const ModuleArea& area) {
    return area.Parent && area.Parent->Generator && area.Parent->Generator->SinglePath();
}

void ModuleGenerator::buildSlopedPath(int fromX, int toX, int minY, int maxY) {
    if (!grid().Contains(fromX, minY) || !grid().Contains(toX, maxY)) {
        return;
    }
    BlockData& entrance = *SetSolid(fromX, minY);
    entrance.EditMeta().Entrance = true;
    entrance.EditMeta().Junction = true;
    SetSolid(toX, maxY)->EditMeta().Exit = true;
    if (fromX == toX) {
        // A path with no span is only its two end cells.
        return;
    }
    const int dir = fromX < toX ? 1 : -1;
    const float slope = PathSlope(maxY - minY - 2, std::abs(fromX - toX) - 2);
    int x = fromX + dir;
    int y = minY + 1;
    int b = 1;
    while (x != toX) {
        SetSolid(x, y);
        if (static_cast<float>(y) <= static_cast<float>(minY) + slope * static_cast<float>(b) + 1.0f &&
            y < maxY - 1) {
            ++y;
        }
        x += dir;
        ++b;
    }
}

void ModuleGenerator::buildHorizontalPath(int fromX, int toX, int y) {
    for (int x = std::min(fromX, toX); x <= std::max(fromX, toX); ++x) {
        SetSolid(x, y);
    }
}

bool ModuleGenerator::shouldBuildPatchFlat(int x, int y, PatchDirection dir, int range) const {
    const BlockGrid& cells = grid();
    for (int k = 1; k < range; ++k) {
        const int c = x + k * static_cast<int>(dir);
        if (cells.Read(c, y).Meta().Bonus || cells.Read(c, y - 1).Meta().Bonus ||
            cells.Read(c, y + 1).Meta().Bonus) {
            return false;
        }
        if (cells.IsSolid(c, y) || cells.IsSolid(c, y - 1)) {
            return true;
        }
        if (cells.IsSolid(c, y + 1)) {
            return true;
        }
    }
    return false;
}

void ModuleGenerator::buildSimpleBonusPath(int fromX, int toX, int y, BonusItem item) {
    toX = ClampBonusPathEnd(fromX, toX);
    int itemX = ChooseBonusItemX(fromX, toX);
    if (item == BonusItem::Elevator) {
        itemX = PlaceBonusElevator(toX, y);
    }
    for (int x = std::min(fromX, toX); x <= std::max(fromX, toX); ++x) {
        if (item == BonusItem::Elevator && x == toX) {
            continue;
        }
        if (grid().IsSolid(x, y + 1) || grid().IsSolid(x, y - 1)) {
            // No ledge against other ground; the item moves on with the path.
            if (x == itemX) {
                ++itemX;
            }
            continue;
        }
        BuildBonusColumn(x, y, item, itemX);
    }
}

int ModuleGenerator::ClampBonusPathEnd(int fromX, int toX) {
    using DesignValues::BonusArea::MaxWidth;
    if (std::abs(toX - fromX) + 1 <= MaxWidth) {
        return toX;
    }
    return toX < fromX ? fromX - (MaxWidth - 1) : fromX + (MaxWidth - 1);
}

// The item stands at least a few cells into the ledge, counted from where the ledge starts.
int ModuleGenerator::ChooseBonusItemX(int fromX, int toX) {
    const int length = std::abs(toX - fromX) + 1;
    const int lead = std::min(length, 4);
    const int lowest = toX > fromX ? fromX + lead - 1 : toX;
    const int highest = toX > fromX ? toX : fromX - lead + 1;
    return random().Next(lowest, highest + 1);
}

int ModuleGenerator::PlaceBonusElevator(int toX, int y) {
    if (BlockData* cell = grid().Find(toX, y)) {
        cell->SetElevator();
        cell->SetSolidLayers(1);
        cell->EditMeta().Bonus = true;
    }
    return toX;
}

// One column of the ledge: its floor, a stack of blocks on it, and the item or a chance of a coin on top.
void ModuleGenerator::BuildBonusColumn(int x, int y, BonusItem item, int& itemX) {
    if (BlockData* cell = grid().Find(x, y); cell != nullptr && !cell->Solid()) {
        cell->SetSolidLayers(1);
        cell->EditMeta().Bonus = true;
    }
    const int height = BonusStackHeight(x, y, item, itemX);
    const int stack = StackBonusBlocks(x, y, height);
    BlockData* top = SetSolid(x, y + stack);
    if (x == itemX && item != BonusItem::None) {
        PlaceBonusItem(x, y, stack, top, item);
    } else if (random().NextDouble() < static_cast<double>(DesignValues::BonusArea::ChanceOfCoin)) {
        if (top != nullptr) {
            top->SetCoin();
        }
    }
}

// A crate or an elevator keeps its neighbours flat; a crate that would have no head room moves on a cell.
int ModuleGenerator::BonusStackHeight(int x, int y, BonusItem item, int& itemX) {
    int height = DesignValues::BonusArea::BlockHeight(random());
    if ((item == BonusItem::Crate || item == BonusItem::Elevator) && (x + 1 == itemX || x - 1 == itemX)) {
        height = 0;
    }
    if (x != itemX) {
        return height;
    }
    if (item == BonusItem::Crate) {
        if (!grid().IsSolid(x, y + 2)) {
            height = 0;
        } else {
            ++itemX;
        }
    } else if (item == BonusItem::SecretRoom || item == BonusItem::SecretRoomDoor) {
        height = 0;
    }
    return height;
}

// Stacks up to height blocks above the ledge, stopping short of other ground; how many it stacked.
int ModuleGenerator::StackBonusBlocks(int x, int y, int height) {
    int stack = 0;
    for (int k = 0; k < height; ++k) {
        if (grid().IsSolid(x, y + k + 2) || grid().IsSolid(x, y + k + 3)) {
            break;
        }
        const int layers = DesignValues::RandomBlockSolidLayers(random());
        if (BlockData* cell = grid().Find(x, y + k + 1)) {
            cell->SetSolidLayers(layers);
            cell->EditMeta().Bonus = true;
        }
        ++stack;
    }
    return stack;
}

void ModuleGenerator::PlaceBonusItem(int x, int y, int stack, BlockData* top, BonusItem item) {
    if (item == BonusItem::SecretRoomDoor || item == BonusItem::SecretRoom) {
        if (top != nullptr) {
            top->SetItem(item == BonusItem::SecretRoom ? BlockItem::SecretRoom : BlockItem::SecretRoomDoor);
        }
        return;
    }
    if (item != BonusItem::Crate) {
        return;
    }
    if (top != nullptr) {
        top->SetTop(true);
    }
    const int layers = context().Difficulty.GetSolidLayerCount(y + 1, *context().Shared);
    if (BlockData* crate = grid().Find(x, y + stack + 1)) {
        crate->SetType(BlockType::Crate);
        crate->SetSolidLayers(layers);
    }
}

// Single slopes.

bool SlopeRightModuleGenerator::CanBuild(const ModuleArea& area) {
    const float slope = area.SlopeFrom(area.Entrance, area.XMax);
    if (!(slope <= 1.0f && slope >= DesignValues::MinSingleSlopeRightSlope)) {
        return false;
    }
    if (!area.IsLastCol && area.RightDepth() > maxDirectionDepth) {
        return false;
    }
    return !(ParentIsSinglePath(area) && area.IsWorldEdge());
}

bool SlopeLeftModuleGenerator::CanBuild(const ModuleArea& area) {
    const float slope = area.SlopeFrom(area.XMin, area.Entrance);
    if (!(slope <= 1.0f && slope >= DesignValues::MinSingleSlopeLeftSlope)) {
        return false;
    }
    if (!area.IsFirstCol && area.LeftDepth() > maxDirectionDepth) {
        return false;
    }
    return !(ParentIsSinglePath(area) && area.IsWorldEdge());
}

namespace {
// The bridge planned at the entrance of a single slope, running away from the slope.
void PlanEntrancePatch(BlockGrid& grid, ModuleArea& area, PatchDirection direction, bool parentSinglePath,
                       bool flat) {
    const auto buildTime =
        parentSinglePath ? PatchBuildTime::BuildDuringGeneration : PatchBuildTime::BuildDuringRuntime;
    const float chance = parentSinglePath ? 1.0f : DesignValues::Patch::ChanceOfSinglePathEntrancePatch;
    PlanPatch(grid, area, buildTime, PatchType::SingleSlope, area.Entrance, area.YMin, chance, direction,
              flat ? 0.0f : 1.0f);
}
} // namespace

std::vector<ModuleConnection> SlopeRightModuleGenerator::Build(const std::shared_ptr<ModuleArea>& area) {
    const int e = area->Entrance;
    buildSlopedPath(e, area->XMax, area->YMin, area->YMax);
    const bool flat = shouldBuildPatchFlat(e, area->YMin, PatchDirection::Left,
                                           DesignValues::Patch::SinglePathMaxFlatPatchRange);
    PlanEntrancePatch(grid(), *area, PatchDirection::Left, ParentIsSinglePath(*area), flat);
    return {ModuleConnection(area, area->XMax + 1, area->XMax, area->YMax, PatchDirection::Right)};
}

std::vector<ModuleConnection> SlopeLeftModuleGenerator::Build(const std::shared_ptr<ModuleArea>& area) {
    const int e = area->Entrance;
    buildSlopedPath(e, area->XMin, area->YMin, area->YMax);
    const bool flat = shouldBuildPatchFlat(e, area->YMin, PatchDirection::Right,
                                           DesignValues::Patch::SinglePathMaxFlatPatchRange);
    PlanEntrancePatch(grid(), *area, PatchDirection::Right, ParentIsSinglePath(*area), flat);
    return {ModuleConnection(area, area->XMin - 1, area->XMin, area->YMax, PatchDirection::Left)};
}

void SlopeRightModuleGenerator::BuildBonusArea(ModuleArea& area, BonusItem item) {
    const int e = area.Entrance;
    if (BlockData* junction = grid().Find(e + 1, area.YMin + 1)) {
        junction->EditMeta().Junction = true;
    }
    buildSimpleBonusPath(e + 2, area.XMax - 1, area.YMin, item);
    area.HasBonusPath = true;
}

void SlopeLeftModuleGenerator::BuildBonusArea(ModuleArea& area, BonusItem item) {
    const int e = area.Entrance;
    if (BlockData* junction = grid().Find(e - 1, area.YMin + 1)) {
        junction->EditMeta().Junction = true;
    }
    buildSimpleBonusPath(e - 2, area.XMin + 1, area.YMin, item);
    area.HasBonusPath = true;
}

// Double slopes.

bool SlopeRightTwiceModuleGenerator::CanBuild(const ModuleArea& area) {
    return area.SlopeFrom(area.Entrance, area.XMax) <= 0.5f && area.RightDepth() < 3;
}

bool SlopeLeftTwiceModuleGenerator::CanBuild(const ModuleArea& area) {
    return area.SlopeFrom(area.XMin, area.Entrance) <= 0.5f && area.LeftDepth() < 3;
}

std::vector<ModuleConnection> SlopeRightTwiceModuleGenerator::Build(const std::shared_ptr<ModuleArea>& area) {
    const int e = area->Entrance;
    const int h = area->Height();
    const int f = area->YMin;
    const int t = area->YMax;
    buildSlopedPath(e, e + h, f, t);
    buildHorizontalPath(e + 2, e + h, f);
    buildSlopedPath(e + h, area->XMax, f, t);
    return {ModuleConnection(area, e + h + 1, e + h, t, PatchDirection::Right),
            ModuleConnection(area, area->XMax + 1, area->XMax, t, PatchDirection::Right)};
}

std::vector<ModuleConnection> SlopeLeftTwiceModuleGenerator::Build(const std::shared_ptr<ModuleArea>& area) {
    const int e = area->Entrance;
    const int h = area->Height();
    const int f = area->YMin;
    const int t = area->YMax;
    buildSlopedPath(e, e - h, f, t);
    buildHorizontalPath(e - 2, e - h, f);
    buildSlopedPath(e - h, area->XMin, f, t);
    return {ModuleConnection(area, area->XMin - 1, area->XMin, t, PatchDirection::Left),
            ModuleConnection(area, e - h - 1, e - h, t, PatchDirection::Left)};
}

void SlopeRightTwiceModuleGenerator::BuildBonusArea(ModuleArea& area, BonusItem item) {
    const int e = area.Entrance;
    const int h = area.Height();
    if (BlockData* junction = grid().Find(e + h - 1, area.YMin + 1)) {
        junction->EditMeta().Junction = true;
    }
    buildSimpleBonusPath(e + h + 2, area.XMax - 1, area.YMin, item);
    area.HasBonusPath = true;
}

void SlopeLeftTwiceModuleGenerator::BuildBonusArea(ModuleArea& area, BonusItem item) {
    const int e = area.Entrance;
    const int h = area.Height();
    if (BlockData* junction = grid().Find(e - h - 1, area.YMin + 1)) {
        junction->EditMeta().Junction = true;
    }
    buildSimpleBonusPath(e - h - 2, area.XMin + 1, area.YMin, item);
    area.HasBonusPath = true;
}

// A slope to each side.

bool SlopeLeftAndRightModuleGenerator::CanBuild(const ModuleArea& area) {
    const float left = area.SlopeFrom(area.XMin, area.Entrance);
    const float right = area.SlopeFrom(area.Entrance, area.XMax);
    if (context().LogDetails) {
        engine::Log::Info(engine::Format("SlopeLAndR: slope from xmin {0} to entrance {1}: {2} slope from "
                                         "entrance {1} to xmax {3}: {4}",
                                         area.XMin, area.Entrance, left, area.XMax, right));
    }
    return left <= 1.0f && right <= 1.0f;
}

std::vector<ModuleConnection>
SlopeLeftAndRightModuleGenerator::Build(const std::shared_ptr<ModuleArea>& area) {
    const int e = area->Entrance;
    buildSlopedPath(e, area->XMin, area->YMin, area->YMax);
    buildSlopedPath(e, area->XMax, area->YMin, area->YMax);
    return {ModuleConnection(area, area->XMin - 1, area->XMin, area->YMax, PatchDirection::Left),
            ModuleConnection(area, area->XMax + 1, area->XMax, area->YMax, PatchDirection::Right)};
}

bool SlopeLeftAndRightModuleGenerator::CanBuildBonusArea(const ModuleArea& area) {
    const int e = area.Entrance;
    const int below = area.YMin - 1;
    const auto allEmpty = [&](int from, int to) {
        for (int x = from; x <= to; ++x) {
            if (grid().IsSolid(x, below)) {
                return false;
            }
        }
        return true;
    };
    if (allEmpty(e - 4, e)) {
        bonusPathDirection = MoveDirection::Left;
        return true;
    }
    if (allEmpty(e, e + 4)) {
        bonusPathDirection = MoveDirection::Right;
        return true;
    }
    return false;
}

void SlopeLeftAndRightModuleGenerator::BuildBonusArea(ModuleArea& area, BonusItem item) {
    const int e = area.Entrance;
    const bool left = bonusPathDirection == MoveDirection::Left;
    if (BlockData* junction = grid().Find(left ? e - 1 : e + 1, area.YMin + 1)) {
        junction->EditMeta().Junction = true;
    }
    if (left) {
        buildSimpleBonusPath(e - 2, area.XMin + 1, area.YMin, item);
    } else {
        buildSimpleBonusPath(e + 2, area.XMax - 1, area.YMin, item);
    }
    area.HasBonusPath = true;
}

// Zig-zag.

bool ZigZagModuleGenerator::CanBuild(const ModuleArea& area) {
    return !(ParentIsSinglePath(area) && area.IsWorldEdge());
}

std::vector<ModuleConnection> ZigZagModuleGenerator::Build(const std::shared_ptr<ModuleArea>& area) {
    const int top = area->YMax;
    int a = area->Entrance;
    int b = area->YMin;
    bool goingRight = area->Entrance == area->XMin;
    bool lastLegRight = goingRight;
    while (b < top) {
        int turnX = goingRight ? area->XMax : area->XMin;
        int turnY = std::min(top, b + std::abs(turnX - a));
        if (turnY == top - 1) {
            turnY = top - 2;
            turnX += goingRight ? -1 : 1;
        }
        if (turnY <= b && turnX == a) {
            // A leg that neither climbs nor moves would turn here for ever.
            break;
        }
        buildSlopedPath(a, turnX, b, turnY);
        if (BlockData* turn = grid().Find(turnX, turnY)) {
            turn->EditMeta().ZigZag = true;
        }
        ZigZagPoints.push_back({turnX, turnY});
        const PatchDirection way = goingRight ? PatchDirection::Right : PatchDirection::Left;
        if (turnY < top) {
            const bool flat =
                shouldBuildPatchFlat(turnX, turnY, way, DesignValues::Patch::ZigZagMaxFlatPatchRange);
            PlanPatch(grid(), *area, PatchBuildTime::BuildDuringRuntime, PatchType::ZigZagInflection, turnX,
                      turnY, DesignValues::Patch::ChanceOfZigZagInflectionPatch, way, flat ? 0.0f : 1.0f);
        }
        lastLegRight = goingRight;
        a = turnX;
        b = turnY;
        goingRight = !goingRight;
    }
    return {ModuleConnection(area, a + 1, a, b, lastLegRight ? PatchDirection::Right : PatchDirection::Left)};
}

void ZigZagModuleGenerator::BuildBonusArea(ModuleArea& area, BonusItem item) {
    const int e = area.Entrance;
    if (!(e + 2 < area.XMax - 1)) {
        return;
    }
    buildSimpleBonusPath(e + 1, area.XMax - 1, area.YMin + 1, item);
    area.HasBonusPath = true;
}

} // namespace game
