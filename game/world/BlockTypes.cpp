#include "game/world/BlockTypes.h"

#include "game/framework/EnumNames.h"

namespace game {

namespace {
constexpr auto BlockTypeNames = NameTable<BlockTypeCount>("Block", "Crate", "BrittleBlock", "FourWayTurret",
                                                          "SpinnerTurret", "Phase", "Mine", "Invisible");
constexpr auto BlockItemNames = NameTable<BlockItemCount>(
    "None", "Coin", "SecretRoom", "SecretRoomKey", "SecretRoomDoor", "Elevator", "Portal", "CritterSpawn");
constexpr std::array<std::string_view, 4> PatchTypeNames{"Incoming", "DeadEnd", "ZigZagInflection",
                                                         "SingleSlope"};
constexpr std::array<std::string_view, 2> PatchBuildTimeNames{"BuildDuringGeneration", "BuildDuringRuntime"};
} // namespace

std::string_view ToString(BlockType value) {
    return NameOf(BlockTypeNames, value);
}
std::string_view ToString(BlockItem value) {
    return NameOf(BlockItemNames, value);
}
std::string_view ToString(PatchType value) {
    return NameOf(PatchTypeNames, value);
}
std::string_view ToString(PatchBuildTime value) {
    return NameOf(PatchBuildTimeNames, value);
}

std::string_view ToString(PatchDirection value) {
    switch (value) {
    case PatchDirection::Left:
        return "Left";
    case PatchDirection::None:
        return "None";
    case PatchDirection::Right:
        return "Right";
    }
    return "?";
}

std::optional<BlockType> ParseBlockType(std::string_view name) {
    return ParseName<BlockType>(BlockTypeNames, name);
}
std::optional<BlockItem> ParseBlockItem(std::string_view name) {
    return ParseName<BlockItem>(BlockItemNames, name);
}

} // namespace game
