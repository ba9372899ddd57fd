#pragma once

#include "game/world/GenerationContext.h"
#include "game/world/Map.h"

#include <cstdint>

namespace game {

class SeededRandom;

// The small fixed map of the first run: four rows of module areas at fixed columns, each built by a fixed
// builder, ending in a row of portals. The paths inside the areas and the fluff vary from run to run.
class TutorialWorld {
public:
    static constexpr int gridWidth = 4;
    static constexpr int gridHeight = 4;
    static constexpr int worldWidth = 88;
    static constexpr int worldHeight = 48;
    static constexpr int vGridWidth = 16;
    static constexpr int halfVGridWidth = 8;
    static constexpr int doubleSlopeGridWidth = 8;
    static constexpr int singleSlopeGridWidth = 4;
    static constexpr int PortalRow = 20;

    // The builders and the fluff draw on random, a generator of the tutorial's own (the game seeds it from
    // the asked-for world seed, or from the clock); the fluff chance, its height and the layer counts draw on
    // the context's shared generator.
    TutorialWorld(const GenerationContext& context, SeededRandom& random);

    // The tutorial's own generator for a given world seed, kept apart from the shared stream so that the
    // shared draws stay in their order.
    static SeededRandom OwnRandomFor(std::int64_t worldSeed);

    void Generate(Map& map);

private:
    void incrementRow(int ceilingIncrease);

    GenerationContext context_;
    SeededRandom* random_;
    SeededRandom* shared_;
    BlockGrid blockData;
    int row = 0;
    int col = 0;
    int floorY = 0;
    int ceilingY = 0;
    std::vector<ModuleConnection> entrances;
    std::vector<ModuleConnection> exits;
};

} // namespace game
