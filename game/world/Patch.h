#pragma once

#include "game/world/BlockGrid.h"
#include "game/world/BlockTypes.h"

#include <utility>
#include <vector>

namespace game {

class SeededRandom;

// A planned bridge of blocks that starts beside a cell and runs left or right, flat or rising, until it
// meets solid ground.
class Patch {
public:
    using Point = std::pair<int, int>;

    // Made at generation.
    Patch(PatchBuildTime buildTime, PatchType type, int x, int y, float chance, PatchDirection direction,
          float slope);
    // Made by the incoming blocks during a run; always built at run time.
    Patch(int x, int y, float chance, PatchDirection direction, PatchType type, float slope);

    PatchBuildTime BuildTime() const { return buildTime_; }
    PatchType Type() const { return type_; }
    int X() const { return x_; }
    int Y() const { return y_; }
    float Chance() const { return chance_; }
    PatchDirection Direction() const { return direction_; }
    float Slope() const { return slope_; }
    void SetBuildTime(PatchBuildTime value) { buildTime_ = value; }
    void SetType(PatchType value) { type_ = value; }
    void SetX(int value) { x_ = value; }
    void SetY(int value) { y_ = value; }
    void SetChance(float value) { chance_ = value; }
    void SetDirection(PatchDirection value) { direction_ = value; }
    void SetSlope(float value) { slope_ = value; }

    // The cells of the bridge in the order they are reached; empty when no bridge is to be built. Reads the
    // grid only. A run-time bridge of five cells or more is rolled on the given generator.
    std::vector<Point> CreatePatchPoints(const BlockGrid& grid, SeededRandom& random,
                                         bool logDetails = false) const;
    // Plans the cells and marks them as bridge cells; unless debugOnly they also become solid.
    void Build(BlockGrid& grid, SeededRandom& random, bool debugOnly, bool logDetails = false) const;

private:
    PatchBuildTime buildTime_;
    PatchType type_;
    int x_;
    int y_;
    float chance_;
    PatchDirection direction_;
    float slope_;
};

} // namespace game
