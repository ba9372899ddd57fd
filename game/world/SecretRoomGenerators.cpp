#include "game/world/SecretRoomGenerators.h"

#include "game/framework/DesignValues.h"
#include "game/framework/SeededRandom.h"
#include "game/world/WorldGeneration.h"

#include <algorithm>

namespace game {

namespace {

// SecretRoomZub1_Crates: top line first.
constexpr std::array<std::string_view, 16> SecretRoomZub1_CratesRows{
    "1111111111111111111111", "1111111111111111111111", "1111111111111111111111", "1111111111111111111111",
    "1111111111111111111111", "1111111000001111111111", "1111111700071111111111", "1111111660661111111111",
    "1111111660661111111111", "1111111660660001111111", "1111111115111151111111", "1111111111111111111111",
    "1111111111111111111111", "1111111111111111111111", "1111111111111111111111", "1111111111111111111111",
};

// SecretRoomElevatorMaze: top line first.
constexpr std::array<std::string_view, 37> SecretRoomElevatorMazeRows{
    "11170000000000000007111", "11160000000400000006111", "11114141414041414141111",
    "11111111111311111111111", "11111111000300111111111", "11111111000000111111111",
    "11111111070007111111111", "11111111060006111111111", "11111111511111111111111",
    "11111000000000000011111", "11111000000000000011111", "11111000000000000011111",
    "11111000000000000011111", "11111000000000000011111", "11111000700000000011111",
    "11111007600000000011111", "11111441144800000011111", "11111000000000000011111",
    "11111000000010000011111", "11111000000010777011111", "11111000000014111811111",
    "11111000000000000011111", "11111000000000000011111", "11111000000000000011111",
    "11111000000000000011111", "11111000000000000011111", "11111000000000000011111",
    "11111000000000000011111", "11111000000000000011111", "11111000000000000011111",
    "11111000000000000011111", "11111000081518000011111", "11111000000000000011111",
    "11111000000000000011111", "11111000000000000011111", "11111000000000000011111",
    "11111000000000000011111",
};

// SecretRoomLongFlat: top line first.
constexpr std::array<std::string_view, 18> SecretRoomLongFlatRows{
    "1111111111111111111111111111111111111111111111111", "1111111111111111111111111111111111111111111111111",
    "1111111111111111111111111111111111111111111111111", "1111111111111111111111111111111111111111111111111",
    "1111111111111111111111111111111111111111111111111", "1111111111111111111111111111111111111111111111111",
    "1111110000000000000000000000000000000000000111111", "1111110000000000000000004000000000000000000111111",
    "1111110000000004000000040400000004000000000111111", "1111110444444440444444400044444440444444440111111",
    "1111114000000004000000045400000004000000004111111", "1111110400000000400000000000000040000000040111111",
    "1111114144444444144444445444444414444444414111111", "1111111111111111111111111111111111111111111111111",
    "1111111111111111111111111111111111111111111111111", "1111111111111111111111111111111111111111111111111",
    "1111111111111111111111111111111111111111111111111", "1111111111111111111111111111111111111111111111111",
};

// SecretRoomZub1_Zigzag: top line first.
constexpr std::array<std::string_view, 24> SecretRoomZub1_ZigzagRows{
    "111111111111111111111111", "111111111111111111111111", "111111111111111111111111",
    "111111111111111111111111", "111111111111111111111111", "111111111111111111111111",
    "111111000000000000111111", "111111000700000000111111", "111111000600060000111111",
    "111111511111111104111111", "111111000000000040111111", "111111000000000407111111",
    "111111404444444111111111", "111111040000000000111111", "111111704000000000111111",
    "111111111444444404111111", "111111000000000040111111", "111111000000000407111111",
    "111111544444444111111111", "111111111111111111111111", "111111111111111111111111",
    "111111111111111111111111", "111111111111111111111111", "111111111111111111111111",
};

// SecretRoomZub1_Elevators: top line first.
constexpr std::array<std::string_view, 48> SecretRoomZub1_ElevatorsRows{
    "1111111111111111111111", "1111111111111111111111", "1111111111111111111111", "1111111111111111111111",
    "1111111100000011111111", "1111111100000011111111", "1111111107000711111111", "1111111106707611111111",
    "1111111151111111111111", "1111111111030000011111", "1111111111030000011111", "1111111111030000011111",
    "1111111111030000011111", "1111111111030000011111", "1111111111030000011111", "1111111111030000011111",
    "1111111111030000011111", "1111111111030000011111", "1111111111030000011111", "1111111111180000011111",
    "1111100000300000011111", "1111100000300000011111", "1111100000300000011111", "1111100000301111111111",
    "1111100000301111111111", "1111100000301111111111", "1111100000301111111111", "1111100000301111111111",
    "1111100000301111111111", "1111100000301111111111", "1111100000811111111111", "1111100000030000011111",
    "1111100000030000011111", "1111100000030000011111", "1111111111030000011111", "1111111111030000011111",
    "1111111111030000011111", "1111111111030000011111", "1111111111030000011111", "1111111111030000011111",
    "1111111111030000011111", "1111111111580000011111", "1111111111100000011111", "1111111111100000011111",
    "1111111111100000011111", "1111111111100000011111", "1111111111100000011111", "1111111111100000011111",
};

// SecretRoomZub2_Slide: top line first.
constexpr std::array<std::string_view, 53> SecretRoomZub2_SlideRows{
    "1111111111111111111111", "1111111111111111111111", "1111111111111111111111", "1111111111111111111111",
    "1111111111111111111111", "1100000000000000000011", "1100000000000000000011", "1111000000000000000011",
    "1100400000000000000011", "1100040000000000000011", "1100004000000000000011", "1100000400000000000011",
    "1100000040000000000011", "1100000004000000000011", "1100000000400000000011", "1100000000040000000011",
    "1100000000004000000011", "1100000000000400000011", "1100000000000040000011", "1100000000000004000011",
    "1100000000000000400011", "1100000000000000040011", "1100000000000000004011", "1100000000000000000411",
    "1100000000000000004011", "1100000000000000040011", "1100000000000000400011", "1100000000000004000011",
    "1100000000000040000011", "1100000000000400000011", "1100000000004000000011", "1100000000040000000011",
    "1100000000400000000011", "1100000004000000000011", "1100000040000000000011", "1100000400000000000011",
    "1100004000000000000011", "1100040000000000000011", "1100400000000000000011", "1104000000000000000011",
    "1100000000000000000011", "1100000000000000000011", "1100000000000000000011", "1100000000000000000011",
    "1100000000000000000011", "1100000000000000000011", "1100006000600060000111", "1111111111111111115111",
    "1111111111111111111111", "1111111111111111111111", "1111111111111111111111", "1111111111111111111111",
    "1111111111111111111111",
};
template <std::size_t N> class LayoutRoom final : public SecretRoomGenerators::SecretRoomGenerator {
public:
    constexpr LayoutRoom(std::string_view name, const std::array<std::string_view, N>& rows)
        : name_(name), rows_(rows) {}
    std::string_view Name() const override { return name_; }
    Map Build(BlockGrid grid, SeededRandom& random) const override {
        int spawnX = 0;
        int spawnY = 0;
        SecretRoomGenerators::buildRoomFromString(rows_, grid, spawnX, spawnY, false, random);
        return Map(std::move(grid), spawnX, spawnY);
    }

private:
    std::string_view name_;
    const std::array<std::string_view, N>& rows_;
};

class SlideRoom final : public SecretRoomGenerators::SecretRoomGenerator {
public:
    std::string_view Name() const override { return "SecretRoomZub2_Slide"; }
    Map Build(BlockGrid grid, SeededRandom& random) const override {
        int spawnX = 0;
        int spawnY = 0;
        SecretRoomGenerators::buildRoomFromString(SecretRoomZub2_SlideRows, grid, spawnX, spawnY, true,
                                                  random);
        return Map(std::move(grid), 2, 45);
    }
};

// A staircase of blocks across the whole room with coins on its steps and a door at its far end.
class SlopeRoom final : public SecretRoomGenerators::SecretRoomGenerator {
public:
    explicit SlopeRoom(bool rising) : rising_(rising) {}
    std::string_view Name() const override {
        return rising_ ? "SecretRoomSlopeRight" : "SecretRoomSlopeLeft";
    }
    Map Build(BlockGrid grid, SeededRandom&) const override {
        const int width = grid.Width();
        int row = 0;
        for (int step = 0; step < width; ++step) {
            const int x = rising_ ? step : width - 1 - step;
            if (BlockData* cell = grid.Find(x, row)) {
                cell->SetType(BlockType::Block);
                cell->SetBreakable(true);
                cell->SetSolidLayers(1);
                cell->SetTop(true);
                if (step == width - 1) {
                    cell->SetSecretRoom();
                } else if (step > 0) {
                    cell->SetCoin();
                }
            }
            if (row < grid.Height() - 2) {
                ++row;
            }
        }
        return rising_ ? Map(std::move(grid), 0, 0) : Map(std::move(grid), width - 1, 0);
    }

private:
    bool rising_;
};

const LayoutRoom Crates("SecretRoomZub1_Crates", SecretRoomZub1_CratesRows);
const LayoutRoom ElevatorMaze("SecretRoomElevatorMaze", SecretRoomElevatorMazeRows);
const LayoutRoom LongFlat("SecretRoomLongFlat", SecretRoomLongFlatRows);
const LayoutRoom Zigzag("SecretRoomZub1_Zigzag", SecretRoomZub1_ZigzagRows);
const LayoutRoom Elevators("SecretRoomZub1_Elevators", SecretRoomZub1_ElevatorsRows);

} // namespace

const std::array<const SecretRoomGenerators::SecretRoomGenerator*, 5>& SecretRoomGenerators::Generators() {
    static const std::array<const SecretRoomGenerator*, 5> pool{&Crates, &ElevatorMaze, &LongFlat, &Zigzag,
                                                                &Elevators};
    return pool;
}

std::span<const std::string_view> SecretRoomGenerators::PooledLayout(std::size_t index) {
    switch (index) {
    case 0:
        return SecretRoomZub1_CratesRows;
    case 1:
        return SecretRoomElevatorMazeRows;
    case 2:
        return SecretRoomLongFlatRows;
    case 3:
        return SecretRoomZub1_ZigzagRows;
    case 4:
        return SecretRoomZub1_ElevatorsRows;
    default:
        return {};
    }
}

const SecretRoomGenerators::SecretRoomGenerator& SecretRoomGenerators::Slide() {
    static const SlideRoom room;
    return room;
}

const SecretRoomGenerators::SecretRoomGenerator& SecretRoomGenerators::SlopeLeft() {
    static const SlopeRoom room(false);
    return room;
}

const SecretRoomGenerators::SecretRoomGenerator& SecretRoomGenerators::SlopeRight() {
    static const SlopeRoom room(true);
    return room;
}

BlockData SecretRoomGenerators::getTypeFromNumber(int digit, bool& foundDoor, SeededRandom& random) {
    BlockData cell;
    if (digit < 1 || digit > 9) {
        return cell;
    }
    cell.SetSolidLayers(1);
    cell.SetBreakable(false);
    switch (digit) {
    case 3:
        cell.SetType(BlockType::Invisible);
        cell.SetSolidLayers(0);
        cell.SetCoin();
        break;
    case 4:
        if (random.NextDouble() <= 0.8) {
            cell.SetCoin();
        }
        break;
    case 5:
        if (foundDoor) {
            cell.SetSecretRoom();
        }
        foundDoor = true;
        break;
    case 6:
        cell.SetType(BlockType::Crate);
        cell.SetBreakable(true);
        break;
    case 7:
        if (random.NextDouble() <= 0.75) {
            cell.SetType(BlockType::Crate);
            cell.SetBreakable(true);
        } else {
            cell.SetSolidLayers(0);
        }
        break;
    case 8:
        cell.SetElevator();
        break;
    default:
        break;
    }
    return cell;
}

void SecretRoomGenerators::buildRoomFromRows(const std::string_view* rows, std::size_t count, BlockGrid& grid,
                                             int& spawnX, int& spawnY, bool manualSpawn,
                                             SeededRandom& random) {
    bool foundDoor = manualSpawn;
    for (std::size_t y = 0; y < count; ++y) {
        const std::string_view line = rows[count - 1 - y];
        for (std::size_t x = 0; x < line.size(); ++x) {
            const char digit = line[x];
            if (digit < '0' || digit > '9') {
                continue;
            }
            const bool wasFound = foundDoor;
            BlockData cell = getTypeFromNumber(digit - '0', foundDoor, random);
            const int cx = static_cast<int>(x);
            const int cy = static_cast<int>(y);
            if (!wasFound && foundDoor) {
                spawnX = cx;
                spawnY = cy;
            }
            grid.Replace(cx, cy, std::move(cell));
        }
    }
    // The topper of a cell depends only on the cell and the one above, so the order of this pass is free, and
    // only the layout's own cells can be solid.
    std::size_t widest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        widest = std::max(widest, rows[i].size());
    }
    const int columns = std::min(grid.Width(), static_cast<int>(widest));
    const int height = std::min(grid.Height() - 1, static_cast<int>(count));
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < height; ++y) {
            BlockData& cell = grid.At(x, y);
            if (cell.Solid() && WorldGeneration::ShouldGetTopper(grid, x, y)) {
                cell.SetTop(true);
            }
        }
    }
}

} // namespace game
