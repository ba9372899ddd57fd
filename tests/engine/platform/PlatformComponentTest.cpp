#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/MoviePlayer.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/StandInPanels.h"
#include "engine/platform/WebView.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace {

namespace fs = std::filesystem;

struct PageLog {
    std::vector<std::pair<int, std::string>> pages;
    void OnPage(engine::WebView&, int status, const std::string& url) { pages.emplace_back(status, url); }
};

class PlatformComponentTest : public ::testing::Test {
protected:
    ~PlatformComponentTest() override {
        engine::PlatformServices::Reset();
        engine::WebView::SetStreamingAssetsFolder({});
    }

    engine::ScopedLogCapture capture;
    engine::App app;
};

TEST_F(PlatformComponentTest, WebViewReportsLocalPagesOnTheNextFrame) {
    std::random_device seed;
    const fs::path folder = fs::temp_directory_path() / ("blockclimb-webview-" + std::to_string(seed()));
    fs::create_directories(folder / "Agreements");
    std::ofstream(folder / "Agreements/English.html") << "<p>Top</p><p id=\"textBox_ads_a\">Ads</p>";
    engine::WebView::SetStreamingAssetsFolder(folder);

    auto& view = engine::GameObject::Create("viewer").AddComponent<engine::WebView>();
    PageLog log;
    view.OnPageFinished.Add(&log, &PageLog::OnPage);
    const std::string page = engine::WebView::StreamingAssetUrl("Agreements/English.html");
    view.Load(page);
    view.Load(engine::WebView::StreamingAssetUrl("Agreements/Missing.html"));
    view.Load("https://example.org/agreements/");
    EXPECT_TRUE(log.pages.empty()); // never inside the call
    app.Frame(1.0f / 60);
    ASSERT_EQ(log.pages.size(), 3u);
    EXPECT_EQ(log.pages[0], (std::pair<int, std::string>{200, page}));
    EXPECT_EQ(log.pages[1].first, 404);
    EXPECT_EQ(log.pages[2].first, engine::kWebViewLoadFailed);

    view.SetFrame({0, 0, 1080, 1920});
    view.Show();
    EXPECT_TRUE(view.isShowing());
    auto& local = dynamic_cast<engine::LocalWebViewBackend&>(view.backend());
    EXPECT_TRUE(local.State().visible);
    view.Load(page);
    app.Frame(1.0f / 60);
    ASSERT_EQ(engine::StandInPanels::Visible().size(), 1u);
    EXPECT_EQ(engine::StandInPanels::Visible()[0].text.substr(0, 3), "Top");
    view.EvaluateScript("location.replace('#textBox_ads_a');");
    EXPECT_EQ(engine::StandInPanels::Visible()[0].text.substr(0, 3), "Ads"); // scrolled to its anchor
    fs::remove_all(folder);
}

TEST_F(PlatformComponentTest, WebViewsUseTheInstalledBackend) {
    engine::PlatformServices::SetWebViewFactory(
        [] { return std::make_unique<engine::FakeWebViewBackend>(); });
    auto& view = engine::GameObject::Create("viewer").AddComponent<engine::WebView>();
    auto& fake = dynamic_cast<engine::FakeWebViewBackend&>(view.backend());
    PageLog log;
    view.OnPageFinished.Add(&log, &PageLog::OnPage);
    view.Load("file:///x.html");
    view.EvaluateScript("location.replace('#textBox_tou_a');");
    app.Frame(1.0f / 60);
    EXPECT_TRUE(log.pages.empty());
    fake.FinishPage(200, "file:///x.html");
    app.Frame(1.0f / 60);
    ASSERT_EQ(log.pages.size(), 1u);
    EXPECT_EQ(fake.scripts, std::vector<std::string>{"location.replace('#textBox_tou_a');"});
}

class MovieLog : public engine::MoviePlayer {
public:
    void OnMovieEnded() override {
        endedAt = engine::Time::realtimeSinceStartup();
        MoviePlayer::OnMovieEnded();
    }
    float endedAt = -1;
};

TEST_F(PlatformComponentTest, MoviePlaysAfterHalfASecondAndEndsLater) {
    auto playback = std::make_unique<engine::FakeMoviePlayback>();
    engine::FakeMoviePlayback& fake = *playback;
    engine::PlatformServices::SetMovies(std::move(playback));
    auto& player = engine::GameObject::Create("video").AddComponent<MovieLog>();
    player.SetMovieFile("intro.mp4");
    int notices = 0;
    player.MovieEnded.AddCallback(&notices, [&] { ++notices; });

    app.RunFrames(4, 0.1f); // 0.4 s
    EXPECT_TRUE(fake.played.empty());
    app.RunFrames(2, 0.1f);
    EXPECT_EQ(fake.played, std::vector<std::string>{"intro.mp4"});
    EXPECT_TRUE(player.isPlaying());
    app.RunFrames(10, 0.1f);
    EXPECT_EQ(notices, 0); // the movie is still playing
    fake.Finish();
    const float finished = engine::Time::realtimeSinceStartup();
    app.RunFrames(6, 0.1f);
    EXPECT_EQ(notices, 0);
    app.RunFrames(3, 0.1f);
    EXPECT_EQ(notices, 1);
    EXPECT_GE(player.endedAt - finished, 0.7f - 1e-4f);
}

TEST_F(PlatformComponentTest, TitleCardOfNoTimeStillGivesTheNotice) {
    engine::PlatformServices::SetMovies(std::make_unique<engine::TitleCardPlayback>(0));
    auto& player = engine::GameObject::Create("video").AddComponent<engine::MoviePlayer>();
    int notices = 0;
    player.MovieEnded.AddCallback(&notices, [&] { ++notices; });
    app.RunFrames(15, 0.1f);
    EXPECT_EQ(notices, 1);
}

} // namespace
