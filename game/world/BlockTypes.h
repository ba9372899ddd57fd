#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// What occupies a cell.
enum class BlockType : std::int32_t {
    Block = 0,
    Crate = 1,
    BrittleBlock = 2,
    FourWayTurret = 3,
    SpinnerTurret = 4,
    Phase = 5,
    Mine = 6,
    Invisible = 7,
};
inline constexpr int BlockTypeCount = 8;

// What lies on a cell.
enum class BlockItem : std::int32_t {
    None = 0,
    Coin = 1,
    SecretRoom = 2,
    SecretRoomKey = 3,
    SecretRoomDoor = 4,
    Elevator = 5,
    Portal = 6,
    CritterSpawn = 7,
};
inline constexpr int BlockItemCount = 8;

enum class PatchDirection : std::int32_t { Left = -1, None = 0, Right = 1 };
enum class PatchType : std::int32_t { Incoming = 0, DeadEnd = 1, ZigZagInflection = 2, SingleSlope = 3 };
enum class PatchBuildTime : std::int32_t { BuildDuringGeneration = 0, BuildDuringRuntime = 1 };

std::string_view ToString(BlockType value);
std::string_view ToString(BlockItem value);
std::string_view ToString(PatchDirection value);
std::string_view ToString(PatchType value);
std::string_view ToString(PatchBuildTime value);
std::optional<BlockType> ParseBlockType(std::string_view name);
std::optional<BlockItem> ParseBlockItem(std::string_view name);

} // namespace game
