#include "support/ToolRun.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using support::ToolRun;

ToolRun Tool(const std::string& arguments) {
    return support::RunTool("blockclimb-save", arguments, false);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveToolTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("blockclimb-save-tool-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Dir() const { return "--data-dir '" + folder.string() + "' "; }

    fs::path folder;
};

TEST_F(SaveToolTest, NewWritesAFreshProfileThatDumpPrints) {
    ASSERT_EQ(Tool(Dir() + "new").exitCode, 0);
    ASSERT_TRUE(fs::exists(folder / "store.json"));
    const ToolRun dump = Tool(Dir() + "dump");
    ASSERT_EQ(dump.exitCode, 0);
    const auto json = nlohmann::json::parse(dump.out);
    EXPECT_EQ(json["player"]["CoinCount"], 0);
    EXPECT_EQ(json["player"]["DeathBySlimeProjectile"], 3);
    EXPECT_EQ(json["player"]["activeCharacter"], "Tuskar");
    EXPECT_EQ(json["player"]["UnlockedHats"]["owned"], nlohmann::json::array({"None"}));
    EXPECT_EQ(json["adManager"]["roundsSinceLastReviveOpportunity"], 3);
    EXPECT_EQ(json["hasSeenAgreement"], false);
}

TEST_F(SaveToolTest, DumpOfAnUnreadableRecordFailsAndChangesNothing) {
    ASSERT_EQ(Tool(Dir() + "new").exitCode, 0);
    auto store = nlohmann::json::parse(ReadText(folder / "store.json"));
    std::string piece = store["strings"]["chunk_1"].get<std::string>();
    piece[0] = '*';
    store["strings"]["chunk_1"] = piece;
    std::ofstream(folder / "store.json") << store.dump();
    const std::string before = ReadText(folder / "store.json");

    const ToolRun dump = Tool(Dir() + "dump");
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_TRUE(dump.out.empty());
    EXPECT_EQ(ReadText(folder / "store.json"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SaveToolTest, DumpWithoutAStoreOrOfABrokenStoreFileFails) {
    EXPECT_EQ(Tool(Dir() + "dump").exitCode, 1);
    fs::create_directories(folder);
    std::ofstream(folder / "store.json") << "{not json";
    EXPECT_EQ(Tool(Dir() + "dump").exitCode, 1);
    EXPECT_EQ(ReadText(folder / "store.json"), "{not json"); // not moved aside by a dump
}

// The record text a store file holds: its pieces joined in order.
std::string RecordText(const fs::path& storeFile) {
    const auto store = nlohmann::json::parse(ReadText(storeFile));
    std::string text;
    for (int i = 0; i < store["ints"]["length"].get<int>(); ++i) {
        text += store["strings"]["chunk_" + std::to_string(i)].get<std::string>();
    }
    return text;
}

std::vector<fs::path> KeptAside(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("store.unreadable-")) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

TEST_F(SaveToolTest, NewReplacesAProfileOnlyWhenForcedAndThenKeepsTheOldOneAside) {
    ASSERT_EQ(Tool(Dir() + "new").exitCode, 0);
    const std::string before = ReadText(folder / "store.json");
    const std::string oldRecord = RecordText(folder / "store.json");

    EXPECT_EQ(Tool(Dir() + "new").exitCode, 1);
    EXPECT_EQ(ReadText(folder / "store.json"), before);
    EXPECT_TRUE(KeptAside(folder).empty());

    const ToolRun forced = Tool(Dir() + "--force new");
    ASSERT_EQ(forced.exitCode, 0);
    EXPECT_NE(forced.out.find("kept in"), std::string::npos) << forced.out;
    const auto kept = KeptAside(folder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadText(kept[0]), oldRecord);
    EXPECT_NE(RecordText(folder / "store.json"), oldRecord) << "a fresh profile with its own mission order";
}

// The mission order of a profile that `new` writes into the named subfolder.
nlohmann::json NewMissionOrder(const fs::path& folder, const std::string& options) {
    const std::string dir = "--data-dir '" + folder.string() + "' ";
    EXPECT_EQ(Tool(dir + options + "new").exitCode, 0);
    const ToolRun dump = Tool(dir + "dump");
    EXPECT_EQ(dump.exitCode, 0);
    const auto record = nlohmann::json::parse(dump.out);
    nlohmann::json order = nlohmann::json::array();
    for (const auto& mission : record["player"]["MissionList"]) {
        order.push_back(mission["Name"]);
    }
    return order;
}

TEST_F(SaveToolTest, EachNewProfileHasItsOwnMissionOrderUnlessASeedIsGiven) {
    const auto first = NewMissionOrder(folder / "a", "");
    const auto second = NewMissionOrder(folder / "b", "");
    ASSERT_EQ(first.size(), 48u);
    EXPECT_NE(first, second) << "two players meet their missions in different orders";

    const auto seeded = NewMissionOrder(folder / "c", "--seed 1234 ");
    EXPECT_EQ(NewMissionOrder(folder / "d", "--seed 1234 "), seeded);
    EXPECT_EQ(ReadText(folder / "c" / "store.json"), ReadText(folder / "d" / "store.json"));
}

TEST_F(SaveToolTest, BadArgumentsPrintTheUsageAndExitTwo) {
    for (const char* arguments : {"", "erase", "--data-dir", "new dump", "--data-dir '' new", "--bogus new",
                                  "--seed", "--seed x new", "--seed -3 new"}) {
        EXPECT_EQ(Tool(arguments).exitCode, 2) << arguments;
    }
}

} // namespace
