/*
 * Checks what AnalyticsController reports to a fake SDK that records each report in order. The
 * controller reports when it starts and when the app pauses or resumes, while TrackLanguage is
 * static and works without a controller.
 */
#include "game/services/AnalyticsController.h"

#include "engine/i18n/Localization.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformServices.h"
#include "support/Headless.h"

namespace {

using game::AnalyticsController;
using Kind = engine::FakeAnalyticsSdk::Kind;

class AnalyticsControllerTest : public support::HeadlessTest {
protected:
    void SetUp() override {
        auto fake = std::make_unique<engine::FakeAnalyticsSdk>();
        // PlatformServices owns the fake, so this pointer is valid only until TearDown resets the
        // services.
        sdk = fake.get();
        engine::PlatformServices::SetAnalytics(std::move(fake));
    }
    void TearDown() override {
        engine::PlatformServices::Reset();
        engine::Localization::Reset();
    }

    // Reduces the reports to their kinds, in the order they were sent, so that a whole sequence
    // can be compared at once.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> kinds;
        for (const auto& report : sdk->Reports()) {
            kinds.push_back(report.kind);
        }
        return kinds;
    }

    engine::FakeAnalyticsSdk* sdk = nullptr;
};

TEST_F(AnalyticsControllerTest, StartsCollectingWithTheAppsContext) {
    AnalyticsController& controller = MakeWith<AnalyticsController>("Analytics");
    // The platform has to be reported before the start of collecting. ASSERT stops the test here
    // if a report is missing, since the next lines index into the list.
    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::PlatformContext, Kind::LifecycleStart}));
    EXPECT_EQ(sdk->Reports()[0].name, "linux");
    const engine::AnalyticsContext expected{
        {"appname", controller.appName},
        {"sdkversion", "4.13.1:" + std::string(engine::Application::Version())}};
    EXPECT_EQ(sdk->Reports()[1].context, expected);
    EXPECT_EQ(AnalyticsController::Instance.Get(), &controller);
}

TEST_F(AnalyticsControllerTest, PauseAndResumeCountOnlyAfterTheFirstTwoSeconds) {
    MakeWith<AnalyticsController>("Analytics");
    // Drops the two reports made at the start, so the indexes below count from the first pause.
    sdk->Clear();
    // Sixty frames make one second, so this pause and resume fall inside the first two seconds and
    // must report nothing. The next 120 frames bring the total to three seconds.
    Step(60); // 1 s
    app.NotifyApplicationPause(true);
    app.NotifyApplicationPause(false);
    EXPECT_TRUE(sdk->Reports().empty());
    Step(120); // 3 s
    app.NotifyApplicationPause(true);
    app.NotifyApplicationPause(false);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::LifecyclePause, Kind::LifecycleStart}));
    // The second report is the resume, which sends the app's context again with its start.
    EXPECT_EQ(sdk->Reports()[1].context.at("appname"), "blockclimb");
}

TEST_F(AnalyticsControllerTest, ASecondControllerRemovesItself) {
    AnalyticsController& first = MakeWith<AnalyticsController>("Analytics");
    engine::Ref<AnalyticsController> second = &MakeWith<AnalyticsController>("Later Analytics");
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AnalyticsController::Instance.Get(), &first);
    // Two reports are what one controller sends at its start, so the second one sent nothing
    // before it went.
    EXPECT_EQ(sdk->Reports().size(), 2u);
}

TEST_F(AnalyticsControllerTest, TrackLanguageNeedsNoController) {
    engine::LanguageSource source;
    source.AddLanguage({"English", "en"});
    source.AddLanguage({"Deutsch", "de"});
    engine::Localization::Install(std::move(source));
    engine::Localization::SetLanguage("Deutsch");

    // The argument becomes the key in the context, and the value is the current language's code,
    // "de", not its name.
    AnalyticsController::TrackLanguage("language");
    ASSERT_EQ(Kinds(), std::vector<Kind>{Kind::State});
    EXPECT_EQ(sdk->Reports()[0].name, "default");
    EXPECT_EQ(sdk->Reports()[0].context, (engine::AnalyticsContext{{"language", "de"}}));
}

} // namespace
