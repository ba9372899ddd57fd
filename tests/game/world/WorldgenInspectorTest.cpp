#include "support/ToolRun.h"
#include "tests/game/world/WorldTestSupport.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

namespace {

using InspectorRun = support::ToolRun;

InspectorRun Inspector(const std::string& arguments) {
    return support::RunTool("blockclimb-worldgen", arguments, true);
}

TEST(WorldgenInspectorTest, BadArgumentsPrintTheUsageAndExitTwo) {
    for (const char* arguments :
         {"", "--seed 1", "--world 1", "--seed x --world 1", "--seed 1 --world 0",
          "--seed 1 --world 1 --environment Secret", "--seed 1 --world 1 --treasure Nope",
          "--seed 1 --world 1 --format xml", "--seed 1 --world 1 --bogus", "--seed 1 --world 1 --bench 0",
          "--seed 1 --world 1 --height"}) {
        const InspectorRun run = Inspector(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.out.find("usage: blockclimb-worldgen"), std::string::npos) << arguments;
    }
}

TEST(WorldgenInspectorTest, JsonListsEveryCellThatIsNotEmptyAndMatchesAGenerationInTheProcess) {
    const InspectorRun run =
        Inspector("--seed 31 --world 2 --environment Desert --treasure KeyRing --format json");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const nlohmann::json world = nlohmann::json::parse(run.out);
    EXPECT_EQ(world["seed"], 31);
    EXPECT_EQ(world["world"], 2);
    EXPECT_EQ(world["environment"], "Desert");
    EXPECT_EQ(world["width"], 305);
    EXPECT_EQ(world["height"], 70);
    EXPECT_EQ(world["spawn"], nlohmann::json::array({152, 1}));
    EXPECT_EQ(world["rooms"].size(), 10u);

    // The inspector ran as the first generation of its process; here many worlds came before.
    game::GenerationContext context = worldtest::InWorld(2, game::Environment::Desert);
    context.Give(game::Treasure::KeyRing);
    const auto here = worldtest::Generate(31, context);
    EXPECT_EQ(world["portalY"], here.portalY);
    std::size_t listed = 0;
    for (const auto& cell : world["cells"]) {
        const game::BlockData& record = here.home.Grid.At(cell["x"], cell["y"]);
        EXPECT_EQ(cell["type"], game::ToString(record.Type()));
        EXPECT_EQ(cell["item"], game::ToString(record.Item()));
        EXPECT_EQ(cell["layers"], record.SolidLayers());
        EXPECT_EQ(cell["top"], record.Top());
        EXPECT_EQ(cell["breakable"], record.Breakable());
        ++listed;
    }
    std::size_t solid = worldtest::SolidCells(here.home.Grid).size();
    EXPECT_GE(listed, solid);
    const auto& firstRoom = world["rooms"][0];
    EXPECT_EQ(firstRoom["width"], 75);
    EXPECT_EQ(firstRoom["height"], 60);
    EXPECT_EQ(firstRoom["spawn"][0], here.rooms[0].PlayerSpawnX);
}

TEST(WorldgenInspectorTest, TextDrawsOneLinePerRowAndALegend) {
    const InspectorRun run = Inspector("--seed 8 --world 1");
    ASSERT_EQ(run.exitCode, 0);
    const std::size_t legend = run.out.find("legend:");
    ASSERT_NE(legend, std::string::npos);
    const std::string map = run.out.substr(0, legend);
    std::size_t lines = 0;
    for (const char c : map) {
        lines += c == '\n';
    }
    EXPECT_EQ(lines, 1u + 60u);
    EXPECT_NE(map.find('P'), std::string::npos);
    EXPECT_NE(map.find('@'), std::string::npos);
}

TEST(WorldgenInspectorTest, BenchReportsOneLine) {
    const InspectorRun run = Inspector("--seed 3 --world 1 --bench 3");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("generated 3 worlds: median ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" us, min "), std::string::npos);
}

} // namespace
