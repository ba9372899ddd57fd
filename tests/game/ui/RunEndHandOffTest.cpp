#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RewardedAdSdk.h"
#include "game/content/Content.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/player/PlayerFixture.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/progression/SaveLoadManager.h"
#include "game/services/AdManager.h"
#include "game/services/AdProvider.h"
#include "game/ui/QBaseUI.h"
#include "game/ui/QResultsOverlay.h"
#include "game/ui/QSpinnerOverlay.h"
#include "game/ui/QSpinnerItem.h"
#include "game/ui/GameplaySceneFixture.h"
#include "support/UiDriver.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ui_test {
namespace {

using game::DeathFromDirection;
using game::DeathType;
using game::PlayerManager;
using game::QSpinnerOverlay;

// The real gameplay scene, its player dying for good: the run's end goes through the player's own hand-off
// to the wheel and the results.
class RunEndHandOffTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        GameplaySceneTest::SetUp();
        SeeEveryLesson();
        PlayerManager& profile = PlayerManager::Instance();
        PlayerManager::ResetRunData();
        // No revive offer: no best to come close to, and the countdown far from 0.
        profile.BestScore = 0;
        game::AdManager::SetRoundsSinceLastReviveOpportunity(5);
        game::SaveLoadManager::Save(true); // the scene's save loader reads the profile back from the store
        ASSERT_TRUE(app.LoadSceneNow("Gameplay"));
        ASSERT_TRUE(PlayerManager::Instance().HasFinishedTutorial) << "a run after the first one";
        Step(120); // the fade in and the round start
        ASSERT_TRUE(game::QPlayer::Instance);
        ASSERT_TRUE(QSpinnerOverlay::instance);
        ASSERT_TRUE(game::QResultsOverlay::instance);
    }

    static game::QPlayer& Player() { return *game::QPlayer::Instance; }
    static QSpinnerOverlay& Wheel() { return *QSpinnerOverlay::instance; }
    static bool WheelShowing() { return Wheel().gameObject().activeSelf(); }
    static bool ResultsShowing() { return game::QResultsOverlay::instance->gameObject().activeSelf(); }

    // A death that ends the run, the network answering at once.
    void DieForGood() {
        ASSERT_TRUE(Player().Alive);
        Player().Die(DeathType::Mine, nullptr, DeathFromDirection::Left);
        ASSERT_FALSE(Player().Alive);
        if (auto ping = network->LastPing()) {
            ping->Finish(20);
        }
    }

    // Steps until the screen shows, at most the given real time; false if it never did.
    bool StepUntil(bool (*showing)(), float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame) && !showing(); ++frame) {
            Step();
        }
        return showing();
    }

    // The opened wheel's first section made the result, then the least turn that stops it at the top.
    void SpinTo(void (*result)(game::QSpinnerItem&)) {
        result(*Wheel().sectionInstances[0]);
        StepRealSeconds(1.05f);
        engine::Random::SetSource(std::make_unique<engine::ScriptedRandomSource>(std::vector<float>{0}));
        ASSERT_TRUE(Tap("Spin"));
        StepRealSeconds(2.8f);
    }

};

TEST_F(RunEndHandOffTest, TheFirstDeathOfALoadOpensTheWheelAndItsCloseOpensTheResults) {
    DieForGood();
    StepRealSeconds(1.4f);
    EXPECT_FALSE(WheelShowing()) << "the wheel waits 1.5 s of real time";
    ASSERT_TRUE(StepUntil(WheelShowing, 0.3f));
    EXPECT_TRUE(QSpinnerOverlay::SeenSpinnerOnDeathThisRound);
    EXPECT_EQ(Wheel().spinnerType, game::SpinnerType::EndOfRound);
    EXPECT_FALSE(ResultsShowing());

    const std::uint32_t coins = PlayerManager::Instance().CoinCount;
    SpinTo([](game::QSpinnerItem& s) { s.SetCoin(10); });
    EXPECT_EQ(PlayerManager::Instance().CoinCount, coins + 10);
    EXPECT_FALSE(ResultsShowing());
    ASSERT_TRUE(StepUntil(ResultsShowing, 1.5f + 0.35f + 0.3f + 0.5f));
    EXPECT_FALSE(WheelShowing());
    EXPECT_FALSE(Player().Alive);
}

TEST_F(RunEndHandOffTest, ARevivedPlayerDiesAgainStraightIntoTheResults) {
    DieForGood();
    ASSERT_TRUE(StepUntil(WheelShowing, 1.7f));
    SpinTo([](game::QSpinnerItem& s) { s.SetRevive(); });
    EXPECT_FALSE(Player().Alive) << "the revive waits for the result's hold";
    StepRealSeconds(1.6f);
    EXPECT_TRUE(Player().Alive);
    EXPECT_TRUE(PlayerManager::HasSeenReviveThisRound) << "revived as by an ad";
    StepRealSeconds(3.5f); // the wheel slides away; the revive's blink ends
    EXPECT_FALSE(WheelShowing());
    EXPECT_FALSE(ResultsShowing());
    EXPECT_TRUE(Player().Alive);

    DieForGood();
    // 1.5 s of real time, 1 s of game time and the 0.5 s fade: the results, and no second wheel.
    for (int frame = 0; frame < static_cast<int>(2.9f / kFrame); ++frame) {
        Step();
        ASSERT_FALSE(WheelShowing()) << "frame " << frame;
        ASSERT_FALSE(ResultsShowing()) << "frame " << frame;
    }
    ASSERT_TRUE(StepUntil(ResultsShowing, 0.3f));
    EXPECT_FALSE(WheelShowing());
    EXPECT_FALSE(Player().Alive);
}

// The run ends with a revive offer: the popup's confirm plays a revive video and the SDK's notices decide.
struct ReviveVideo {
    std::string name;
    bool rewarded; // the SDK raises the reward before the close
    bool revived;
};

class RunEndReviveAdTest : public RunEndHandOffTest, public testing::WithParamInterface<ReviveVideo> {
protected:
    void SetUp() override {
        auto fake = std::make_unique<engine::FakeRewardedAdSdk>();
        sdk = fake.get();
        engine::PlatformServices::SetAds(std::move(fake));
        RunEndHandOffTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        MakeWith<game::AdProvider>("Ad Provider").Platforms = {{"linux", "desktop-app", "desktop-unit"}};
        Step();
        game::AdManager::SetRoundsSinceLastReviveOpportunity(0); // the countdown at 0: an offer
        sdk->SetLoaded(true);
    }

    static bool OfferShowing() { return FindButton("Confirm") != nullptr; }

    engine::FakeRewardedAdSdk* sdk = nullptr;
};

TEST_P(RunEndReviveAdTest, TheOffersVideoRevivesOrEndsTheRun) {
    const ReviveVideo& video = GetParam();
    DieForGood();
    StepRealSeconds(1.4f);
    EXPECT_FALSE(OfferShowing()) << "the offer waits 1.5 s of real time";
    ASSERT_TRUE(StepUntil(OfferShowing, 0.3f));
    EXPECT_FALSE(WheelShowing());
    StepRealSeconds(0.5f); // the popup grows in
    ASSERT_TRUE(Tap("Confirm"));
    ASSERT_EQ(sdk->ShowCount(), 1);
    EXPECT_FALSE(Player().Alive);

    std::thread([&] {
        if (video.rewarded) {
            sdk->RaiseRewarded();
        }
        sdk->RaiseClosed();
    }).join();
    Step(2);
    EXPECT_EQ(Player().Alive, video.revived);
    EXPECT_EQ(PlayerManager::HasSeenReviveThisRound, video.revived);
    EXPECT_FALSE(game::AdManager::Instance().AudioDisabledForAds);
    if (video.revived) {
        StepRealSeconds(3.5f); // nothing else comes of the video
        EXPECT_TRUE(Player().Alive);
        EXPECT_FALSE(WheelShowing());
        EXPECT_FALSE(ResultsShowing());
        EXPECT_FALSE(QSpinnerOverlay::SeenSpinnerOnDeathThisRound);
        return;
    }
    ASSERT_TRUE(StepUntil(WheelShowing, 0.5f)) << "the first death of a load asks the wheel";
    EXPECT_TRUE(QSpinnerOverlay::SeenSpinnerOnDeathThisRound);
    EXPECT_EQ(Wheel().spinnerType, game::SpinnerType::EndOfRound);
    EXPECT_FALSE(ResultsShowing());
    EXPECT_FALSE(Player().Alive);
}

INSTANTIATE_TEST_SUITE_P(Videos, RunEndReviveAdTest,
                         testing::Values(ReviveVideo{"RewardThenClose", true, true},
                                         ReviveVideo{"CloseOnly", false, false}),
                         [](const testing::TestParamInfo<ReviveVideo>& info) { return info.param.name; });

} // namespace
} // namespace ui_test
