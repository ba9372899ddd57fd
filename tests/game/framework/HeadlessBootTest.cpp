/*
 * Launches the headless game as a tool run and judges it by its exit code and printed output. The
 * data folder reaches the game through an environment variable, so SetUp must set it before Run.
 * The folder lasts for a whole test, which is how an agreement accepted in one launch counts in
 * the next.
 */
#include "support/ToolRun.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The real game booted by the headless runner on a fresh data folder of its own.
class HeadlessBootTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at once out of each other's folders.
        folder = fs::temp_directory_path() / ("blockclimb-headless-boot-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ::setenv("BLOCKCLIMB_DATA_DIR", folder.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("BLOCKCLIMB_DATA_DIR");
        fs::remove_all(folder);
    }
    static support::ToolRun Run(const std::string& arguments) {
        return support::RunTool("blockclimb-headless", arguments, false);
    }
    fs::path folder;
};

TEST_F(HeadlessBootTest, AFreshFolderWaitsAtTheAgreementThenBootsToTheTitleOnceAccepted) {
    support::ToolRun run = Run("--frames 120");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("scene \"GDPR\", 120 frames"), std::string::npos) << run.out;

    run = Run("--frames 700 --accept-agreement");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("scene \"Title\", 700 frames"), std::string::npos) << run.out;

    // Accepted once, the next launch passes the gate by itself.
    run = Run("--frames 700");
    EXPECT_NE(run.out.find("scene \"Title\""), std::string::npos) << run.out;
}

// Exit code 2 means unusable arguments, here a missing frame count; 1 means a run that failed.
TEST_F(HeadlessBootTest, BadArgumentsPrintTheUsageAndAnUnknownSceneFails) {
    EXPECT_EQ(Run("--frames").exitCode, 2);
    EXPECT_EQ(Run("--scene NoSuchScene --frames 1").exitCode, 1);
}

} // namespace
