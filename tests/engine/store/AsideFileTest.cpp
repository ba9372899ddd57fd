#include "engine/store/AsideFile.h"

#include "engine/platform/SystemClock.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(std::string_view name) {
    const fs::path folder = fs::temp_directory_path() /
                            ("blockclimb-aside-" + std::to_string(::getpid()) + "-" + std::string(name));
    fs::remove_all(folder);
    return folder;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AsideFileTest, TheNameCarriesTheUnixTimeAndCountsOnWhenTaken) {
    const fs::path folder = FreshFolder("names");
    fs::create_directories(folder);
    // The clock may tick between the calls; the counting is seen within one second.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::int64_t now = engine::SystemClock::UnixSeconds();
        const fs::path first = engine::FreeAsideName(folder, "kept-", ".txt");
        std::ofstream(first) << "a";
        const fs::path second = engine::FreeAsideName(folder, "kept-", ".txt");
        std::ofstream(second) << "b";
        const fs::path third = engine::FreeAsideName(folder, "kept-", ".txt");
        if (engine::SystemClock::UnixSeconds() != now) {
            fs::remove_all(folder);
            fs::create_directories(folder);
            continue;
        }
        const std::string stem = "kept-" + std::to_string(now);
        EXPECT_EQ(first, folder / (stem + ".txt"));
        EXPECT_EQ(second, folder / (stem + "-1.txt"));
        EXPECT_EQ(third, folder / (stem + "-2.txt"));
        break;
    }
    fs::remove_all(folder);
}

TEST(AsideFileTest, KeepingTextAsideMakesTheFolderAndNeverReplacesAnEarlierCopy) {
    const fs::path folder = FreshFolder("keep") / "nested";
    const auto first = engine::KeepTextAside(folder, "record-", ".txt", "first");
    const auto second = engine::KeepTextAside(folder, "record-", ".txt", "second");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(ReadText(*first), "first");
    EXPECT_EQ(ReadText(*second), "second");
    fs::remove_all(folder.parent_path());
}

TEST(AsideFileTest, AFolderThatCannotBeMadeGivesNoPath) {
    const fs::path blocker = FreshFolder("blocked");
    std::ofstream(blocker) << "a file where the folder would go";
    EXPECT_FALSE(engine::KeepTextAside(blocker / "inside", "record-", ".txt", "text"));
    fs::remove(blocker);
}

} // namespace
