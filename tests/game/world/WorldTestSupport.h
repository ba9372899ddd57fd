#pragma once

#include "game/framework/SeededRandom.h"
#include "game/world/BlockGrid.h"

#include <memory>
#include <vector>

namespace worldtest {

// Gives the same double for every draw, so a test can run code with many draws and still know each one.
class ConstantSource final : public game::RandomDoubleSource {
public:
    explicit ConstantSource(double value) : value_(value) {}
    double NextUnit() override { return value_; }

private:
    double value_;
};

inline game::SeededRandom Constant(double value) {
    return game::SeededRandom(std::make_unique<ConstantSource>(value));
}

struct Cell {
    int x;
    int y;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Every solid cell of the grid, column by column.
inline std::vector<Cell> SolidCells(const game::BlockGrid& grid) {
    std::vector<Cell> cells;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            if (grid.At(x, y).Solid()) {
                cells.push_back({x, y});
            }
        }
    }
    return cells;
}

} // namespace worldtest

#include "game/world/GenerationContext.h"
#include "game/world/Map.h"
#include "game/world/WorldGeneration.h"

#include <cstdint>
#include <string>

namespace worldtest {

// What a cell is, without its looks (the image numbers follow the process-wide pattern).
inline std::uint32_t CellSignature(const game::BlockData& cell) {
    const game::BlockMetaData& f = cell.Meta();
    std::uint32_t bits = static_cast<std::uint32_t>(cell.Type()) |
                         static_cast<std::uint32_t>(cell.Item()) << 3 |
                         static_cast<std::uint32_t>(cell.SolidLayers() & 7) << 6;
    const bool flags[] = {cell.Breakable(),
                          cell.Top(),
                          f.Entrance,
                          f.Exit,
                          f.Fluff,
                          f.Bonus,
                          f.ZigZag,
                          f.Junction,
                          f.Patch != nullptr,
                          f.PatchPath,
                          f.DeadEnd,
                          f.TreasureItem,
                          f.TreasureOutOfOrder,
                          f.TreasureCrate};
    int shift = 9;
    for (const bool flag : flags) {
        bits |= static_cast<std::uint32_t>(flag) << shift++;
    }
    return bits;
}

inline std::vector<std::uint32_t> Signature(const game::BlockGrid& grid) {
    std::vector<std::uint32_t> cells;
    cells.reserve(static_cast<std::size_t>(grid.Width()) * static_cast<std::size_t>(grid.Height()) + 2);
    cells.push_back(static_cast<std::uint32_t>(grid.Width()));
    cells.push_back(static_cast<std::uint32_t>(grid.Height()));
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            cells.push_back(CellSignature(grid.At(x, y)));
        }
    }
    return cells;
}

struct GeneratedWorld {
    game::Map home;
    std::vector<game::Map> rooms;
    int portalY = 0;
    std::uint64_t draws = 0;
};

inline GeneratedWorld Generate(std::int64_t seed, game::GenerationContext context = {}) {
    game::SeededRandom random(seed);
    context.Random = &random;
    GeneratedWorld world;
    game::WorldGeneration generation(context);
    generation.GenerateWorld(world.home, world.rooms);
    world.portalY = game::WorldGeneration::PortalY();
    world.draws = random.Draws();
    return world;
}

inline game::GenerationContext InWorld(int world, game::Environment environment = game::Environment::Forest) {
    game::GenerationContext context;
    context.World = world;
    context.Environment = environment;
    return context;
}

} // namespace worldtest
