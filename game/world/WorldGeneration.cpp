/*
 * Builds the home map and its secret rooms cell by cell from one random generator. Rows are
 * stacked upward from the spawn: an entrance gets a module or ends there, and the exits of a row's
 * modules become the entrances of the next row, until another row might not fit and the exits of
 * the last one get the portal. Passes over the finished grid then add hazards, fluff, toppers,
 * treasure and test cells, in an order that later passes rely on. The steps share the grid, the
 * module areas and the generator, so adding, dropping or moving a single draw changes what the
 * same seed makes after it. SetUp has to come before each build, because the finished grid and
 * areas are moved into the Map.
 */
#include "game/world/WorldGeneration.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemClock.h"
#include "game/framework/DesignValues.h"
#include "game/framework/ListExtensions.h"
#include "game/framework/SeededRandom.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/world/Patch.h"
#include "game/world/SecretRoomGenerators.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace game {

namespace {

bool IsOnOffHazard(const BlockData& cell) {
    return BlockData::IsOnOffHazardBlock(cell);
}

// Scans the square around (x, y), clipped to the grid, with both edges included and the cell
// itself counted. With radius 4 and a mine at (20, 30), the cell (24, 34) is refused and (25, 30)
// is allowed.
bool NoneOfTypeNear(const BlockGrid& grid, int x, int y, BlockType type, int radius) {
    const int x0 = std::max(0, x - radius);
    const int x1 = std::min(grid.Width() - 1, x + radius);
    const int y0 = std::max(0, y - radius);
    const int y1 = std::min(grid.Height() - 1, y + radius);
    for (int cx = x0; cx <= x1; ++cx) {
        for (int cy = y0; cy <= y1; ++cy) {
            if (grid.At(cx, cy).Type() == type) {
                return false;
            }
        }
    }
    return true;
}

// The spacings are used as inclusive radii, so two mines end up at least five cells apart on one
// of the axes.
constexpr int MineSpacing = 4;
constexpr int SpinnerTurretSpacing = 7;

// The weighted hazard choice; noneNear(type, radius) answers the spacing tests.
template <class NoneNear>
BlockType ChooseHazard(const BlockGrid& grid, int x, int y, const HazardContext& context,
                       SeededRandom& random, WeightedTable<BlockType>& weights, NoneNear&& noneNear) {
    // The table may be a reused member that still holds the entries of the previous cell, so it is
    // emptied first.
    weights.clear();
    const QDifficultyManager& difficulty = context.Difficulty;
    float regular = difficulty.RegularBlockWeight();
    const int world = difficulty.Inputs().World;
    // The cast comes first so that the sum is made in 64 bits. The requirements are tested against
    // this running row count, not against the row inside the current map.
    const std::int64_t row =
        static_cast<std::int64_t>(difficulty.Inputs().TotalHeight) + y + difficulty.ZudododedRowModifier();
    const auto passes = [&](const HazardReq& req) {
        return HazardReq::Passes(req, world, row, context.Environment);
    };
    // An admitted hazard weighs 1 and also adds 1 to the plain block, so more kinds of hazard
    // raise the share of hazards less than they otherwise would. With a regular weight of 20 and
    // two admitted kinds the table is 1, 1 and 22: each hazard has 1 chance in 24.
    const auto admit = [&](BlockType type) {
        weights.emplace_back(type, 1.0f);
        regular += 1.0f;
    };
    // A mine needs a cell whose top is already set when the draw is made. DressCells hands out its
    // own toppers after this draw, so those do not count here.
    if (grid.Read(x, y).Top() && passes(DesignValues::Mine::Req) && noneNear(BlockType::Mine, MineSpacing)) {
        admit(BlockType::Mine);
    }
    if (passes(DesignValues::FourWayTurret::Req) &&
        noneNear(BlockType::FourWayTurret, DesignValues::FourWayTurret::MinSpacing)) {
        admit(BlockType::FourWayTurret);
    }
    // Brittle and phase blocks are offered where the cell is one block thick, with nothing solid
    // directly above or below it.
    if (!grid.IsSolid(x, y - 1) && !grid.IsSolid(x, y + 1)) {
        if (passes(DesignValues::Brittle::Req)) {
            admit(BlockType::BrittleBlock);
        }
        if (passes(DesignValues::Phase::Req)) {
            admit(BlockType::Phase);
        }
    }
    if (passes(DesignValues::SpinnerTurret::Req) &&
        noneNear(BlockType::SpinnerTurret, SpinnerTurretSpacing)) {
        admit(BlockType::SpinnerTurret);
    }
    // The plain block is added in any case, so the table is never empty and the draw has a result
    // even when no hazard passes.
    weights.emplace_back(BlockType::Block, regular);
    return Zub2RandomUtilities::GetWeightedRandomItem(weights, random);
}

// The generator's debug lines: formatted only when their switch is on.
template <class... Args> void LogWhen(bool on, std::string_view pattern, const Args&... args) {
    // The switch spares the formatting, not the arguments: they are evaluated at the call even
    // when logging is off, so they must be valid and free of side effects.
    if (on) {
        engine::Log::Info(engine::Format(pattern, args...));
    }
}

std::size_t Index(int column) {
    return static_cast<std::size_t>(column);
}

// Rounds to three decimals: 12.3456 becomes "12.346". snprintf cuts the text at the buffer size
// rather than writing past it.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

} // namespace

// The state of the row being built, kept from row to row by BuildRows. The row covers floorY to
// yMax inclusive, so h must stay equal to yMax - floorY + 1. The column steps read current and
// append to next, which replaces current when the row is done.
struct WorldGeneration::RowState {
    int index = 0;
    int floorY = 0;
    int yMax = 0;
    int h = 0;
    bool portalRow = false;
    // The leftmost x still free for the next column. It moves right as the columns are built from
    // left to right.
    int minX = 1;
    // Set once a dead end is recorded in this row; from then on the later columns are not offered
    // the empty module.
    bool hasDeadEnd = false;
    std::vector<std::shared_ptr<Patch>> patches;
    std::vector<ModuleConnection> current;
    std::vector<ModuleConnection> next;
};

// The parameter has been moved from by the time the difficulty is made, so the initialisers read
// the member context_, which must therefore be declared before the two others. The generator is
// not owned: the caller's must outlive this object, and without one the shared generator is used.
WorldGeneration::WorldGeneration(GenerationContext context)
    : context_(std::move(context)), difficulty_(context_.Difficulty()),
      random_(context_.Random != nullptr ? context_.Random : &Zub2RandomUtilities::SharedRandom()) {}

WorldGeneration::~WorldGeneration() = default;

// The context carries the address of the grid_ member, not of a particular grid. Module generators
// made from it follow later assignments to grid_, but must not be used once this object is gone or
// while grid_ is moved out.
ModuleBuildContext WorldGeneration::BuilderContext() {
    return ModuleBuildContext{&grid_, random_, random_, difficulty_, context_.Debug.LogWorldGenDetails};
}

// Takes over the grid and derives what depends on its size. With a width of 41, mid_ is 20.
void WorldGeneration::UseGrid(BlockGrid grid) {
    grid_ = std::move(grid);
    width_ = grid_.Width();
    height_ = grid_.Height();
    mid_ = width_ / 2;
    const ModuleBuildContext builder = BuilderContext();
    generators_ = {std::make_shared<SlopeRightModuleGenerator>(builder),
                   std::make_shared<SlopeLeftModuleGenerator>(builder),
                   std::make_shared<SlopeRightTwiceModuleGenerator>(builder),
                   std::make_shared<SlopeLeftTwiceModuleGenerator>(builder),
                   std::make_shared<SlopeLeftAndRightModuleGenerator>(builder),
                   std::make_shared<ZigZagModuleGenerator>(builder)};
    nothingGenerator_ = std::make_shared<EmptyModuleGeneration>(builder);
    // No row after the first is planned below the minimum row size, so the height divided by that
    // minimum bounds the number of rows. A height of 100 and a minimum of 5 would give 20.
    areas_ = ModuleAreaTable(height_ / DesignValues::RowSize.Min(), width_ / 6);
}

// The home map comes first because the rooms draw from the same generator: swapping the two would
// change both for a given seed. The list is cleared since BuildSecretRooms appends to it.
void WorldGeneration::GenerateWorld(Map& homeMap, std::vector<Map>& secretRoomMaps) {
    const double started = engine::SystemClock::SteadySeconds();
    GenerateHomeMap(homeMap);
    secretRoomMaps.clear();
    BuildSecretRooms(secretRoomMaps);
    if (context_.Debug.LogWorldGenDetails) {
        engine::Log::Info("Generation time: " + Seconds(engine::SystemClock::SteadySeconds() - started));
        std::string builders = "Builders used:\n";
        for (const auto& [name, count] : tally_) {
            builders += name + ": " + std::to_string(count) + "\n";
        }
        engine::Log::Info(builders);
    }
}

void WorldGeneration::GenerateHomeMap(Map& homeMap) {
    GenerateHomeMapOn(BlockGrid(difficulty_.WorldWidth(), difficulty_.WorldHeight()), homeMap);
}

// The order of the passes matters. Junction marks go before dressing, which puts no fluff on
// junctions; the hazard clean-up follows the dressing that places hazards; the test set follows
// the treasure cells because it yields to them. The last line empties grid_ and areas_ into the
// map and passes on the cell that SetUp made the spawn.
void WorldGeneration::GenerateHomeMapOn(BlockGrid grid, Map& homeMap) {
    SetUp(std::move(grid));
    BuildRows();
    ClearRowZeroJunctions();
    DressCells();
    ClearItemsOffOnOffHazards();
    PlaceFirstWorldTreasureCells();
    PlaceDevelopmentTestSet();
    PlaceWildCritter();
    homeMap = Map(std::move(grid_), std::move(areas_), mid_, 1);
}

void WorldGeneration::SetUp(BlockGrid grid) {
    UseGrid(std::move(grid));
    patches_.clear();
    tally_.clear();
    // The hazard positions belong to the previous grid; left in place they would push hazards away
    // from cells that have no neighbour of that type now.
    for (auto& placed : placedHazards_) {
        placed.clear();
    }
    portalRow_ = -1;
    portalPlaced_ = false;

    // The junction mark keeps fluff off the spawn cell, since TryAddingFluffAt turns junctions
    // away.
    if (BlockData* spawn = grid_.Find(mid_, 1)) {
        spawn->SetSolidLayers(1);
        spawn->SetTop(true);
        spawn->EditMeta().Junction = true;
    }
}

// Stacks the rows until the next one might not fit. The first row starts on y 2, above the spawn,
// with one entrance on each side of it, and has the maximum height: with a maximum of 8 it covers
// rows 2 to 9. A row that yields no exits leaves the rows above it empty, and the missing portal
// is then logged as an error.
void WorldGeneration::BuildRows() {
    RowState row;
    row.current = {ModuleConnection(nullptr, mid_ - 1, mid_ - 1, 0, PatchDirection::None),
                   ModuleConnection(nullptr, mid_ + 1, mid_ + 1, 0, PatchDirection::None)};
    row.floorY = 2;
    row.yMax = DesignValues::RowSize.Max() + 1;
    row.h = row.yMax + 1 - row.floorY;
    while (true) {
        // One more than the highest row the next module row could reach. With a height of 100 and
        // a maximum row size of 8, a row ending at 91 gives 100 and is the last; one ending at 90
        // gives 99, and the next row can end at 98 at most.
        const int lookAhead = row.yMax + 1 + DesignValues::RowSize.Max();
        row.portalRow = lookAhead >= height_;
        BuildRow(row);
        // Drawn before the test for the last row, so one height is drawn and dropped at the end.
        // Moving it below the break would shift the draws of the dressing passes.
        const int nextHeight = DesignValues::RowSize.Next(*random_);
        row.current = std::move(row.next);
        // A moved-from vector holds no promised content, so it is cleared before the next row
        // appends to it.
        row.next.clear();
        ++row.index;
        if (lookAhead >= height_) {
            break;
        }
        row.floorY = row.yMax + 1;
        row.h = nextHeight;
        row.yMax = row.floorY + row.h - 1;
    }
    if (!portalPlaced_) {
        engine::Log::Error(engine::Format("World generation made no portal (world {0}, portal row {1})",
                                          context_.World, portalRow_));
    }
}

// Runs the columns from left to right, then builds the patches they left behind. The patches wait
// until the whole row stands, because a later column can still change what surrounds an earlier
// exit.
void WorldGeneration::BuildRow(RowState& row) {
    if (row.portalRow) {
        // Set before any module of the row, so that a portal row without a module never leaves the previous
        // map's value in place.
        portalRow_ = row.yMax;
        SetPortalY(row.yMax);
    }
    row.minX = 1;
    row.hasDeadEnd = false;
    row.patches.clear();
    for (int c = 0; c < static_cast<int>(row.current.size()); ++c) {
        ColumnStep(row, c);
    }
    for (const auto& patch : row.patches) {
        patch->Build(grid_, *random_, patch->BuildTime() != PatchBuildTime::BuildDuringGeneration,
                     context_.Debug.LogWorldGenDetails);
    }
    patches_.insert(patches_.end(), row.patches.begin(), row.patches.end());
}

// A dead end is safe when the entrance to its left lies within one column of the exit that led
// here, so no dead end has to be recorded. With that exit at x 20, a left entrance at 19, 20 or 21
// is near enough. The first column has no left neighbour and is never safe.
bool WorldGeneration::IsSafeDeadEnd(const RowState& row, int c) const {
    if (c < 1) {
        return false;
    }
    const ModuleConnection& entrance = row.current[static_cast<std::size_t>(c)];
    return std::abs(row.current[static_cast<std::size_t>(c - 1)].X - entrance.PrevExit.x) <= 1;
}

// Makes the patch at the exit of the module below, not at the entrance of this row, and links it
// to that cell. When the cell is off the grid the patch is still returned, without a link.
std::shared_ptr<Patch> WorldGeneration::MakeDeadEndPatch(const ModuleConnection& entrance) {
    auto patch =
        std::make_shared<Patch>(PatchBuildTime::BuildDuringGeneration, PatchType::DeadEnd,
                                entrance.PrevExit.x, entrance.PrevExit.y, 1.0f, entrance.PatchDir, 0.0f);
    if (BlockData* cell = grid_.Find(entrance.PrevExit.x, entrance.PrevExit.y)) {
        cell->EditMeta().Patch = patch;
    }
    return patch;
}

// Marks an entrance that leads nowhere: a patch for the row, the dead-end mark on the exit below
// and an area flagged as a dead end. The entrance cell is marked too when markEntranceCell is set,
// which the callers do when no module was built over it.
void WorldGeneration::RecordDeadEnd(RowState& row, int c, int minX, int maxX, bool markEntranceCell) {
    const ModuleConnection& entrance = row.current[static_cast<std::size_t>(c)];
    const int last = static_cast<int>(row.current.size()) - 1;
    row.patches.push_back(MakeDeadEndPatch(entrance));
    if (markEntranceCell) {
        if (BlockData* cell = grid_.Find(entrance.X, row.floorY)) {
            cell->EditMeta().DeadEnd = true;
        }
    }
    if (BlockData* cell = grid_.Find(entrance.PrevExit.x, entrance.PrevExit.y)) {
        cell->EditMeta().DeadEnd = true;
    }
    // The bounds can arrive reversed when a neighbour is close, so they are put in order here: a
    // minX of 30 and a maxX of 28 become an area from 28 to 30.
    areas_.Set(row.index, c,
               std::make_shared<ModuleArea>(std::min(minX, maxX), std::max(minX, maxX), row.floorY, row.yMax,
                                            entrance, c == 0, c == last, true));
    row.hasDeadEnd = true;
}

// Counts by linear search in a list, which keeps the names in order of first use for the log. The
// name is copied into a string of its own, so the entry does not depend on the generator that
// supplied it.
void WorldGeneration::Tally(std::string_view name) {
    for (auto& [builder, count] : tally_) {
        if (builder == name) {
            ++count;
            return;
        }
    }
    tally_.emplace_back(std::string(name), 1);
}

// The x range one column's module may take, and the narrower range its own edges are drawn from.
struct WorldGeneration::ColumnBounds {
    int minX = 0;
    int maxX = 0;
    int moduleMinX = 0;
    int moduleMaxX = 0;
};

// What was built for one column. An empty list of exits is a valid result and makes
// SettleColumnEnds treat the column as a dead end.
struct WorldGeneration::ColumnModule {
    std::shared_ptr<ModuleArea> area;
    std::vector<ModuleConnection> exits;
};

// Takes one entrance through choosing the bounds, building the module and settling its ends. Too
// narrow a space, or a module that could not be started, ends the step early with the dead end
// already dealt with.
void WorldGeneration::ColumnStep(RowState& row, int c) {
    LogWhen(Details(), "Row {0} entrance/col {1} is at {2}", row.index, c, row.current[Index(c)].X);
    const ColumnBounds bounds = ChooseColumnBounds(row, c);
    if (bounds.maxX - bounds.minX < minModuleWidth) {
        EndNarrowColumn(row, c, bounds);
        return;
    }
    const std::optional<ColumnModule> module = BuildColumnModule(row, c, bounds);
    if (!module) {
        return;
    }
    // The exits have to be in row.next before AdvanceRowMinX runs, since it looks at the last of
    // them. Appending column by column also sets the order of the entrances of the next row.
    row.next.insert(row.next.end(), module->exits.begin(), module->exits.end());
    SettleColumnEnds(row, c, bounds, *module);
    row.patches.insert(row.patches.end(), module->area->Patches.begin(), module->area->Patches.end());
    PlacePortalOnExits(row, module->exits);
    AdvanceRowMinX(row, c, *module->area);
    // The generator is unset when no candidate fitted the area, so there is no name to count.
    if (module->area->Generator) {
        Tally(module->area->Generator->Name());
    }
}

// Finds how far the column may reach, then draws the module's own edges inside that. The outer
// columns may reach about h to each side of the entrance, plus a small draw; the inner ones are
// held by the previous column on the left and the next entrance on the right. The new left limit
// is written back to row.minX for the steps that follow.
WorldGeneration::ColumnBounds WorldGeneration::ChooseColumnBounds(RowState& row, int c) {
    const int last = static_cast<int>(row.current.size()) - 1;
    const int x = row.current[Index(c)].X;
    const int h = row.h;
    ColumnBounds bounds;
    bounds.minX = row.minX;
    // The limits 1 here and width_ - 2 below keep the outermost column on each side of the grid
    // free.
    if (c == 0) {
        bounds.minX = std::max(1, x - h - random_->Next(0, 3));
    } else if (c == last) {
        bounds.minX = std::max(bounds.minX, x - h - random_->Next(0, 2));
    }
    // Testing for the last column first also covers a row with a single entrance, where c is both
    // 0 and last and current[1] does not exist.
    if (c == last) {
        bounds.maxX = std::min(x + h + random_->Next(0, 2), width_ - 2);
    } else if (c > 0) {
        bounds.maxX = std::min(x + h + random_->Next(0, 2), row.current[Index(c + 1)].X - entranceBuffer);
    } else {
        bounds.maxX = std::min(x + h, row.current[1].X - entranceBuffer);
    }
    row.minX = bounds.minX;

    const bool edge = c == 0 || c == last;
    const int half = (bounds.minX + bounds.maxX) / 2;
    const int minUpperBound = edge ? x - h : half - 3;
    bounds.moduleMinX = bounds.minX;
    // Draws the left edge only when there is a range to draw from, else the edge stays at minX.
    // For an inner column with bounds 20 and 40 the middle is 30, so the left edge comes from 20
    // to 27 and the right one from 33 to 40. The std::min with x, like the std::max below, stops a
    // drawn edge from passing the entrance.
    if (minUpperBound >= bounds.minX) {
        bounds.moduleMinX = std::min(x, random_->Next(bounds.minX, minUpperBound));
    }
    LogWhen(Details(), "row {0} col {1} moduleMinX {2} moduleMinXUpperBound {3} minX {4}", row.index, c,
            bounds.moduleMinX, minUpperBound, bounds.minX);
    const int maxLowerBound = edge ? x + h : half + 3;
    bounds.moduleMaxX = maxLowerBound;
    if (maxLowerBound <= bounds.maxX) {
        bounds.moduleMaxX = std::max(x, random_->Next(maxLowerBound, bounds.maxX));
    }
    LogWhen(Details(), "row {0} col {1} moduleMaxX {2} moduleMaxXLowerBound {3} maxX {4}", row.index, c,
            bounds.moduleMaxX, maxLowerBound, bounds.maxX);
    return bounds;
}

void WorldGeneration::EndNarrowColumn(RowState& row, int c, const ColumnBounds& bounds) {
    if (IsSafeDeadEnd(row, c)) {
        LogWhen(DeadEndLogs(), "SAFE DEADEND at row {0} col {1}", row.index, c);
        return;
    }
    LogWhen(DeadEndLogs(), "DEAD END CASE 1 row {0} column {1}, minX {2} maxX {3} minModuleWidth {4}",
            row.index, c, bounds.minX, bounds.maxX, minModuleWidth);
    RecordDeadEnd(row, c, bounds.minX, bounds.maxX, true);
    // Bounds may be reversed here, so the smaller one is handed on: a minX of 30 and a maxX of 27
    // let the next column start from 27.
    row.minX = std::min(bounds.minX, bounds.maxX);
}

// Returns nothing when the entrance has already been recorded as a dead end, so the caller must
// not settle it again. A module without exits is returned as usual and settled by the caller.
std::optional<WorldGeneration::ColumnModule> WorldGeneration::BuildColumnModule(RowState& row, int c,
                                                                                const ColumnBounds& bounds) {
    if (row.index == 0) {
        return BuildFirstRowModule(row, c);
    }
    if (bounds.moduleMaxX < bounds.moduleMinX) {
        // Reversed bounds leave no room for a module: the entrance is a dead end like a narrow one.
        engine::Log::Warning(engine::Format("row {0} col {1} has no room between {2} and {3}", row.index, c,
                                            bounds.moduleMinX, bounds.moduleMaxX));
        RecordDeadEnd(row, c, bounds.minX, bounds.maxX, true);
        return std::nullopt;
    }
    const int n = static_cast<int>(row.current.size());
    ColumnModule module;
    module.area = std::make_shared<ModuleArea>(bounds.moduleMinX, bounds.moduleMaxX, row.floorY, row.yMax,
                                               row.current[Index(c)], c == 0, c == n - 1, false);
    // The empty module is allowed only with more than one entrance in the row and no dead end
    // recorded so far; a lone entrance is thus not ended by choice, which would cut off the way
    // up.
    module.exits =
        findAndApplyModule(module.area, row.index, c, n - 1, row.floorY, n > 1 && !row.hasDeadEnd, true);
    return module;
}

// The first row leaves the spawn by fixed slopes: left from the left entrance, right from the right one.
WorldGeneration::ColumnModule WorldGeneration::BuildFirstRowModule(RowState& row, int c) {
    // The generators are made directly and not asked whether they can build. The areas are 2h
    // columns wide: with h 8, an entrance at 19 gets columns 4 to 19 and one at 21 gets 21 to 36.
    const ModuleBuildContext builder = BuilderContext();
    const int last = static_cast<int>(row.current.size()) - 1;
    const ModuleConnection& entrance = row.current[Index(c)];
    const int x = entrance.X;
    const int h = row.h;
    ColumnModule module;
    std::shared_ptr<ModuleGenerator> generator;
    if (c == 0) {
        generator = std::make_shared<SlopeLeftTwiceModuleGenerator>(builder);
        module.area = std::make_shared<ModuleArea>(x + 1 - 2 * h, x, row.floorY, row.yMax, entrance, c == 0,
                                                   c == last, false);
    } else {
        generator = std::make_shared<SlopeRightTwiceModuleGenerator>(builder);
        module.area = std::make_shared<ModuleArea>(x, x + 2 * h - 1, row.floorY, row.yMax, entrance, c == 0,
                                                   c == last, false);
    }
    LogWhen(Details(), "row {0} column {1} chose generator {2}", row.index, c, generator->Name());
    module.area->Generator = generator;
    module.exits = generator->Build(module.area);
    return module;
}

// A column with exits keeps its area and may clear the dead end beside it; one without is a dead end.
void WorldGeneration::SettleColumnEnds(RowState& row, int c, const ColumnBounds& bounds,
                                       const ColumnModule& module) {
    // The area is stored before the neighbour is looked at. A column without exits keeps no area
    // of its own here; RecordDeadEnd stores a dead-end area in its place, unless the dead end is
    // safe.
    if (!module.exits.empty()) {
        areas_.Set(row.index, c, module.area);
        RedactDeadEndBefore(row, c);
        return;
    }
    if (IsSafeDeadEnd(row, c)) {
        LogWhen(DeadEndLogs(), "SAFE DEADEND at row {0} col {1}", row.index, c);
        return;
    }
    if (DeadEndLogs()) {
        const auto& parent = row.current[Index(c)].Parent;
        const std::string_view parentName =
            parent && parent->Generator ? parent->Generator->Name() : std::string_view("none");
        engine::Log::Info(engine::Format("DEAD END CASE 2 row {0} column {1} parent generator {2}", row.index,
                                         c, parentName));
    }
    RecordDeadEnd(row, c, bounds.minX, bounds.maxX, false);
}

// The dead end of the column before is no dead end once this module walls or floors its exit.
void WorldGeneration::RedactDeadEndBefore(RowState& row, int c) {
    const std::shared_ptr<ModuleArea>& previous = areas_.At(row.index, c - 1);
    if (c < 1 || !previous || !previous->IsDeadEnd) {
        return;
    }
    const ModuleConnection& before = row.current[Index(c - 1)];
    const GridPoint p = before.PrevExit;
    // The new module counts as closing the old exit when the cell to the right of it, or the one
    // above that cell, is solid. With the exit at (20, 15) these are (21, 15) and (21, 16).
    if (!grid_.IsSolid(p.x + 1, p.y) && !grid_.IsSolid(p.x + 1, p.y + 1)) {
        return;
    }
    LogWhen(DeadEndLogs(), "REDACTING DEAD END at {0}, {1}", p.x, p.y);
    areas_.Clear(row.index, c - 1);
    if (BlockData* cell = grid_.Find(p.x, p.y)) {
        cell->EditMeta().DeadEnd = false;
        cell->EditMeta().Patch = nullptr;
    }
    // RecordDeadEnd may have marked the entrance cell as well, so both marks are taken back.
    if (BlockData* cell = grid_.Find(before.X, row.floorY)) {
        cell->EditMeta().DeadEnd = false;
    }
}

// In the portal row each exit that lies on the grid gets a portal on the row's top line and is
// made solid to carry it. A single one is enough to keep BuildRows from logging the error.
void WorldGeneration::PlacePortalOnExits(const RowState& row, const std::vector<ModuleConnection>& exits) {
    if (!row.portalRow) {
        return;
    }
    for (const ModuleConnection& exit : exits) {
        if (BlockData* cell = grid_.Find(exit.X, row.yMax)) {
            cell->SetSolidLayers(1);
            cell->SetPortal();
            portalPlaced_ = true;
        }
    }
}

// The next column starts past this module, with a full buffer after an exit at its right edge.
void WorldGeneration::AdvanceRowMinX(RowState& row, int c, const ModuleArea& area) {
    // back() must not be called on an empty list, and the log arguments are evaluated even with
    // logging off, so the test cannot be left to LogWhen.
    if (!row.next.empty()) {
        LogWhen(Details(), "SETTING Minx: last exit X {0} module.XMax {1}", row.next.back().X, area.XMax);
    }
    // For an area ending at x 30, an exit at 30 makes the next column start at 30 +
    // entranceBuffer. Without such an exit it starts at 31 if the row's last entrance is at 30 or
    // beyond, else at 30 itself.
    if (!row.next.empty() && row.next.back().X >= area.XMax) {
        row.minX = area.XMax + entranceBuffer;
        LogWhen(Details(), "ADDED full buffer at row {0} col {1}", row.index, c);
    } else if (row.current.back().X >= area.XMax) {
        row.minX = area.XMax + 1;
        LogWhen(Details(), "ADDED HALF buffer at row {0} col {1}", row.index, c);
    } else {
        row.minX = area.XMax;
        LogWhen(Details(), "Set minX to previous module's XMax");
    }
}

// Takes the weights off r one after another and stops at the first that brings it to zero or
// below. With weights 2 and 3, an r of 2 gives index 0 and an r of 3 gives index 1. An r larger
// than the sum falls back to the first entry, so the list must not be empty when the result is
// used as an index.
std::size_t WorldGeneration::PickByWeight(const std::vector<int>& weights, int r) {
    for (std::size_t i = 0; i < weights.size(); ++i) {
        r -= weights[i];
        if (r <= 0) {
            return i;
        }
    }
    return 0;
}

// Picks a generator that fits the area, lets it build and may add a bonus area. The outer columns
// bring at most one candidate, chosen from their own tables; the inner ones collect the shared
// generators that can build there.
std::vector<ModuleConnection> WorldGeneration::findAndApplyModule(const std::shared_ptr<ModuleArea>& area,
                                                                  int row, int column, int maxColumn,
                                                                  int floorY, bool allowDeadEnd,
                                                                  bool allowBonusArea) {
    std::vector<std::shared_ptr<ModuleGenerator>> candidates;
    int total = 0;
    if (column == 0) {
        if (auto chosen = chooseFirstColumnGenerator(*area, row)) {
            candidates.push_back(std::move(chosen));
        }
    } else if (column == maxColumn) {
        if (auto chosen = chooseLastColumnGenerator(*area, row)) {
            candidates.push_back(std::move(chosen));
        }
    } else {
        for (const auto& generator : generators_) {
            if (generator->CanBuild(*area)) {
                candidates.push_back(generator);
                total += generator->BuildWeight();
            }
        }
    }
    if (allowDeadEnd && nothingGenerator_->CanBuild(*area)) {
        candidates.push_back(nothingGenerator_);
        total += 1;
    }
    // No candidate means no exits and no generator on the area; the caller then treats the column
    // as a dead end.
    if (candidates.empty()) {
        return {};
    }
    const int r = random_->Next(total);
    std::vector<int> weights;
    weights.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        weights.push_back(candidate->BuildWeight());
    }
    const std::shared_ptr<ModuleGenerator> chosen = candidates[PickByWeight(weights, r)];
    LogWhen(Details(), "row {0} column {1} chose generator {2}", row, column, chosen->Name());
    // The area keeps its generator: ColumnStep counts it by name, and the dead-end log of a later
    // row names it as the parent.
    area->Generator = chosen;
    std::vector<ModuleConnection> exits = chosen->Build(area);

    // The bonus area is added after Build, to the module that already stands. At the world edge it
    // is certain for a generator with a single path, or once the depth since the last bonus path
    // reaches the limit; no chance is drawn in that case, because the test below stops at always.
    if (allowBonusArea && chosen->CanBuildBonusArea(*area)) {
        const bool always =
            area->IsWorldEdge() &&
            (chosen->SinglePath() || area->LastBonusPathDepth() >=
                                         DesignValues::BonusArea::MaxModuleDepthBetweenBonusAreasOnWorldEdge);
        if (always || difficulty_.RandomChanceOfBonusArea(*random_)) {
            chosen->BuildBonusArea(*area, chooseBonusItem(floorY, true, height_, *random_));
        }
    }
    return exits;
}

// Offers what can build in the area and draws by weight. In row 1 the two-way slope is the only
// offer; from row 2 on, with all three fitting, it has 0.4 of 0.6, two draws in three. The caller
// leaves the candidate out when the result is null.
std::shared_ptr<ModuleGenerator> WorldGeneration::chooseFirstColumnGenerator(const ModuleArea& area,
                                                                             int row) {
    const ModuleBuildContext builder = BuilderContext();
    WeightedTable<std::shared_ptr<ModuleGenerator>> table;
    const auto offer = [&](std::shared_ptr<ModuleGenerator> generator, float weight) {
        if (generator->CanBuild(area)) {
            table.emplace_back(std::move(generator), weight);
        }
    };
    offer(std::make_shared<SlopeLeftAndRightModuleGenerator>(builder), 0.4f);
    if (row >= 2) {
        offer(std::make_shared<SlopeLeftModuleGenerator>(builder), 0.1f);
        offer(std::make_shared<SlopeRightModuleGenerator>(builder), 0.1f);
    }
    return Zub2RandomUtilities::GetWeightedRandomItem(table, *random_);
}

std::shared_ptr<ModuleGenerator> WorldGeneration::chooseLastColumnGenerator(const ModuleArea& area, int row) {
    const ModuleBuildContext builder = BuilderContext();
    WeightedTable<std::shared_ptr<ModuleGenerator>> table;
    const auto offer = [&](std::shared_ptr<ModuleGenerator> generator, float weight) {
        const bool canBuild = generator->CanBuild(area);
        LogWhen(Details(), "chooseLastColumnGen: generator {0} can build? {1}", generator->Name(), canBuild);
        if (canBuild) {
            table.emplace_back(std::move(generator), weight);
        }
    };
    offer(std::make_shared<SlopeLeftAndRightModuleGenerator>(builder), 0.8f);
    if (row >= 2) {
        offer(std::make_shared<SlopeLeftModuleGenerator>(builder), 0.1f);
        offer(std::make_shared<SlopeRightModuleGenerator>(builder), 0.1f);
        offer(std::make_shared<ZigZagModuleGenerator>(builder), 0.1f);
    }
    // With nothing on offer a right slope is forced without asking whether it fits, so the last
    // column always has a generator. No random number is drawn on this path.
    if (table.empty()) {
        LogWhen(Details(), "chooseLastColumnGen: forcing SlopeRight");
        return std::make_shared<SlopeRightModuleGenerator>(builder);
    }
    return Zub2RandomUtilities::GetWeightedRandomItem(table, *random_);
}

// Draws what a bonus area holds. The crate is always on offer, the elevator if allowed, and one of
// the two secret room kinds depending on the height: a y of 90 in a map of 120 rows is 0.75, which
// is compared with the threshold for the door.
ModuleGenerator::BonusItem WorldGeneration::chooseBonusItem(int y, bool allowElevator, int mapHeight,
                                                            SeededRandom& random) {
    namespace Weights = DesignValues::BonusArea::BonusItem;
    WeightedTable<ModuleGenerator::BonusItem> table;
    table.emplace_back(ModuleGenerator::BonusItem::Crate, Weights::ChanceOfCrate);
    if (allowElevator) {
        table.emplace_back(ModuleGenerator::BonusItem::Elevator, Weights::ChanceOfElevator);
    }
    // Both operands are cast because a division of whole numbers would give 0 for any row below
    // the map height.
    const float heightFraction = static_cast<float>(y) / static_cast<float>(mapHeight);
    if (heightFraction >= DesignValues::BonusArea::MinHeightPercentForSpecialSecretDoorBehavior) {
        table.emplace_back(ModuleGenerator::BonusItem::SecretRoomDoor, Weights::ChanceOfSecretRoomNearPortal);
    } else {
        table.emplace_back(ModuleGenerator::BonusItem::SecretRoom, Weights::ChanceOfSecretRoom);
    }
    return Zub2RandomUtilities::GetWeightedRandomItem(table, random);
}

// The passes after the rows.

void WorldGeneration::ClearRowZeroJunctions() {
    // Fluff is refused on junctions, so taking the mark off these cells of row 2 opens them to
    // DressCells, which runs next.
    for (const int x : {mid_ - 1, mid_ + 1, mid_ - 8, mid_ + 8}) {
        if (BlockData* cell = grid_.Find(x, 2)) {
            cell->EditMeta().Junction = false;
        }
    }
}

// The form for a grid whose hazards were not recorded here: it scans the cells around and uses a
// table of its own, so it needs no generator object.
BlockType WorldGeneration::DecideOnHazard(const BlockGrid& grid, int x, int y, const HazardContext& context,
                                          SeededRandom& random) {
    WeightedTable<BlockType> weights;
    return ChooseHazard(grid, x, y, context, random, weights,
                        [&](BlockType type, int radius) { return NoneOfTypeNear(grid, x, y, type, radius); });
}

// Gives the same spacing answers as the scan, from the recorded positions. DressCells must
// therefore record each hazard as it places it, or later cells would not keep their distance.
BlockType WorldGeneration::decideOnHazard(int x, int y) {
    // During generation every hazard of the grid was placed by this pass, so the spacing tests look them up
    // instead of scanning the square around each cell.
    const HazardContext hazards{difficulty_, context_.Environment};
    return ChooseHazard(grid_, x, y, hazards, *random_, hazardWeight_, [&](BlockType type, int radius) {
        for (const GridPoint& placed : placedHazards_[static_cast<std::size_t>(type)]) {
            if (std::abs(placed.x - x) <= radius && std::abs(placed.y - y) <= radius) {
                return false;
            }
        }
        return true;
    });
}

// Looks for a place to step off: a solid cell with an open one above it. maxRise itself is not
// tried, so from y 10 with rises 5 and 9 the rows 15 to 18 are tested, fewer near the top of the
// grid.
bool WorldGeneration::HasElevatorLanding(const BlockGrid& grid, int x, int y, int minRise, int maxRise) {
    for (int k = minRise; k < maxRise && y + k < grid.Height(); ++k) {
        if (grid.IsSolid(x, y + k) && !grid.IsSolid(x, y + k + 1)) {
            return true;
        }
    }
    return false;
}

// An elevator with a landing is left alone; another one becomes a solid block with a different
// bonus. The replacement is drawn with elevators excluded, so the switch needs no case for them.
void WorldGeneration::CheckElevator(int x, int y) {
    const int minRise = static_cast<int>(DesignValues::ElevatorMoveHeight.min());
    const int maxRise = static_cast<int>(DesignValues::ElevatorMoveHeight.max());
    if (HasElevatorLanding(grid_, x, y, minRise, maxRise)) {
        return;
    }
    LogWhen(Details(), "ELEVATOR illegal at {0},{1}", x, y);
    BlockData& cell = grid_.At(x, y);
    cell.SetSolidLayers(1);
    cell.RemoveItem();
    const ModuleGenerator::BonusItem replacement = chooseBonusItem(y, false, height_, *random_);
    LogWhen(Details(), "ELEVATOR replaced with {0}", ToString(replacement));
    switch (replacement) {
    case ModuleGenerator::BonusItem::SecretRoomDoor:
        cell.SetSecretRoomDoor();
        break;
    case ModuleGenerator::BonusItem::SecretRoom:
        cell.SetSecretRoom();
        break;
    case ModuleGenerator::BonusItem::Crate: {
        cell.SetTop(true);
        // The layers are drawn before the cell above is looked up, so the number of draws does not
        // depend on whether that cell exists. The crate stands on the row above, which DressCells
        // has already passed and will not dress again.
        const int layers = difficulty_.GetSolidLayerCount(y + 1, *random_);
        if (BlockData* above = grid_.Find(x, y + 1)) {
            above->SetType(BlockType::Crate);
            above->SetSolidLayers(layers);
        }
        break;
    }
    default:
        break;
    }
}

// Dresses the cells column by column from the top down. Fluff grows upward into rows already
// visited, so it is not turned into hazards or used as a base for more fluff. Row 0 is left out.
void WorldGeneration::DressCells() {
    const FluffContext fluff{random_, difficulty_, portalRow_, context_.Owns(Treasure::DeliverySlip),
                             context_.TutorialFinished && context_.Debug.BottomRowItems};
    for (int x = 0; x < width_; ++x) {
        for (int y = height_ - 1; y >= 1; --y) {
            BlockData& cell = grid_.At(x, y);
            if (!cell.Solid() && cell.Item() == BlockItem::None) {
                // Nothing of this pass applies to an empty cell.
                continue;
            }
            // The hazard comes before the item and fluff steps since those look at the type just
            // set. Rows below 10 stay free of these hazards.
            if (y >= 10 && cell.Solid() && cell.Type() == BlockType::Block) {
                const BlockType type = decideOnHazard(x, y);
                if (type != BlockType::Block) {
                    cell.SetType(type);
                    cell.SetSolidLayers(1);
                    placedHazards_[static_cast<std::size_t>(type)].push_back({x, y});
                }
            }
            // An item needs an open cell above it. Removing it first means a blocked elevator is
            // not checked, or replaced, below.
            if (cell.Item() != BlockItem::None && grid_.IsSolid(x, y + 1)) {
                cell.RemoveItem();
            }
            if (cell.Item() == BlockItem::Elevator) {
                CheckElevator(x, y);
            } else if (IsFluffAllowedAt(grid_, x, y)) {
                TryAddingFluffAt(grid_, x, y, *random_, 0, fluff);
            }
            // Tested after the fluff step, so a cell that just got a fluff block on top of it is
            // covered and gets no topper.
            if (ShouldGetTopper(grid_, x, y)) {
                cell.SetTop(true);
            }
        }
    }
}

// The item stays and the block type gives way: a secret room or portal on an on/off hazard, and an
// elevator on any type, get a plain block under them. This has to follow DressCells, whose hazard
// draw does not look at the item of the cell.
void WorldGeneration::ClearItemsOffOnOffHazards() {
    for (int x = 0; x < width_; ++x) {
        for (int y = 1; y <= height_ - 2; ++y) {
            BlockData& cell = grid_.At(x, y);
            const BlockItem item = cell.Item();
            if ((item == BlockItem::SecretRoom || item == BlockItem::Portal) && IsOnOffHazard(cell)) {
                cell.SetType(BlockType::Block);
            } else if (item == BlockItem::Elevator) {
                cell.SetType(BlockType::Block);
            }
        }
    }
}

void WorldGeneration::PlaceFirstWorldTreasureCells() {
    if (context_.World != 1) {
        return;
    }
    // The treasure cells lie on row 0, one and two columns beside the spawn and a row below it,
    // where DressCells does not reach; their tops are therefore set by hand.
    if (context_.Owns(Treasure::KeyRing)) {
        if (BlockData* step = grid_.Find(mid_ - 1, 0)) {
            step->SetSolidLayers(1);
            step->SetTop(true);
        }
        if (BlockData* key = grid_.Find(mid_ - 2, 0)) {
            key->SetSolidLayers(1);
            key->SetTop(true);
            key->SetSecretRoom();
            key->EditMeta().TreasureItem = true;
        }
    }
    if (context_.Owns(Treasure::ElevatorPass)) {
        if (BlockData* step = grid_.Find(mid_ + 1, 0)) {
            step->SetSolidLayers(1);
            step->SetTop(true);
        }
        if (BlockData* elevator = grid_.Find(mid_ + 2, 0)) {
            elevator->SetSolidLayers(1);
            elevator->SetElevator();
            elevator->EditMeta().TreasureItem = true;
            const int minRise = static_cast<int>(DesignValues::ElevatorPassMoveHeight.min());
            const int maxRise = static_cast<int>(DesignValues::ElevatorPassMoveHeight.max());
            // Unlike an ordinary elevator, the treasure one is not replaced when it has no
            // landing: it stays and is marked out of order.
            if (!HasElevatorLanding(grid_, mid_ + 2, 0, minRise, maxRise)) {
                elevator->EditMeta().TreasureOutOfOrder = true;
            }
        }
    }
}

// Puts one of each kind of test cell near the spawn when the debug switch is on. Cells off the
// grid are skipped, so a narrow map gets part of the set.
void WorldGeneration::PlaceDevelopmentTestSet() {
    if (!context_.Debug.BottomRowItems) {
        return;
    }
    const auto cell = [this](int x, int y) { return grid_.Find(x, y); };
    if (context_.Debug.BottomRowCritters) {
        if (BlockData* spawn = cell(mid_ - 3, 2)) {
            spawn->SetCritterSpawn();
        }
    } else {
        const std::array<std::pair<int, BlockType>, 4> hazards{{{mid_ - 9, BlockType::Phase},
                                                                {mid_ - 10, BlockType::BrittleBlock},
                                                                {mid_ - 11, BlockType::Mine},
                                                                {mid_ - 12, BlockType::FourWayTurret}}};
        for (const auto& [x, type] : hazards) {
            if (BlockData* hazard = cell(x, 1)) {
                hazard->SetSolidLayers(1);
                hazard->SetType(type);
            }
        }
    }
    for (const int x : {mid_ - 4, mid_ - 5}) {
        if (BlockData* room = cell(x, 2)) {
            room->SetSecretRoom();
        }
    }
    if (BlockData* door = cell(mid_ - 6, 2)) {
        door->SetSecretRoomDoor();
    }
    // Drawn before the cell is looked up, so the draws stay the same whether or not the crate fits
    // on the grid.
    const int crateLayers = DesignValues::RandomCrateSolidLayers(*random_);
    if (BlockData* crate = cell(mid_ + 4, 3)) {
        crate->SetType(BlockType::Crate);
        crate->SetSolidLayers(crateLayers);
    }
    // A solid cell here can be the treasure elevator placed just before, which the test elevator
    // must not disturb. The portal below gives way to the treasure step at mid_ - 1 in the same
    // manner.
    if (!grid_.IsSolid(mid_ + 2, 0)) {
        for (const int x : {mid_ + 1, mid_ + 2, mid_ + 3}) {
            if (BlockData* floor = cell(x, 0)) {
                floor->SetSolidLayers(1);
            }
        }
        if (BlockData* elevator = cell(mid_ + 3, 0)) {
            elevator->SetElevator();
            elevator->SetTop(false);
        }
    }
    if (!grid_.IsSolid(mid_ - 1, 0)) {
        if (BlockData* portal = cell(mid_ - 1, 0)) {
            portal->SetSolidLayers(1);
            portal->SetPortal();
            portal->SetTop(false);
        }
    }
}

// Without a callback nothing is drawn at all; with one, its own draw comes first and the side is
// drawn only after it agrees. The critter goes on the lowest solid cell from row 3 up that has an
// open cell above.
void WorldGeneration::PlaceWildCritter() {
    if (!context_.CanSpawnWildCritter || !context_.CanSpawnWildCritter(*random_)) {
        return;
    }
    const int x = Zub2RandomUtilities::FiftyFifty(*random_) ? mid_ - 2 : mid_ + 2;
    // The climb ends at the top row: a column without a standing place gets no critter.
    for (int y = 3; y < height_ - 1; ++y) {
        BlockData* cell = grid_.Find(x, y);
        if (cell != nullptr && cell->Solid() && !grid_.IsSolid(x, y + 1)) {
            cell->SetCritterSpawn();
            return;
        }
    }
}

// Fills the pool with rooms, each from a generator picked anew, so the same kind can turn up more
// than once. The rooms are appended, and the caller has to empty the list.
void WorldGeneration::BuildSecretRooms(std::vector<Map>& secretRoomMaps) {
    const auto& pool = SecretRoomGenerators::Generators();
    for (int i = 0; i < DesignValues::SecretRoomPoolSize; ++i) {
        BlockGrid room(DesignValues::SecretRoomWidth, DesignValues::SecretRoomHeight);
        const SecretRoomGenerators::SecretRoomGenerator* builder =
            ListExtensions::RandomElement(pool, *random_);
        secretRoomMaps.push_back(builder->Build(std::move(room), *random_));
    }
}

// Dressing operations shared with the rooms and the tutorial map.

bool WorldGeneration::IsFluffAllowedAt(const BlockGrid& grid, int x, int y) {
    const BlockData& cell = grid.Read(x, y);
    // The test at (x + 1, y + 2) also rules out the last column and the two top rows, so the reads
    // above and to the right stay on the grid.
    if (!cell.Solid() || cell.Item() != BlockItem::None || !grid.Contains(x + 1, y + 2)) {
        return false;
    }
    const BlockData& below = grid.Read(x, y - 1);
    if (IsOnOffHazard(cell) || IsOnOffHazard(below)) {
        return false;
    }
    const BlockData& above = grid.Read(x, y + 1);
    const BlockData& twoAbove = grid.Read(x, y + 2);
    if (below.Solid() || above.Solid() || twoAbove.Solid()) {
        return false;
    }
    // A crate diagonally above, or a bonus cell two rows up on either side, would be hemmed in by
    // a new block here.
    if (grid.Read(x - 1, y + 1).Type() == BlockType::Crate ||
        grid.Read(x + 1, y + 1).Type() == BlockType::Crate) {
        return false;
    }
    if (grid.Read(x - 1, y + 2).Meta().Bonus || grid.Read(x + 1, y + 2).Meta().Bonus) {
        return false;
    }
    return !above.Meta().PatchPath && !twoAbove.Meta().PatchPath;
}

bool WorldGeneration::chanceOfFluffCoin(SeededRandom& random, const QDifficultyManager& difficulty) {
    return random.NextDouble() - static_cast<double>(difficulty.ZudododedCoinChanceModifier()) <
           static_cast<double>(DesignValues::ChanceOfFluffCoin);
}

// Grows a stack of blocks above the base and finishes its top cell. A forced height skips the
// chance draw. Heights and layers are drawn from the generator in the context, crates and coins
// from the one passed in; DressCells gives the same generator for both.
void WorldGeneration::TryAddingFluffAt(BlockGrid& grid, int x, int y, SeededRandom& random,
                                       int forceFluffHeight, const FluffContext& context) {
    const BlockData* base = grid.Find(x, y);
    if (base == nullptr || base->Meta().Bonus || base->Meta().Junction) {
        return;
    }
    if (context.KeepLowRowsFree && y <= 2) {
        return;
    }
    SeededRandom& shared = *context.Shared;
    int height = 0;
    bool grow = true;
    if (forceFluffHeight > 0) {
        height = forceFluffHeight;
    } else if (shared.NextDouble() <= static_cast<double>(context.Difficulty.ChanceForFluff())) {
        height = context.Difficulty.FluffBlockHeight(shared);
    } else {
        grow = false;
    }
    // k counts the blocks grown. For y 10 and height 3 the loop fills rows 11, 12 and 13 and
    // leaves k at 3; if row 12 is refused it stops with k at 1 and row 11 is the top. With no
    // growth k is 0 and the base itself is finished as the top.
    int k = 0;
    while (grow) {
        const int r = y + k + 1;
        const BlockData& next = grid.Read(x, y + k + 2);
        const BlockData& afterNext = grid.Read(x, y + k + 3);
        // A new block needs two free cells above it, off any patch path, so the stack stays open
        // to stand on. The height test also keeps the access to row r below on the grid, and the
        // portal limit stops stacks from rising far past the portal row.
        if (r >= context.PortalY + DesignValues::MaxPortalRowFluffBlockHeight || y + k + 3 >= grid.Height() ||
            next.Solid() || next.Meta().PatchPath || afterNext.Solid() || afterNext.Meta().PatchPath) {
            break;
        }
        BlockData& cell = grid.At(x, r);
        cell.EditMeta().Fluff = true;
        cell.SetSolidLayers(context.Difficulty.GetSolidLayerCount(r, shared));
        if (k + 1 < height) {
            // The crate draw is made only with the delivery slip and only below the planned top,
            // so owning the slip changes the sequence of draws.
            if (cell.Type() == BlockType::Block && context.DeliverySlip && random.NextDouble() < 0.1) {
                cell.SetType(BlockType::Crate);
                cell.EditMeta().TreasureCrate = true;
            }
            ++k;
            continue;
        }
        k = height;
        break;
    }
    BlockData* top = grid.Find(x, y + k);
    if (top == nullptr) {
        return;
    }
    top->SetSolidLayers(1);
    top->SetTop(true);
    // When the stack stops early, its highest block may be one the loop made a crate; the top has
    // to be a plain block, as crates carry no topper.
    if (top->Type() == BlockType::Crate) {
        top->SetType(BlockType::Block);
    }
    if (chanceOfFluffCoin(random, context.Difficulty) && !grid.IsSolid(x, y + k + 1)) {
        top->SetCoin();
    }
}

// A topper goes on a solid cell that is open above, and a crate above counts as open. Crates and
// elevator cells get none, nor does the top row, which has no cell above to look at.
bool WorldGeneration::ShouldGetTopper(const BlockGrid& grid, int x, int y) {
    const BlockData& cell = grid.Read(x, y);
    if (!cell.Solid() || !grid.Contains(x, y + 1)) {
        return false;
    }
    const BlockData& above = grid.At(x, y + 1);
    return (!above.Solid() || above.Type() == BlockType::Crate) && cell.Item() != BlockItem::Elevator &&
           cell.Type() != BlockType::Crate;
}

} // namespace game
