#include "tests/game/world/WorldTestSupport.h"

#include <deque>
#include <gtest/gtest.h>
#include <limits>

namespace {

using game::BlockGrid;
using game::BlockItem;

// The cheapest climb from the spawn to a portal, counting punches. The player stands on a solid cell with
// an empty cell above; it steps onto a solid cell beside it whose cell above is empty, jumps up one onto the
// next cell up beside it when its head has room, or walks off an edge and drops any depth. A breakable block
// in the way (in the body's cell beside, or above the head for a jump) can be punched away at a cost of one
// per block of the stack above it, since the stack falls into its place.
class RouteFinder {
public:
    explicit RouteFinder(const BlockGrid& grid) : grid_(grid) {}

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
                if (grid_.IsSolid(nx, y)) {
                    reach(nx, y, body); // step
                }
                if (grid_.IsSolid(nx, y + 1)) {
                    // Jump up one: the target's top needs air, and the head needs room.
                    const int over = Clearing(nx, y + 2);
                    const int head = Clearing(x, y + 2);
                    if (over >= 0 && head >= 0) {
                        reach(nx, y + 1, over + head);
                    }
                } else if (!grid_.IsSolid(nx, y)) {
                    // Walk off the edge and drop to the first block below.
                    for (int ny = y - 1; ny >= 0; --ny) {
                        if (grid_.IsSolid(nx, ny)) {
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
    // Punches to empty the cell: the solid stack from it upward, all breakable; -1 when it cannot be done.
    int Clearing(int x, int y) const {
        int punches = 0;
        for (int cy = y; cy < grid_.Height() && grid_.IsSolid(x, cy); ++cy) {
            if (!grid_.At(x, cy).Breakable()) {
                return -1;
            }
            ++punches;
        }
        return punches;
    }

    const BlockGrid& grid_;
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
