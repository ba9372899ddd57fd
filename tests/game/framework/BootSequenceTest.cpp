#include "engine/core/Time.h"
#include "engine/platform/MoviePlayback.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/FrameworkFixture.h"
#include "game/content/Content.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QScreenFade.h"
#include "game/framework/QBootupFlowManager.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/progression/SaveLoadManager.h"
#include "game/progression/ProfileFixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::QBootupFlowManager;
using State = QBootupFlowManager::BootupFlowState;

const char* StateName(State state) {
    switch (state) {
    case State::JQVideo:
        return "JQVideo";
    case State::KXSplash:
        return "KXSplash";
    case State::WYRSplash:
        return "WYRSplash";
    case State::AdDisclaimer:
        return "AdDisclaimer";
    }
    return "?";
}

struct Mark {
    std::string what;
    double at;
};

// Boots the real scenes on a memory store with a scripted boot video, and notes every change of scene
// and of boot state with the real time it was seen at.
class BootSequenceTest : public framework_test::FrameworkTest {
protected:
    // A profile is stored and the agreements were accepted at an earlier launch.
    static void AcceptedBefore() {
        game::SaveLoadManager::Load();
        game::SaveLoadManager::Save(true);
        engine::Store::Current().SetInt("SEEN_GDPR", 1);
    }

    void SetUp() override {
        FrameworkTest::SetUp();
        progression_test::ResetProfileState();
        game::SaveLoadManager::ResetForTesting();
        game::QEmptySceneGarbageCollector::loading = false;
        game::QEmptySceneGarbageCollector::nextScene.clear();
        auto movies = std::make_unique<engine::FakeMoviePlayback>();
        video = movies.get();
        engine::PlatformServices::SetMovies(std::move(movies));
        engine::PlatformServices::SetAds(std::make_unique<engine::FakeRewardedAdSdk>());
        engine::PlatformServices::SetAnalytics(std::make_unique<engine::FakeAnalyticsSdk>());
        game::content::RegisterContent();
    }
    void TearDown() override {
        engine::PlatformServices::Reset();
        progression_test::ResetProfileState();
        FrameworkTest::TearDown();
    }

    void Boot(const std::string& scene = "GDPR") {
        ASSERT_TRUE(app.LoadSceneNow(scene));
        Watch();
    }

    static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }
    static QBootupFlowManager* Flow() { return engine::GameObject::FindObjectOfType<QBootupFlowManager>(); }
    static bool SkipShown() {
        auto* flow = Flow();
        return flow != nullptr && flow->SkipButton && flow->SkipButton->activeSelf();
    }

    void Watch() {
        const std::string scene = Scene();
        if (scene != lastScene) {
            marks.push_back({scene, Now()});
            lastScene = scene;
        }
        if (auto* flow = Flow(); flow != nullptr && scene == "Splash") {
            const std::string state = StateName(flow->bfState);
            if (state != lastState) {
                marks.push_back({state, Now()});
                lastState = state;
            }
        } else {
            lastState.clear();
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
            Watch();
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-6))); }
    // Steps until the mark appears (or the time runs out) and returns when it was seen.
    double Until(const std::string& what, double limit = 20) {
        const double end = Now() + limit;
        while (Now() < end) {
            for (const Mark& mark : marks) {
                if (mark.what == what) {
                    return mark.at;
                }
            }
            Frames(1);
        }
        ADD_FAILURE() << "never reached " << what;
        return -1;
    }
    // Ends the boot video's playback; its end notice follows 0.7 s later.
    void EndVideo() {
        Frames(1);
        video->Finish();
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> order;
        for (const Mark& mark : marks) {
            order.push_back(mark.what);
        }
        return order;
    }
    double At(const std::string& what, int occurrence = 0) const {
        for (const Mark& mark : marks) {
            if (mark.what == what && occurrence-- == 0) {
                return mark.at;
            }
        }
        return -1;
    }

    engine::ScopedMemoryStore store;
    engine::FakeMoviePlayback* video = nullptr;
    std::vector<Mark> marks;
    std::string lastScene;
    std::string lastState;
};

constexpr double Frame = 1.0 / 60.0;

TEST_F(BootSequenceTest, AFreshLaunchWaitsAtTheAgreementAndBootsToTheTitleOnceAccepted) {
    Boot();
    Seconds(2);
    EXPECT_EQ(Scene(), "GDPR") << "the agreement waits for its accept";
    ASSERT_TRUE(game::content::PressAgreementAccept());
    EXPECT_EQ(engine::Store::Current().GetInt("SEEN_GDPR"), 1);
    Until("Splash");
    Seconds(0.6); // the player starts the video half a second after the scene starts
    ASSERT_EQ(video->played.size(), 1u);
    EXPECT_TRUE(SkipShown()) << "through the video";
    EndVideo();
    const double videoEnd = Now();
    Until("Title");

    const std::vector<std::string> expected = {"GDPR",         "Splash", "JQVideo",        "KXSplash",
                                               "WYRSplash",    "AdDisclaimer", "empty-clean-up", "Title"};
    EXPECT_EQ(Order(), expected);
    EXPECT_NEAR(At("KXSplash") - videoEnd, 0.7, 2 * Frame) << "the player's end notice comes 0.7 s late";
    // Fade in 0.25 s, hold 1 s, fade out 0.25 s.
    EXPECT_NEAR(At("WYRSplash") - At("KXSplash"), 1.5, 3 * Frame);
    EXPECT_NEAR(At("AdDisclaimer") - At("WYRSplash"), 1.5, 3 * Frame);
    // The last screen's fade-out is the switch's, whose loading text adds 0.2 s.
    EXPECT_NEAR(At("empty-clean-up") - At("AdDisclaimer"), 1.5 + 0.2, 3 * Frame);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(BootSequenceTest, AnAcceptedAgreementIsPassedStraightOn) {
    AcceptedBefore();
    Boot();
    Frames(2);
    EXPECT_EQ(Scene(), "Splash");
}

TEST_F(BootSequenceTest, TheSplashMakesTheAudioServiceOnAHostOfItsOwnThatOutlivesTheBoot) {
    AcceptedBefore();
    Boot("Splash");
    game::QAudioManager* audio = game::QAudioManager::RawInstance();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->gameObject().CompareTag("GameManager"));
    Seconds(0.6);
    EndVideo();
    Until("Title");
    EXPECT_EQ(game::QAudioManager::RawInstance(), audio);
}

// Each still fills the screen, so its caption wraps by words in the screen's width, not letter by letter.
TEST_F(BootSequenceTest, TheSplashStillsFillTheScreen) {
    AcceptedBefore();
    Boot("Splash");
    auto* flow = Flow();
    ASSERT_NE(flow, nullptr);
    for (engine::GameObject* still : {flow->KXSplash.Get(), flow->WYRSplash.Get(), flow->AdDisclaimer.Get()}) {
        ASSERT_NE(still, nullptr);
        SCOPED_TRACE(still->name());
        const auto* area = still->GetComponent<engine::RectTransform>();
        const auto* canvas = still->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(area, nullptr);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(area->size(), canvas->size());
    }
}

TEST_F(BootSequenceTest, TheSkipButtonShowsOnlyDuringHoldsAfterTheFirstScreen) {
    AcceptedBefore();
    Boot();
    Until("Splash");
    Seconds(0.6);
    EndVideo();
    const double kx = Until("KXSplash");
    EXPECT_TRUE(SkipShown()) << "still during the first fade-in";
    Seconds(kx + 0.25 + 0.5 - Now());
    EXPECT_TRUE(SkipShown()) << "the first hold";
    Seconds(kx + 1.25 + 0.1 - Now());
    EXPECT_FALSE(SkipShown()) << "the first fade-out";
    const double wyr = Until("WYRSplash");
    Seconds(wyr + 0.1 - Now());
    EXPECT_FALSE(SkipShown()) << "the second fade-in";
    Seconds(wyr + 0.25 + 0.5 - Now());
    EXPECT_TRUE(SkipShown()) << "the second hold";
}

TEST_F(BootSequenceTest, ASkipEndsTheCurrentScreenWithAQuarterSecondFade) {
    struct Case {
        State skipIn;
        std::string reached;
        double after;        // seconds from the skip until it is reached
        double into = 0.85;  // seconds into the state when the skip comes: the middle of its hold
    };
    const std::vector<Case> cases = {
        {State::JQVideo, "KXSplash", 0.25, 0.6},
        {State::KXSplash, "WYRSplash", 0.25},
        {State::WYRSplash, "AdDisclaimer", 0.25},
        {State::AdDisclaimer, "empty-clean-up", 0.25 + 0.2},
        // After the hold the switch to the title is fading already; the skip cuts that fade and starts its own.
        {State::AdDisclaimer, "empty-clean-up", 0.25 + 0.2, 1.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StateName(c.skipIn));
        marks.clear();
        lastScene.clear();
        AcceptedBefore();
        Boot("Splash");
        if (c.skipIn == State::JQVideo) {
            Seconds(c.into);
        } else {
            Seconds(0.6);
            EndVideo();
            Seconds(Until(StateName(c.skipIn)) + c.into - Now());
        }
        ASSERT_EQ(Flow()->bfState, c.skipIn);
        const double skippedAt = Now();
        Flow()->SkipToNext();
        EXPECT_FALSE(SkipShown());
        EXPECT_NEAR(Until(c.reached) - skippedAt, c.after, 2 * Frame);
        Until("Title");
        game::KXTime::RemoveAll();
    }
}

TEST_F(BootSequenceTest, ALateVideoEndAfterASkipStartsTheFirstScreenAgainAndStillReachesTheTitle) {
    AcceptedBefore();
    Boot("Splash");
    Seconds(0.6);
    Flow()->SkipToNext();
    Until("KXSplash");
    Seconds(0.3);
    Flow()->SkipToNext();
    Until("WYRSplash");
    EndVideo(); // the skip did not cancel the video's end notice, which comes during this hold
    Seconds(0.8);
    EXPECT_EQ(Flow()->bfState, State::KXSplash);
    Until("Title", 30);
    const std::vector<std::string> begin = {"Splash", "JQVideo", "KXSplash", "WYRSplash", "KXSplash"};
    const std::vector<std::string> order = Order();
    ASSERT_GE(order.size(), begin.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5), begin);
    EXPECT_EQ(order.back(), "Title");
    EXPECT_FALSE(game::QEmptySceneGarbageCollector::loading);
}

} // namespace
