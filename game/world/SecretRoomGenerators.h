#pragma once

#include "game/world/Map.h"

#include <array>
#include <span>
#include <string_view>

namespace game {

class SeededRandom;

// The fixed layouts of the secret rooms, written as rows of digits (one digit per cell, top row first).
class SecretRoomGenerators {
public:
    class SecretRoomGenerator {
    public:
        virtual ~SecretRoomGenerator() = default;
        virtual std::string_view Name() const = 0;
        // Fills a grid of empty records (75 by 60) and returns the room; the layout's random digits draw on
        // the generator given (the shared one).
        virtual Map Build(BlockGrid grid, SeededRandom& random) const = 0;
    };

    // The pool the rooms of a world are drawn from, in its order.
    static const std::array<const SecretRoomGenerator*, 5>& Generators();
    // The digit rows of a pooled layout (top row first), by its place in the pool.
    static std::span<const std::string_view> PooledLayout(std::size_t index);

    // The builders that no pool uses.
    static const SecretRoomGenerator& Slide();
    static const SecretRoomGenerator& SlopeLeft();
    static const SecretRoomGenerator& SlopeRight();

    // Fills the grid from rows of digits (top row first), then gives exposed tops their toppers. Unless
    // manualSpawn, the first 5 met (bottom row first, left to right) is the spawn; every later one is a door.
    template <std::size_t N>
    static void buildRoomFromString(const std::array<std::string_view, N>& rows, BlockGrid& grid, int& spawnX,
                                    int& spawnY, bool manualSpawn, SeededRandom& random) {
        buildRoomFromRows(rows.data(), N, grid, spawnX, spawnY, manualSpawn, random);
    }
    static void buildRoomFromRows(const std::string_view* rows, std::size_t count, BlockGrid& grid,
                                  int& spawnX, int& spawnY, bool manualSpawn, SeededRandom& random);
    // The record a digit makes; foundDoor turns true at the first 5.
    static BlockData getTypeFromNumber(int digit, bool& foundDoor, SeededRandom& random);
};

} // namespace game
