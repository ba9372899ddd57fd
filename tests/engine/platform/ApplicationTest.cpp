#include "engine/platform/Application.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Environment = std::map<std::string, std::string>;

std::filesystem::path Resolve(const Environment& values) {
    return engine::Application::ResolveDataFolder([&](std::string_view name) -> std::optional<std::string> {
        const auto it = values.find(std::string(name));
        if (it == values.end()) {
            return std::nullopt;
        }
        return it->second;
    });
}

TEST(ApplicationTest, DataFolderFollowsTheEnvironmentInOrder) {
    EXPECT_EQ(Resolve({{"BLOCKCLIMB_DATA_DIR", "/data/bc"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}),
              "/data/bc");
    EXPECT_EQ(Resolve({{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}), "/xdg/blockclimb");
    EXPECT_EQ(Resolve({{"HOME", "/home/p"}}), "/home/p/.local/share/blockclimb");
    // Empty values count as unset, and a relative XDG_DATA_HOME is not a valid one.
    EXPECT_EQ(Resolve({{"BLOCKCLIMB_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}),
              "/home/p/.local/share/blockclimb");
    EXPECT_EQ(Resolve({{"XDG_DATA_HOME", "rel/xdg"}, {"HOME", "/home/p"}}),
              "/home/p/.local/share/blockclimb");
}

TEST(ApplicationTest, ASetDataFolderWinsUntilCleared) {
    engine::Application::SetDataFolder("/tmp/blockclimb-tool");
    EXPECT_EQ(engine::Application::DataFolder(), "/tmp/blockclimb-tool");
    engine::Application::SetDataFolder({});
    EXPECT_NE(engine::Application::DataFolder(), "/tmp/blockclimb-tool");
}

TEST(ApplicationTest, VersionAndPlatform) {
    EXPECT_EQ(engine::Application::Version(), BLOCKCLIMB_VERSION);
    EXPECT_EQ(engine::Application::Platform(), "linux");
}

struct UrlCase {
    const char* url;
    bool opened;
};

void PrintTo(const UrlCase& c, std::ostream* out) {
    *out << '"' << c.url << '"';
}

class OpenUrlTest : public testing::TestWithParam<UrlCase> {
protected:
    void SetUp() override {
        engine::Application::SetLauncher([this](const std::vector<std::string>& arguments) {
            launches.push_back(arguments);
            return true;
        });
    }
    void TearDown() override { engine::Application::SetLauncher(nullptr); }

    std::vector<std::vector<std::string>> launches;
};

TEST_P(OpenUrlTest, OnlyWebAddressesReachTheLauncherAsOneArgument) {
    engine::ScopedLogCapture capture;
    const UrlCase& c = GetParam();
    EXPECT_EQ(engine::Application::OpenURL(c.url), c.opened);
    if (c.opened) {
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
        EXPECT_TRUE(launches.empty());
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Refused to open"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, OpenUrlTest,
    testing::Values(UrlCase{"https://example.com/agreements/", true}, UrlCase{"http://example.com", true},
                    UrlCase{"HTTPS://EXAMPLE.COM", true}, UrlCase{"file:///usr/share/doc/index.html", false},
                    UrlCase{"FILE:///etc/passwd", false},
                    // Shell text stays one argument of the launcher and is never interpreted.
                    UrlCase{"https://example.com/$(reboot);`id`|x", true},
                    UrlCase{"javascript:alert(1)", false}, UrlCase{"mailto:someone@example.com", false},
                    UrlCase{"ftp://example.com", false}, UrlCase{"--help", false}, UrlCase{"", false},
                    UrlCase{"://nothing", false}, UrlCase{"example.com/page", false},
                    UrlCase{"ht tp://example.com", false}, UrlCase{"httpx://example.com", false}));

TEST(ApplicationTest, QuitRaisesAFlagTheLoopReads) {
    engine::Application::ClearQuitRequest();
    EXPECT_FALSE(engine::Application::QuitRequested());
    engine::Application::Quit();
    EXPECT_TRUE(engine::Application::QuitRequested());
    engine::Application::ClearQuitRequest();
    EXPECT_FALSE(engine::Application::QuitRequested());
}

} // namespace
