#include "support/ToolRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

support::ToolRun Autoplay(const std::string& arguments) {
    return support::RunTool("blockclimb-headless", "--autoplay " + arguments, false);
}

nlohmann::ordered_json LineOf(const support::ToolRun& run) {
    return nlohmann::ordered_json::parse(run.out, nullptr, false);
}

TEST(AutoplayToolTest, PrintsOneJsonLineWithItsFieldsInOrder) {
    const auto run = Autoplay("--seed 11 --world 1 --frames 240");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    const auto line = LineOf(run);
    ASSERT_TRUE(line.is_object()) << run.out;
    std::vector<std::string> keys;
    for (const auto& [key, value] : line.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"seed", "world", "frames", "spawnRow", "highestRow", "finalRow",
                                              "deaths", "coins", "taps", "state"}));
    EXPECT_EQ(line["seed"], 11);
    EXPECT_EQ(line["world"], 1);
    EXPECT_EQ(line["frames"], 240);
    EXPECT_GE(line["highestRow"].get<int>(), line["spawnRow"].get<int>());
    EXPECT_GT(line["taps"].get<int>(), 0);
    const std::string state = line["state"];
    EXPECT_TRUE(state == "alive" || state == "dead" || state == "portal") << state;
}

TEST(AutoplayToolTest, TheSameArgumentsGiveTheSameLine) {
    const auto first = Autoplay("--seed 5 --world 2 --frames 600");
    const auto second = Autoplay("--seed 5 --world 2 --frames 600");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, second.out);
    const auto other = Autoplay("--seed 6 --world 2 --frames 600");
    EXPECT_NE(first.out, other.out) << "the seed picks the world";
}

TEST(AutoplayToolTest, BadArgumentsPrintTheUsageAndExitTwo) {
    for (const char* arguments : {"--seed 0 --world 1 --frames 10", "--world 1 --frames 10", "--seed 3 --world 0 --frames 10",
                                  "--seed 3 --world 1 --frames -4", "--seed x --world 1 --frames 10",
                                  "--seed 3 --world 1 --frames 10 --bogus", "--seed 3 --world 1 --frames 10 --touches"}) {
        const auto run = Autoplay(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.out.find("usage: blockclimb-headless --autoplay"), std::string::npos) << arguments;
    }
}

class TouchesFileTest : public testing::Test {
protected:
    std::string Write(const std::string& text) {
        path = std::filesystem::temp_directory_path() /
               ("blockclimb-touches-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt");
        std::ofstream(path) << text;
        return path.string();
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path;
};

TEST_F(TouchesFileTest, AScriptReplacesThePolicy) {
    const std::string file = Write("5 tap right\n40 hold 20 left\n\n90 swipe left\n130 swipe down\n");
    const auto run = Autoplay("--seed 4 --world 1 --frames 200 --touches " + file);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(LineOf(run)["taps"], 2) << "a swipe is not a tap";
}

TEST_F(TouchesFileTest, ABadLineIsRefusedWithItsNumber) {
    for (const char* text : {"5 tap\n", "5 tap up\n", "x tap left\n", "5 hold left\n", "5 swipe down now\n", "5 poke left\n"}) {
        const std::string file = Write(std::string("1 tap left\n") + text);
        const auto run = support::RunTool("blockclimb-headless", "--autoplay --seed 4 --world 1 --frames 10 --touches " + file,
                                          true);
        EXPECT_EQ(run.exitCode, 2) << text;
        EXPECT_NE(run.out.find(":2:"), std::string::npos) << run.out;
    }
    const auto missing = Autoplay("--seed 4 --world 1 --frames 10 --touches /nonexistent/touches.txt");
    EXPECT_EQ(missing.exitCode, 2);
}

// The default policy climbs: over ten seeds of the first world, the middle run gains at least 15 rows.
TEST(AutoplayToolTest, TheDefaultPolicyClimbsFifteenRowsInTheMedianFirstWorld) {
    std::vector<int> climbs;
    for (int seed = 1; seed <= 10; ++seed) {
        const auto run = Autoplay("--seed " + std::to_string(seed) + " --world 1 --frames 3600");
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const auto line = LineOf(run);
        climbs.push_back(line["highestRow"].get<int>() - line["spawnRow"].get<int>());
    }
    std::sort(climbs.begin(), climbs.end());
    const int median = (climbs[4] + climbs[5]) / 2;
    EXPECT_GE(median, 15) << "climbs " << testing::PrintToString(climbs);
}

// A new profile's first run: the tutorial's row-8 lock lets only a slide through, and the climb goes on to
// the tutorial map's portal.
TEST(AutoplayToolTest, AFirstRunSlidesThroughTheTutorialsLockToThePortal) {
    const auto run = Autoplay("--seed 7 --world 1 --frames 3600 --first-run");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto line = LineOf(run);
    EXPECT_EQ(line["state"], "portal") << run.out;
    EXPECT_EQ(line["deaths"], 0) << run.out;
}

} // namespace
