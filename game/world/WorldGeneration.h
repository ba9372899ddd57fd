#pragma once

#include "game/framework/Zub2RandomUtilities.h"
#include "game/world/GenerationContext.h"
#include "game/world/Map.h"
#include "game/world/ModuleGenerator.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class Patch;

// What the hazard choice reads: the difficulty of the run and the current environment.
struct HazardContext {
    QDifficultyManager Difficulty;
    game::Environment Environment = game::Environment::Forest;
};

// What fluff placement reads besides the grid.
struct FluffContext {
    // The shared generator: the fluff chance, its height and the layer counts always draw here.
    SeededRandom* Shared = nullptr;
    QDifficultyManager Difficulty;
    int PortalY = 0;
    bool DeliverySlip = false;
    // The development test set keeps the rows beside the spawn free.
    bool KeepLowRowsFree = false;
};

// Builds one home map of a run, from the shared generator's state and the context, and its ten secret rooms.
class WorldGeneration {
public:
    static constexpr int entranceBuffer = 2;
    static constexpr int minModuleWidth = 6;

    explicit WorldGeneration(GenerationContext context);
    WorldGeneration(const WorldGeneration&) = delete;
    WorldGeneration& operator=(const WorldGeneration&) = delete;
    ~WorldGeneration();

    void GenerateWorld(Map& homeMap, std::vector<Map>& secretRoomMaps);
    // The home map alone: every step of GenerateWorld but the secret rooms, which come last.
    void GenerateHomeMap(Map& homeMap);
    // The same steps on a grid of any size, for tests and tools.
    void GenerateHomeMapOn(BlockGrid grid, Map& homeMap);

    // The portal row of the last generated map.
    static int PortalY() { return portalY_; }
    static void SetPortalY(int y) { portalY_ = y; }

    // The type of the solid cell (x, y): a plain block or, with small weights, a hazard that is unlocked and
    // has none of its kind too near. One draw.
    static BlockType DecideOnHazard(const BlockGrid& grid, int x, int y, const HazardContext& context,
                                    SeededRandom& random);
    static bool IsFluffAllowedAt(const BlockGrid& grid, int x, int y);
    // Stacks fluff on (x, y); forceFluffHeight above 0 fixes the height.
    static void TryAddingFluffAt(BlockGrid& grid, int x, int y, SeededRandom& random, int forceFluffHeight,
                                 const FluffContext& context);
    static bool chanceOfFluffCoin(SeededRandom& random, const QDifficultyManager& difficulty);
    static bool ShouldGetTopper(const BlockGrid& grid, int x, int y);
    static ModuleGenerator::BonusItem chooseBonusItem(int y, bool allowElevator, int mapHeight,
                                                      SeededRandom& random);
    // Whether an elevator on (x, y) has a landing: a solid cell with air above, minRise to maxRise - 1 rows
    // up.
    static bool HasElevatorLanding(const BlockGrid& grid, int x, int y, int minRise, int maxRise);

    // The candidate walk of the module choice: subtracting each weight from r in turn, the first candidate
    // after which r is at most 0 (the first when none is reached).
    static std::size_t PickByWeight(const std::vector<int>& weights, int r);

    std::vector<ModuleConnection> findAndApplyModule(const std::shared_ptr<ModuleArea>& area, int row,
                                                     int column, int maxColumn, int floorY, bool allowDeadEnd,
                                                     bool allowBonusArea);
    std::shared_ptr<ModuleGenerator> chooseFirstColumnGenerator(const ModuleArea& area, int row);
    std::shared_ptr<ModuleGenerator> chooseLastColumnGenerator(const ModuleArea& area, int row);

    // Builder names with how many areas each built, in the order first used.
    const std::vector<std::pair<std::string, int>>& BuildersUsed() const { return tally_; }
    const std::vector<std::shared_ptr<Patch>>& Patches() const { return patches_; }
    // The grid under construction (for tests that drive single steps).
    BlockGrid& Grid() { return grid_; }
    void UseGrid(BlockGrid grid);

private:
    struct RowState;

    void SetUp(BlockGrid grid);
    void BuildRows();
    void BuildRow(RowState& row);
    struct ColumnBounds;
    struct ColumnModule;
    void ColumnStep(RowState& row, int c);
    ColumnBounds ChooseColumnBounds(RowState& row, int c);
    void EndNarrowColumn(RowState& row, int c, const ColumnBounds& bounds);
    std::optional<ColumnModule> BuildColumnModule(RowState& row, int c, const ColumnBounds& bounds);
    ColumnModule BuildFirstRowModule(RowState& row, int c);
    void SettleColumnEnds(RowState& row, int c, const ColumnBounds& bounds, const ColumnModule& module);
    void RedactDeadEndBefore(RowState& row, int c);
    void PlacePortalOnExits(const RowState& row, const std::vector<ModuleConnection>& exits);
    void AdvanceRowMinX(RowState& row, int c, const ModuleArea& area);
    bool Details() const { return context_.Debug.LogWorldGenDetails; }
    bool DeadEndLogs() const { return context_.Debug.LogDeadEnds; }
    void RecordDeadEnd(RowState& row, int c, int minX, int maxX, bool markEntranceCell);
    bool IsSafeDeadEnd(const RowState& row, int c) const;
    void Tally(std::string_view name);
    std::shared_ptr<Patch> MakeDeadEndPatch(const ModuleConnection& entrance);

    // The passes after the rows, in their order.
    void ClearRowZeroJunctions();
    void DressCells();
    void ClearItemsOffOnOffHazards();
    void PlaceFirstWorldTreasureCells();
    void PlaceDevelopmentTestSet();
    void PlaceWildCritter();
    void BuildSecretRooms(std::vector<Map>& secretRoomMaps);

    BlockType decideOnHazard(int x, int y);
    void CheckElevator(int x, int y);
    ModuleBuildContext BuilderContext();

    GenerationContext context_;
    QDifficultyManager difficulty_;
    SeededRandom* random_ = nullptr;
    BlockGrid grid_;
    ModuleAreaTable areas_;
    std::vector<std::shared_ptr<Patch>> patches_;
    std::vector<std::shared_ptr<ModuleGenerator>> generators_;
    std::shared_ptr<ModuleGenerator> nothingGenerator_;
    std::vector<std::pair<std::string, int>> tally_;
    // Hazards placed so far by the dressing pass, per kind, for the spacing tests.
    std::array<std::vector<GridPoint>, BlockTypeCount> placedHazards_;
    // The one weight table of the hazard choice, emptied and refilled for every cell.
    WeightedTable<BlockType> hazardWeight_;
    int width_ = 0;
    int height_ = 0;
    int mid_ = 0;
    int portalRow_ = -1;
    bool portalPlaced_ = false;

    static inline int portalY_ = 0;
};

} // namespace game
