#include "tests/game/world/WorldTestSupport.h"

#include <deque>
#include <gtest/gtest.h>
#include <limits>

namespace {

using game::BlockGrid;
using game::BlockItem;

// The cheapest climb from the spawn to a portal, counting punches, by the player's tap rule. The player
// stands on a solid cell with an empty cell above; it steps onto a solid cell beside it whose cell above is
// empty, jumps up one onto the next cell up beside it when the cell above that block is free (the player's
// own head room does not matter), or walks off an edge and drops any depth. A breakable block in the way (in
// the body's cell beside, or above the jump's target) can be punched away at a cost of one per block of the
// stack above it, since the stack falls into its place. Fluff can be left out, as though kept off the path.
class RouteFinder {
public:
    enum class Fluff { AsBuilt, LeftOut };
    explicit RouteFinder(const BlockGrid& grid, Fluff fluff = Fluff::AsBuilt) : grid_(grid), fluff_(fluff) {}

    // Punches needed to reach a portal; -1 when no route exists.
    int CheapestRoute(int spawnX, int spawnY) const {
        const int width = grid_.Width();
        const int height = grid_.Height();
        std::vector<int> cost(static_cast<std::size_t>(width * height), std::numeric_limits<int>::max());
        std::deque<std::pair<int, int>> open;
        const auto index = [height](int x, int y) { return static_cast<std::size_t>(x * height + y); };
        cost[index(spawnX, spawnY)] = 0;
        open.emplace_back(spawnX, spawnY);
        int best = -1;
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop_front();
            const int here = cost[index(x, y)];
            if (best >= 0 && here >= best) {
                continue;
            }
            if (grid_.At(x, y).Item() == BlockItem::Portal) {
                best = best < 0 ? here : std::min(best, here);
                continue;
            }
            const auto reach = [&](int nx, int ny, int extra) {
                if (extra < 0 || !grid_.Contains(nx, ny)) {
                    return;
                }
                const int next = here + extra;
                if (next < cost[index(nx, ny)]) {
                    cost[index(nx, ny)] = next;
                    if (extra == 0) {
                        open.emplace_front(nx, ny);
                    } else {
                        open.emplace_back(nx, ny);
                    }
                }
            };
            for (const int d : {-1, 1}) {
                const int nx = x + d;
                if (!grid_.Contains(nx, y)) {
                    continue;
                }
                const int body = Clearing(nx, y + 1);
                if (Solid(nx, y)) {
                    reach(nx, y, body); // step
                }
                if (Solid(nx, y + 1)) {
                    // Jump up one: only the target's top needs air.
                    const int over = Clearing(nx, y + 2);
                    if (over >= 0) {
                        reach(nx, y + 1, over);
                    }
                } else if (!Solid(nx, y)) {
                    // Walk off the edge and drop to the first block below.
                    for (int ny = y - 1; ny >= 0; --ny) {
                        if (Solid(nx, ny)) {
                            reach(nx, ny, 0);
                            break;
                        }
                    }
                }
            }
        }
        return best;
    }

private:
    bool Solid(int x, int y) const {
        if (!grid_.IsSolid(x, y)) {
            return false;
        }
        return fluff_ == Fluff::AsBuilt || !grid_.At(x, y).Meta().Fluff;
    }

    // Punches to empty the cell: the solid stack from it upward, all breakable; -1 when it cannot be done.
    int Clearing(int x, int y) const {
        int punches = 0;
        for (int cy = y; cy < grid_.Height() && Solid(x, cy); ++cy) {
            if (!grid_.At(x, cy).Breakable()) {
                return -1;
            }
            ++punches;
        }
        return punches;
    }

    const BlockGrid& grid_;
    Fluff fluff_;
};

TEST(RouteSearchTest, FinderStepsJumpsUpOneAndDrops) {
    BlockGrid grid(8, 8);
    grid.At(0, 1).SetSolidLayers(1);
    grid.At(1, 1).SetSolidLayers(1);
    grid.At(2, 2).SetSolidLayers(1); // a jump up one
    grid.At(3, 0).SetSolidLayers(1); // a drop of two
    grid.At(4, 0).SetSolidLayers(1);
    grid.At(4, 0).SetPortal();
    const RouteFinder finder(grid);
    EXPECT_EQ(finder.CheapestRoute(0, 1), 0);
    grid.At(2, 3).SetSolidLayers(1);
    grid.At(2, 3).SetBreakable(false);
    EXPECT_EQ(finder.CheapestRoute(0, 1), -1) << "no air above the jump's target";
}

TEST(RouteSearchTest, FinderPunchesThroughAStackAtOneBlockEach) {
    BlockGrid grid(8, 8);
    grid.At(0, 1).SetSolidLayers(1);
    grid.At(1, 1).SetSolidLayers(1);
    grid.At(2, 1).SetSolidLayers(1);
    grid.At(2, 1).SetPortal();
    grid.At(2, 2).SetSolidLayers(3);
    grid.At(2, 3).SetSolidLayers(1);
    const RouteFinder finder(grid);
    EXPECT_EQ(finder.CheapestRoute(0, 1), 2) << "the block above falls into the punched one's place";
    grid.At(2, 3).SetBreakable(false);
    EXPECT_EQ(finder.CheapestRoute(0, 1), -1);
}

TEST(RouteSearchTest, FinderJumpsWithoutHeadRoomAboveThePlayer) {
    BlockGrid grid(8, 8);
    grid.At(0, 1).SetSolidLayers(1);
    grid.At(0, 3).SetSolidLayers(1); // a ceiling right over the player's head
    grid.At(0, 3).SetBreakable(false);
    grid.At(1, 2).SetSolidLayers(1);
    grid.At(1, 2).SetPortal();
    EXPECT_EQ(RouteFinder(grid).CheapestRoute(0, 1), 0);
}

TEST(RouteSearchTest, FluffLeftOutOfTheWayIsTheOnlyPunchingAWorldNeeds) {
    // With the fluff gone the path the modules built climbs by steps, jumps and drops alone, so every punch
    // a world needs comes from its fluff.
    for (int world = 1; world <= 5; ++world) {
        for (int seed = 1; seed <= 40; ++seed) {
            const auto generated = worldtest::Generate(seed * 65537 + world, worldtest::InWorld(world));
            const RouteFinder finder(generated.home.Grid, RouteFinder::Fluff::LeftOut);
            EXPECT_EQ(finder.CheapestRoute(generated.home.PlayerSpawnX, generated.home.PlayerSpawnY), 0)
                << "world " << world << " seed " << seed;
        }
    }
}

TEST(RouteSearchTest, EveryWorldHasARouteFromTheSpawnToAPortal) {
    int worlds = 0;
    int punchFree = 0;
    int totalPunches = 0;
    for (int world = 1; world <= 5; ++world) {
        for (int seed = 1; seed <= 40; ++seed) {
            const auto generated = worldtest::Generate(seed * 65537 + world, worldtest::InWorld(world));
            const RouteFinder finder(generated.home.Grid);
            const int punches =
                finder.CheapestRoute(generated.home.PlayerSpawnX, generated.home.PlayerSpawnY);
            EXPECT_GE(punches, 0) << "world " << world << " seed " << seed;
            ++worlds;
            punchFree += punches == 0 ? 1 : 0;
            totalPunches += std::max(punches, 0);
        }
    }
    RecordProperty("PunchFreeRoutes", punchFree);
    RecordProperty("Worlds", worlds);
    std::printf("routes without punching: %d of %d worlds (%.1f %%), %d punches in all\n", punchFree, worlds,
                100.0 * punchFree / worlds, totalPunches);
}

} // namespace
