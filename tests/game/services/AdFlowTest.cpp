/*
 * Plays rewarded videos through AdManager and AdProvider against a fake ad SDK and checks what
 * reaches the game. A test starts a video with Play, raises the SDK's notices from another thread,
 * then calls Step so that the main thread can act on them. Outcomes collect in the journal as
 * "rewarded" or "cancelled", so both their number and their order are checked. The moment at which
 * a frame runs between notices matters, because notices that wait for the same frame are settled
 * together.
 */
#include "game/services/AdManager.h"
#include "game/services/AdProvider.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RewardedAdSdk.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "support/Headless.h"

#include <string>
#include <thread>
#include <vector>

namespace {

using game::AdManager;
using game::AdProvider;

class AdFlowTest : public support::HeadlessTest {
protected:
    // The fake has to be installed before the provider's first frame, since that is when the
    // provider starts the SDK and asks for its first video. PlatformServices takes ownership of
    // the fake, and sdk is only a borrowed pointer to it.
    void SetUp() override {
        progression_test::ResetProfileState();
        auto fake = std::make_unique<engine::FakeRewardedAdSdk>();
        sdk = fake.get();
        engine::PlatformServices::SetAds(std::move(fake));
        provider = &MakeProvider("Ad Provider");
        Step();
    }
    void TearDown() override {
        // The pause flag is static, so a test that ends in the middle of a video would otherwise
        // leave the next one paused.
        engine::AudioListener::SetPause(false);
        progression_test::ResetProfileState();
    }

    // Two platforms are listed so that the choice between them is tested: these tests expect the
    // linux entry, and an "ios" id in a result would mean that the wrong one was picked.
    AdProvider& MakeProvider(std::string name) {
        AdProvider& made = MakeWith<AdProvider>(std::move(name));
        made.Platforms = {{"ios", "ios-app", "ios-unit"}, {"linux", "desktop-app", "desktop-unit"}};
        return made;
    }

    // Plays a video of the kind and writes its outcomes to the journal.
    void Play(AdManager::KXAdType type) {
        // The cancel callback goes in with the call, while the reward listener is added to what
        // the call returns. With no video to show, the cancel has therefore already run before the
        // listener is added.
        AdManager::PlayAdForType(type, false, [this] { journal.push_back("cancelled"); })->Add([this] {
            journal.push_back("rewarded");
        });
    }

    // Raises notices from a thread of their own, as the SDK does.
    void FromSdkThread(const std::function<void()>& notices) { std::thread(notices).join(); }

    engine::FakeRewardedAdSdk* sdk = nullptr;
    AdProvider* provider = nullptr;
};

TEST_F(AdFlowTest, TheProviderStartsTheSdkWithItsPlatformsIds) {
    EXPECT_EQ(sdk->InitializedAppIds(), std::vector<std::string>{"desktop-app"});
    ASSERT_EQ(sdk->Loads().size(), 1u);
    EXPECT_EQ(sdk->Loads()[0].adUnitId, "desktop-unit");
    EXPECT_TRUE(sdk->Loads()[0].childDirected);
    EXPECT_TRUE(log.Contains("appId: desktop-app"));
    EXPECT_TRUE(log.Contains("adUnit: desktop-unit"));

    // The ids are looked up in the list at each call, so replacing the list after the start is
    // enough to leave this platform without an entry.
    provider->Platforms = {{"ios", "ios-app", "ios-unit"}};
    EXPECT_EQ(provider->appId(), AdProvider::UnexpectedPlatform);
    EXPECT_EQ(provider->adUnit(), "unexpected_platform");
    FromSdkThread([this] { sdk->RaiseFailedToLoad("no fill"); });
    EXPECT_TRUE(log.Contains("OnAdFailedToLoad: no fill"));
}

// The second provider must go without starting the SDK again, hence the single app id. The scene
// load then shows that the instance is not tied to the scene it was made in.
TEST_F(AdFlowTest, ASecondProviderRemovesItselfAndTheFirstOutlivesLoads) {
    engine::Ref<AdProvider> second = &MakeProvider("Later Provider");
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AdProvider::Instance().Get(), provider);
    EXPECT_EQ(sdk->InitializedAppIds().size(), 1u);

    LoadScene("Next", [](engine::Scene&) {});
    EXPECT_EQ(AdProvider::Instance().Get(), provider);
}

TEST_F(AdFlowTest, NoVideoRunsTheCancelPathInsideTheCall) {
    game::ScopedSharedRandom scripted(game::SeededRandom(11));
    // The twin has the same seed as the shared generator, so its first draw predicts the countdown
    // that the cancel path draws. This holds only while nothing else draws from the shared
    // generator first.
    game::SeededRandom twin(11);
    // Zero lies outside the drawn values, which start at 1, so a countdown that was not redrawn
    // would be noticed.
    AdManager::SetRoundsSinceLastReviveOpportunity(0);
    engine::Text& label = MakeWith<engine::Text>("Label");

    Play(AdManager::KXAdType::Revive);

    // No Step has run yet, so the cancel must have come from inside Play.
    EXPECT_EQ(journal, support::Journal{"cancelled"});
    EXPECT_EQ(AdManager::RoundsSinceLastReviveOpportunity(), twin.Next(1, 4));
    EXPECT_TRUE(label.enabled());
    EXPECT_FALSE(AdManager::Instance().AudioDisabledForAds);
    EXPECT_FALSE(game::PlayerManager::HasSeenReviveThisRound);
    EXPECT_EQ(sdk->ShowCount(), 0);
    AdProvider::ShowAd(nullptr, nullptr); // no video and no callback: nothing at all
    EXPECT_EQ(sdk->ShowCount(), 0);
}

TEST_F(AdFlowTest, TheGameIsHiddenDuringTheVideoAndRestoredAfter) {
    auto& shown = MakeWith<engine::SpriteRenderer>("Shown");
    auto& off = MakeWith<engine::SpriteRenderer>("Off Before");
    // Sprite renderers get back the state they had before the video, so one that was already off
    // has to stay off.
    off.SetEnabled(false);
    auto& text = MakeWith<engine::Text>("Text Off Before");
    text.SetEnabled(false);
    auto& canvas = MakeWith<engine::Canvas>("Canvas");
    auto& listener = MakeWith<engine::AudioListener>("Listener");
    sdk->SetLoaded(true);

    Play(AdManager::KXAdType::EarnResults);
    EXPECT_EQ(sdk->ShowCount(), 1);
    EXPECT_TRUE(AdProvider::isPlaying);
    for (const engine::Component* hidden : std::vector<engine::Component*>{&shown, &off, &text, &canvas, &listener}) {
        EXPECT_FALSE(hidden->enabled()) << hidden->name();
    }
    EXPECT_TRUE(AdManager::Instance().AudioDisabledForAds);

    // Both notices arrive before a frame runs. The close that follows the reward must not add a
    // "cancelled".
    FromSdkThread([this] {
        sdk->RaiseRewarded();
        sdk->RaiseClosed();
    });
    Step();
    EXPECT_EQ(journal, support::Journal{"rewarded"});
    EXPECT_TRUE(shown.enabled());
    EXPECT_FALSE(off.enabled());
    EXPECT_TRUE(text.enabled()); // texts and canvases come back whatever they were
    EXPECT_TRUE(canvas.enabled());
    EXPECT_TRUE(listener.enabled());
    EXPECT_FALSE(AdManager::Instance().AudioDisabledForAds);
    // One request comes from SetUp, one from the reward and one from the close, which makes three.
    EXPECT_EQ(sdk->Loads().size(), 3u); // a new request after each notice
}

TEST_F(AdFlowTest, AudioIsPausedWhileTheVideoPlaysAndResumesTheFrameAfter) {
    sdk->SetLoaded(true);
    Play(AdManager::KXAdType::EarnResults);
    Step();
    EXPECT_TRUE(engine::AudioListener::pause());
    FromSdkThread([this] { sdk->RaiseClosed(); });
    // The close arrived on the SDK's thread, and the audio stays paused until the main thread has
    // run a frame.
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_TRUE(journal.empty()); // callbacks wait for the main thread
    Step();
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(journal, support::Journal{"cancelled"});
}

// One order of the two notices with the results it must lead to. With drainBetween false both wait
// for the same frame; with true the first has been handled before the second is raised.
struct NoticeOrder {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    AdManager::KXAdType type;
    bool drainBetween; // a frame runs between the two notices
    bool rewardFirst;
    support::Journal outcome;
    // Expected value of HasSeenReviveThisRound, which is true only where a revive video ends in a
    // reward.
    bool revived;
};

class AdNoticeOrderTest : public AdFlowTest, public testing::WithParamInterface<NoticeOrder> {};

TEST_P(AdNoticeOrderTest, EachOrderEndsInItsOutcomes) {
    const NoticeOrder& order = GetParam();
    sdk->SetLoaded(true);
    Play(order.type);
    auto first = [&] { order.rewardFirst ? sdk->RaiseRewarded() : sdk->RaiseClosed(); };
    auto second = [&] { order.rewardFirst ? sdk->RaiseClosed() : sdk->RaiseRewarded(); };
    FromSdkThread(first);
    if (order.drainBetween) {
        Step();
    }
    FromSdkThread(second);
    // The journal is compared after two frames, so an extra outcome that came one frame late would
    // fail the test too.
    Step(2);
    EXPECT_EQ(journal, order.outcome);
    EXPECT_EQ(game::PlayerManager::HasSeenReviveThisRound, order.revived);
    EXPECT_FALSE(AdManager::Instance().AudioDisabledForAds);
}

using Type = AdManager::KXAdType;
// A close on its own means a cancel, but a reward waiting in the same frame wins, so close then
// reward undrained gives just "rewarded". Once a frame has handled the close, "cancelled" is
// already in the journal and the kind of video decides what a later reward does.
INSTANTIATE_TEST_SUITE_P(
    Orders, AdNoticeOrderTest,
    testing::Values(NoticeOrder{"ReviveRewardThenClose", Type::Revive, false, true, {"rewarded"}, true},
                    NoticeOrder{"ReviveCloseThenRewardUndrained", Type::Revive, false, false, {"rewarded"}, true},
                    // One outcome per revive video: the death has gone on, so the late reward is dropped.
                    NoticeOrder{"ReviveCloseDrainedThenReward", Type::Revive, true, false, {"cancelled"}, false},
                    NoticeOrder{"EarnRewardThenClose", Type::EarnResults, false, true, {"rewarded"}, false},
                    NoticeOrder{"EarnCloseThenRewardUndrained", Type::EarnResults, false, false, {"rewarded"},
                                false},
                    // A late earned spin is still given.
                    NoticeOrder{"EarnCloseDrainedThenReward", Type::EarnResults, true, false,
                                {"cancelled", "rewarded"}, false}),
    [](const testing::TestParamInfo<NoticeOrder>& info) { return info.param.name; });

TEST_F(AdFlowTest, WithoutAProviderAVideoCountsAsClosed) {
    engine::Destroy(provider->gameObject());
    // Destroy needs a frame to take effect, so the provider is gone only after this Step.
    Step();
    // A video is ready here, so the cancel can only come from the absence of a provider.
    sdk->SetLoaded(true);
    Play(AdManager::KXAdType::Revive);
    EXPECT_EQ(journal, support::Journal{"cancelled"});
    EXPECT_EQ(sdk->ShowCount(), 0);
    EXPECT_FALSE(AdManager::Instance().AudioDisabledForAds);
}

TEST_F(AdFlowTest, ALateReviveRewardIsLogged) {
    sdk->SetLoaded(true);
    Play(AdManager::KXAdType::Revive);
    FromSdkThread([this] { sdk->RaiseClosed(); });
    // This frame settles the close as the video's outcome, which makes the reward raised next a
    // late one.
    Step();
    FromSdkThread([this] { sdk->RaiseRewarded(); });
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "revive reward came after the close"));
}

} // namespace
