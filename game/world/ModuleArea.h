#pragma once

#include "game/world/BlockTypes.h"

#include <memory>
#include <vector>

namespace game {

class ModuleArea;
class ModuleGenerator;
class Patch;

struct GridPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// The link from an exit of one row to an entrance of the next.
struct ModuleConnection {
    std::shared_ptr<ModuleArea> Parent;
    GridPoint PrevExit;
    int X = 0;
    PatchDirection PatchDir = PatchDirection::None;

    ModuleConnection() = default;
    ModuleConnection(std::shared_ptr<ModuleArea> parent, int entranceX, int exitX, int exitY,
                     PatchDirection patchDir)
        : Parent(std::move(parent)), PrevExit{exitX, exitY}, X(entranceX), PatchDir(patchDir) {}
};

// One module of one row of the home map.
class ModuleArea {
public:
    // Throws std::invalid_argument when a bound pair is reversed.
    ModuleArea(int xMin, int xMax, int yMin, int yMax, const ModuleConnection& entrance, bool isFirstCol,
               bool isLastCol, bool hasDeadEnd);

    int XMin = 0;
    int XMax = 0;
    int YMin = 0;
    int YMax = 0;
    std::shared_ptr<ModuleArea> Parent;
    int Entrance = 0;
    bool IsDeadEnd = false;
    bool HasBonusPath = false;
    bool IsFirstCol = false;
    bool IsLastCol = false;
    std::shared_ptr<ModuleGenerator> Generator;
    std::vector<std::shared_ptr<game::Patch>> Patches;

    int Width() const { return XMax - XMin; }
    int Height() const { return YMax - YMin; }
    bool IsWorldEdge() const { return IsFirstCol || IsLastCol; }
    // Rows per column; a zero span is infinitely steep.
    float Slope() const;
    float SlopeFrom(int a, int b) const;
    // Consecutive ancestors whose builder leads left (right).
    int LeftDepth() const;
    int RightDepth() const;
    // Consecutive ancestors that were built and have no bonus path.
    int LastBonusPathDepth() const;
};

// The module areas of a home map, [row, column]; empty entries where nothing was recorded. A row may hold
// more entries than the initial column count; it grows to fit.
class ModuleAreaTable {
public:
    ModuleAreaTable() = default;
    ModuleAreaTable(int rows, int columns);

    int Rows() const { return static_cast<int>(rows_.size()); }
    int Columns() const { return columns_; }
    bool Empty() const { return rows_.empty(); }
    const std::shared_ptr<ModuleArea>& At(int row, int column) const;
    void Set(int row, int column, std::shared_ptr<ModuleArea> area);
    void Clear(int row, int column) { Set(row, column, nullptr); }
    // The recorded areas, row by row.
    std::vector<std::shared_ptr<ModuleArea>> All() const;

private:
    int columns_ = 0;
    std::vector<std::vector<std::shared_ptr<ModuleArea>>> rows_;
};

} // namespace game
