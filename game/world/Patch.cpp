#include "game/world/Patch.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/framework/DesignValues.h"
#include "game/framework/SeededRandom.h"

#include <cstdlib>

namespace game {

namespace {
bool IsTargetOutOfBounds(const BlockGrid& grid, int x, int y) {
    if (!grid.Contains(x, y) || !grid.Contains(x, y + 1)) {
        return true;
    }
    return grid.Read(x, y).OutOfBounds() || grid.Read(x, y - 1).OutOfBounds() ||
           grid.Read(x, y + 1).OutOfBounds();
}

bool IsTargetBonus(const BlockGrid& grid, int x, int y) {
    return grid.Read(x, y).Meta().Bonus || grid.Read(x, y + 1).Meta().Bonus ||
           grid.Read(x, y - 1).Meta().Bonus;
}

bool IsOffByOne(const BlockGrid& grid, int x, int y) {
    return grid.IsSolid(x, y + 1) && !grid.IsSolid(x, y) && !grid.IsSolid(x, y - 1);
}

bool IsTargetEndOfPatch(const BlockGrid& grid, int x, int y) {
    return grid.IsSolid(x, y) || grid.IsSolid(x, y + 1) || grid.IsSolid(x, y - 1);
}
} // namespace

Patch::Patch(PatchBuildTime buildTime, PatchType type, int x, int y, float chance, PatchDirection direction,
             float slope)
    : buildTime_(buildTime), type_(type), x_(x), y_(y), chance_(chance), direction_(direction),
      slope_(slope) {}

Patch::Patch(int x, int y, float chance, PatchDirection direction, PatchType type, float slope)
    : Patch(PatchBuildTime::BuildDuringRuntime, type, x, y, chance, direction, slope) {}

std::vector<Patch::Point> Patch::CreatePatchPoints(const BlockGrid& grid, SeededRandom& random,
                                                   bool logDetails) const {
    const int step = static_cast<int>(direction_);
    if (step == 0) {
        // A bridge that goes nowhere would never end.
        return {};
    }
    std::vector<Point> points;
    int x = x_;
    int y = y_;
    int k = 0;
    bool hold = false;
    while (true) {
        if (!hold) {
            k += step;
            x += step;
            if (static_cast<float>(y) < static_cast<float>(y_) + slope_ * static_cast<float>(std::abs(k))) {
                ++y;
            }
        }
        if (IsTargetOutOfBounds(grid, x, y)) {
            if (logDetails) {
                engine::Log::Info(engine::Format("Patch at {0},{1} went OOB at {2},{3}", x_, y_, x, y));
            }
            if (type_ == PatchType::DeadEnd && buildTime_ == PatchBuildTime::BuildDuringGeneration) {
                engine::Log::Warning(engine::Format(
                    "PATCH at {0},{1} went OOB at {2},{3} AND IS A REQUIRED DEAD END PATCH", x_, y_, x, y));
            }
            return {};
        }
        if (type_ != PatchType::DeadEnd) {
            if (std::abs(k) > DesignValues::Patch::MaxPatchLength) {
                if (logDetails) {
                    engine::Log::Info(
                        engine::Format("Patch at {0},{1} went beyond MaxPatchLength ({2}) at {3}", x_, y_,
                                       DesignValues::Patch::MaxPatchLength, x));
                }
                return {};
            }
            if (IsTargetBonus(grid, x, y)) {
                return {};
            }
        }
        if (slope_ > 0.0f && IsOffByOne(grid, x, y)) {
            --y;
            points.emplace_back(x, y);
            hold = true;
            continue;
        }
        hold = false;
        if (IsTargetEndOfPatch(grid, x, y)) {
            break;
        }
        points.emplace_back(x, y);
    }
    if (buildTime_ == PatchBuildTime::BuildDuringRuntime && points.size() >= 5) {
        const double roll = random.NextDouble();
        if (roll > static_cast<double>(chance_)) {
            return {};
        }
    }
    return points;
}

void Patch::Build(BlockGrid& grid, SeededRandom& random, bool debugOnly, bool logDetails) const {
    for (const auto& [x, y] : CreatePatchPoints(grid, random, logDetails)) {
        BlockData* cell = grid.Find(x, y);
        if (cell == nullptr) {
            continue;
        }
        cell->EditMeta().PatchPath = true;
        if (!debugOnly) {
            cell->SetSolidLayers(1);
        }
    }
}

} // namespace game
