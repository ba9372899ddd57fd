#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceDisplay.h"
#include "engine/platform/PlatformServices.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        path_ = fs::temp_directory_path() / ("blockclimb-platform-" + std::to_string(seed()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    void Write(const fs::path& name, std::string_view text) const {
        fs::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    fs::path path_;
};

std::vector<nlohmann::json> ReadJsonLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(AnalyticsStandInTest, AppendsOneJsonLinePerReport) {
    const TempFolder folder;
    const fs::path dataFolder = folder.path() / "data"; // made on first use
    {
        engine::FileAnalyticsSdk sdk(dataFolder);
        sdk.SetPlatformContext("linux");
        sdk.CollectLifecycleData({{"appname", "Game"}, {"sdkversion", "4.13.1:0.1.0"}});
        sdk.PauseCollectingLifecycleData();
    }
    engine::FileAnalyticsSdk again(dataFolder); // a later launch appends
    again.TrackState("default", {{"language", "pt-BR \"quoted\""}});

    const auto lines = ReadJsonLines(dataFolder / "analytics.log");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "platform-context");
    EXPECT_EQ(lines[0]["platform"], "linux");
    EXPECT_EQ(lines[1]["event"], "lifecycle-start");
    EXPECT_EQ(lines[1]["context"]["sdkversion"], "4.13.1:0.1.0");
    EXPECT_EQ(lines[2]["event"], "lifecycle-pause");
    EXPECT_FALSE(lines[2].contains("context"));
    EXPECT_EQ(lines[3]["event"], "state");
    EXPECT_EQ(lines[3]["state"], "default");
    EXPECT_EQ(lines[3]["context"]["language"], "pt-BR \"quoted\"");
    for (const auto& line : lines) {
        const std::string time = line["time"];
        EXPECT_EQ(time.size(), 24u) << time; // 2024-05-01T10:00:00.000Z
        EXPECT_EQ(time.back(), 'Z');
    }
}

TEST(AnalyticsStandInTest, AnUnwritableLogIsReportedOnceAndDropped) {
    engine::ScopedLogCapture capture;
    const TempFolder folder;
    folder.Write("blocker", "a file where the data folder should be");
    engine::FileAnalyticsSdk sdk(folder.path() / "blocker");
    sdk.TrackState("default", {});
    sdk.TrackState("default", {});
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(AnalyticsFakeTest, RecordsInMemory) {
    engine::FakeAnalyticsSdk sdk;
    sdk.CollectLifecycleData({{"appname", "Game"}});
    sdk.TrackState("default", {{"key", "en"}});
    ASSERT_EQ(sdk.Reports().size(), 2u);
    EXPECT_EQ(sdk.Reports()[0].kind, engine::FakeAnalyticsSdk::Kind::LifecycleStart);
    EXPECT_EQ(sdk.Reports()[1].name, "default");
    EXPECT_EQ(sdk.Reports()[1].context.at("key"), "en");
}

TEST(WebViewStandInTest, LocalPagesFinishWith200Or404AndRemoteOnesFail) {
    const TempFolder folder;
    folder.Write("Agreements/English.html",
                 "<html><head><title>Terms</title><style>p{}</style></head><body>"
                 "<h1 id=\"textBox_priv_a\">Privacy</h1><p>We keep &amp; protect&nbsp;it.</p></body></html>");
    engine::LocalWebViewBackend view(folder.path());
    const std::string page = engine::FileUrl(folder.path() / "Agreements/English.html");
    const std::string missing = engine::FileUrl(folder.path() / "Agreements/Missing.html");

    view.Load(page);
    EXPECT_TRUE(view.State().loading);
    auto finished = view.TakeFinishedPages();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].statusCode, 200);
    EXPECT_EQ(finished[0].url, page);
    EXPECT_FALSE(view.State().loading);
    EXPECT_EQ(view.State().page.text, "Terms\n\nPrivacy\n\nWe keep & protect it.");
    EXPECT_EQ(view.State().page.anchors.at("textBox_priv_a"), 7u);
    EXPECT_TRUE(view.TakeFinishedPages().empty()); // each load finishes once

    view.Load(missing);
    view.Load("https://example.org/agreements/");
    view.Load("file://relative/path.html");
    finished = view.TakeFinishedPages();
    ASSERT_EQ(finished.size(), 3u);
    EXPECT_EQ(finished[0].statusCode, 404);
    EXPECT_EQ(finished[1].statusCode, engine::kWebViewLoadFailed);
    EXPECT_EQ(finished[2].statusCode, engine::kWebViewLoadFailed);
    EXPECT_TRUE(view.State().page.text.empty());
}

TEST(WebViewStandInTest, ServesOnlyRegularFilesInsideItsContentFolder) {
    engine::ScopedLogCapture capture;
    const TempFolder folder;
    folder.Write("content/Agreements/English.html", "<p>ours</p>");
    folder.Write("outside.html", "<p>secret</p>");
    const fs::path content = folder.path() / "content";
    fs::create_symlink(folder.path() / "outside.html", content / "Agreements/link.html");
    ASSERT_EQ(::mkfifo((content / "pipe.html").c_str(), 0600), 0);
    engine::LocalWebViewBackend view(content);
    const std::string root = engine::FileUrl(content);
    struct Case {
        std::string url;
        int status;
    };
    for (const Case& c :
         {Case{root + "/Agreements/English.html", 200},
          Case{root + "/Agreements/../Agreements/./English.html", 200}, Case{"file:///etc/passwd", 404},
          Case{root + "/../outside.html", 404}, Case{root + "/Agreements/%2e%2e/%2E%2E/outside.html", 404},
          Case{root + "/Agreements/link.html", 404}, Case{root + "/pipe.html", 404},
          Case{root + "/Agreements/English.html%00.png", 404}, Case{root + "/Agreements", 404}}) {
        view.Load(c.url); // a named pipe must not block here
        const auto finished = view.TakeFinishedPages();
        ASSERT_EQ(finished.size(), 1u) << c.url;
        EXPECT_EQ(finished[0].statusCode, c.status) << c.url;
        EXPECT_EQ(view.State().page.text.find("secret"), std::string::npos) << c.url;
    }
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "not one of the game's own pages"));
}

TEST(WebViewStandInTest, ShowsHidesAndFollowsTheAnchorScript) {
    engine::ScopedLogCapture capture;
    engine::LocalWebViewBackend view;
    view.SetFrame({0, 0, 1080, 1920});
    view.SetToolbar({true, false, true, false});
    view.SetBackButtonEnabled(true);
    view.Show(false, engine::WebViewEdge::None, 0.4f);
    EXPECT_TRUE(view.State().visible);
    EXPECT_EQ(view.State().frame, (engine::ScreenRect{0, 0, 1080, 1920}));
    EXPECT_TRUE(view.State().toolbar.shown);
    view.EvaluateScript("location.replace('#textBox_ads_a');");
    EXPECT_EQ(view.State().anchor, "textBox_ads_a");
    view.EvaluateScript("alert(1)");
    EXPECT_EQ(view.State().anchor, "textBox_ads_a");
    view.Hide(false, engine::WebViewEdge::None, 0.4f);
    EXPECT_FALSE(view.State().visible);
}

TEST(WebViewStandInTest, ExtractsReadableText) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"plain   text\n here", "plain text here"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"<p>one</p><p>two</p>", "one\n\ntwo"},
        {"<ul><li>x</li><li>y</li></ul>", "x\ny"},
        {"<script>var a = '<p>';</script>shown", "shown"},
        {"<!-- hidden <p> -->kept", "kept"},
        {"&lt;tag&gt; &quot;q&quot; &#65;&#x42; &unknown; & alone", "<tag> \"q\" AB &unknown; & alone"},
        {"caf&#233;", "caf\xc3\xa9"},
        {"<b>bold</b> <i>it</i>", "bold it"},
        {"unclosed <tag", "unclosed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ExtractPageText(c.html).text, c.text) << c.html;
    }
    const auto page = engine::ExtractPageText("<p>start</p><a name='tou'></a><div id=\"ads\">Ads</div>");
    EXPECT_EQ(page.text.substr(page.anchors.at("tou")), "Ads");
    EXPECT_EQ(page.text.substr(page.anchors.at("ads")), "Ads");
}

TEST(WebViewStandInTest, MapsFileUrlsToPaths) {
    EXPECT_EQ(engine::LocalPathOfUrl("file:///data/a%20b.html#top"), fs::path("/data/a b.html"));
    EXPECT_EQ(engine::LocalPathOfUrl("FILE://localhost/x.html?y=1"), fs::path("/x.html"));
    EXPECT_TRUE(engine::LocalPathOfUrl("http://example.org/x.html").empty());
    EXPECT_TRUE(engine::LocalPathOfUrl("file://host-relative").empty());
    EXPECT_EQ(engine::LocalPathOfUrl(engine::FileUrl("/tmp/with space#and%.html")),
              fs::path("/tmp/with space#and%.html"));
}

TEST(WebViewFakeTest, RecordsCallsAndFinishesPagesOnRequest) {
    engine::FakeWebViewBackend view;
    view.Load("file:///a.html");
    view.EvaluateScript("location.replace('#x');");
    view.Show(true, engine::WebViewEdge::Top, 0.4f);
    EXPECT_TRUE(view.TakeFinishedPages().empty());
    view.FinishPage(200, "file:///a.html");
    const auto finished = view.TakeFinishedPages();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].statusCode, 200);
    EXPECT_EQ(view.loads, std::vector<std::string>{"file:///a.html"});
    EXPECT_EQ(view.shows[0].edge, engine::WebViewEdge::Top);
}

TEST(MovieStandInTest, TitleCardEndsAfterItsTime) {
    engine::TitleCardPlayback instant(0);
    instant.Play("intro.mp4");
    EXPECT_FALSE(instant.IsPlaying());

    engine::TitleCardPlayback card(1.0f);
    card.Play("intro.mp4");
    EXPECT_TRUE(card.IsPlaying());
    EXPECT_EQ(card.CurrentMovie(), "intro.mp4");
    card.Advance(0.6f);
    EXPECT_TRUE(card.IsPlaying());
    card.Advance(0.4f);
    EXPECT_FALSE(card.IsPlaying());
}

TEST(DeviceDisplayTest, SafeAreaAndIndicatorFlags) {
    engine::SafeAreaSimulation::Reset();
    EXPECT_EQ(engine::SafeAreaSimulation::Device(), engine::SimulatedDevice::None);
    EXPECT_FALSE(engine::SafeAreaSimulation::ShowNotch());
    engine::SafeAreaSimulation::SetDevice(engine::SimulatedDevice::NotchedPhone);
    engine::SafeAreaSimulation::SetShowSafeArea(true);
    EXPECT_EQ(engine::ToString(engine::SafeAreaSimulation::Device()), "NotchedPhone");
    EXPECT_TRUE(engine::SafeAreaSimulation::ShowSafeArea());
    engine::SafeAreaSimulation::Reset();

    engine::ActivityIndicator::Start(engine::ActivityIndicatorStyle::InvertedLarge);
    EXPECT_TRUE(engine::ActivityIndicator::IsShowing());
    EXPECT_EQ(engine::ActivityIndicator::Style(), engine::ActivityIndicatorStyle::InvertedLarge);
    engine::ActivityIndicator::Stop();
    EXPECT_FALSE(engine::ActivityIndicator::IsShowing());
}

TEST(PlatformServicesTest, StandInsByDefaultAndInstalledServicesOtherwise) {
    const TempFolder folder;
    engine::Application::SetDataFolder(folder.path());
    engine::PlatformServices::Reset();
    ::unsetenv(engine::TcpNetworkProbe::kSetting);
    EXPECT_EQ(engine::PlatformServices::Network().Reachability(), engine::NetworkReachability::NotReachable);
    engine::PlatformServices::Analytics().TrackState("default", {});
    EXPECT_EQ(ReadJsonLines(folder.path() / "analytics.log").size(), 1u);

    auto fake = std::make_unique<engine::FakeAnalyticsSdk>();
    engine::FakeAnalyticsSdk& analytics = *fake;
    engine::PlatformServices::SetAnalytics(std::move(fake));
    engine::PlatformServices::Analytics().TrackState("default", {});
    EXPECT_EQ(analytics.Reports().size(), 1u);

    EXPECT_NE(dynamic_cast<engine::LocalWebViewBackend*>(engine::PlatformServices::MakeWebView().get()),
              nullptr);
    engine::PlatformServices::SetWebViewFactory(
        [] { return std::make_unique<engine::FakeWebViewBackend>(); });
    EXPECT_NE(dynamic_cast<engine::FakeWebViewBackend*>(engine::PlatformServices::MakeWebView().get()),
              nullptr);
    engine::PlatformServices::Reset();
    engine::Application::SetDataFolder({});
}

} // namespace
