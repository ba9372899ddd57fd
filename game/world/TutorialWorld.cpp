#include "game/world/TutorialWorld.h"

#include "game/framework/SeededRandom.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/world/ModuleGenerator.h"
#include "game/world/WorldGeneration.h"

#include <array>
#include <cstdlib>

namespace game {

namespace {

enum class Builder { SlopeLeftAndRight, SlopeLeftTwice, SlopeRightTwice, SlopeRight, SlopeLeft };

struct TutorialArea {
    int moduleRow;
    int position;
    int xMin;
    int xMax;
    int entrance;
    bool first;
    bool last;
    Builder builder;
};

constexpr std::array<TutorialArea, 7> Areas{{
    {0, 0, 37, 51, 0, true, true, Builder::SlopeLeftAndRight},
    {1, 0, 28, 36, 0, true, false, Builder::SlopeLeftTwice},
    {1, 1, 52, 60, 1, false, true, Builder::SlopeRightTwice},
    {2, 0, 28, 32, 0, true, false, Builder::SlopeRight},
    {2, 3, 56, 61, 3, false, true, Builder::SlopeLeft},
    {3, 0, 32, 40, 0, true, false, Builder::SlopeRightTwice},
    {3, 1, 48, 56, 1, false, true, Builder::SlopeLeftTwice},
}};
constexpr int ModuleRows = 4;
constexpr int SpawnX = 44;

std::unique_ptr<ModuleGenerator> Make(Builder builder, const ModuleBuildContext& context) {
    switch (builder) {
    case Builder::SlopeLeftAndRight:
        return std::make_unique<SlopeLeftAndRightModuleGenerator>(context);
    case Builder::SlopeLeftTwice:
        return std::make_unique<SlopeLeftTwiceModuleGenerator>(context);
    case Builder::SlopeRightTwice:
        return std::make_unique<SlopeRightTwiceModuleGenerator>(context);
    case Builder::SlopeRight:
        return std::make_unique<SlopeRightModuleGenerator>(context);
    case Builder::SlopeLeft:
        return std::make_unique<SlopeLeftModuleGenerator>(context);
    }
    return nullptr;
}

bool SkipsFluff(int y) {
    return y == 7 || y == 8 || y == 9 || y == 14 || y == 15 || y == 16;
}

} // namespace

TutorialWorld::TutorialWorld(const GenerationContext& context, SeededRandom& random)
    : context_(context), random_(&random),
      shared_(context.Random != nullptr ? context.Random : &Zub2RandomUtilities::SharedRandom()) {}

SeededRandom TutorialWorld::OwnRandomFor(std::int64_t worldSeed) {
    return SeededRandom(worldSeed ^ 0x5DEECE66DLL);
}

void TutorialWorld::incrementRow(int ceilingIncrease) {
    floorY = ceilingY;
    ceilingY += ceilingIncrease;
    entrances = std::move(exits);
    exits.clear();
    ++row;
    col = 0;
}

void TutorialWorld::Generate(Map& map) {
    blockData = BlockGrid(worldWidth, worldHeight);
    ModuleAreaTable areas(22, 12);
    entrances = {ModuleConnection(nullptr, SpawnX, SpawnX, 0, PatchDirection::None)};
    exits.clear();
    row = 0;
    col = 0;
    floorY = 0;
    ceilingY = 8;

    const QDifficultyManager difficulty = context_.Difficulty();
    const ModuleBuildContext builders{&blockData, random_, shared_, difficulty,
                                      context_.Debug.LogWorldGenDetails};
    // The builders stay alive with the map's areas, which name them.
    for (int moduleRow = 0; moduleRow < ModuleRows; ++moduleRow) {
        for (const TutorialArea& placed : Areas) {
            if (placed.moduleRow != moduleRow) {
                continue;
            }
            col = placed.position;
            const ModuleConnection& entrance = entrances.at(static_cast<std::size_t>(placed.entrance));
            auto area = std::make_shared<ModuleArea>(placed.xMin, placed.xMax, floorY, ceilingY - 1, entrance,
                                                     placed.first, placed.last, false);
            std::shared_ptr<ModuleGenerator> builder = Make(placed.builder, builders);
            area->Generator = builder;
            const std::vector<ModuleConnection> built = builder->Build(area);
            exits.insert(exits.end(), built.begin(), built.end());
            areas.Set(moduleRow, placed.position, area);
        }
        incrementRow(4);
    }

    for (const ModuleConnection& entrance : entrances) {
        if (BlockData* portal = blockData.Find(entrance.X, floorY)) {
            portal->SetSolidLayers(1);
            portal->SetTop(true);
            portal->SetPortal();
        }
    }
    WorldGeneration::SetPortalY(floorY);

    const FluffContext fluff{shared_, difficulty, floorY, context_.Owns(Treasure::DeliverySlip), false};
    for (int x = 0; x < worldWidth; ++x) {
        for (int y = 1; y <= worldHeight - 2; ++y) {
            if (!SkipsFluff(y)) {
                const BlockData& cell = blockData.At(x, y);
                if (std::abs(x - SpawnX) <= 4 && y <= 3 && cell.Solid() && !cell.Meta().Fluff) {
                    WorldGeneration::TryAddingFluffAt(blockData, x, y, *random_, 4, fluff);
                } else if (y < 16 && WorldGeneration::IsFluffAllowedAt(blockData, x, y)) {
                    WorldGeneration::TryAddingFluffAt(blockData, x, y, *random_, 0, fluff);
                }
            }
            if (WorldGeneration::ShouldGetTopper(blockData, x, y)) {
                blockData.At(x, y).SetTop(true);
            }
        }
    }
    blockData.At(SpawnX, 0).SetTop(true);
    map = Map(std::move(blockData), std::move(areas), SpawnX, 0);
}

} // namespace game
