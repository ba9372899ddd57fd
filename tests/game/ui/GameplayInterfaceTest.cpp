#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/KXTime.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/player/PlayerFixture.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/progression/SaveLoadManager.h"
#include "game/ui/QBaseUI.h"
#include "game/ui/QGoalCanvas.h"
#include "game/ui/QPauseOverlay.h"
#include "game/ui/QStarUI.h"
#include "support/UiDriver.h"

#include <memory>

namespace ui_test {
namespace {

using game::PlayerManager;
using game::QGoalCanvas;
using game::QPauseOverlay;

// The real gameplay scene of a fresh run after the tutorial, with every lesson already seen.
class GameplayInterfaceTest : public support::UiDriverTest {
protected:
    void SetUp() override {
        Reset();
        engine::PlatformServices::SetNetwork(std::make_unique<engine::FakeNetworkProbe>());
        game::content::RegisterContent();
        game::content::LoadTerms();
        PlayerManager& profile = PlayerManager::Instance();
        profile.HasFinishedTutorial = true;
        profile.HasSeenMissionTutorial = true;
        profile.HasSeenCritterTutorial = true;
        profile.HasSeenGrumpyBottomTutorial = true;
        profile.HasSeenSlideUnderSlimeTutorial = true;
        game::SaveLoadManager::Save(true); // the scene's save loader reads the profile back from the store
        engine::GameObject& audio = Make("Audio Service");
        audio.AddComponent<game::QAudioManager>();
        engine::SceneManager::DontDestroyOnLoad(audio);
        engine::EventSystem::EnsureExists();
        ASSERT_TRUE(app.LoadSceneNow("Gameplay"));
    }
    void TearDown() override {
        Reset();
        engine::PlatformServices::Reset();
    }
    static void Reset() {
        progression_test::ResetProfileState();
        playertest::ResetPlayerStatics();
        game::KXTime::RemoveAll();
        game::QBaseUI::buttonFwd = nullptr;
        game::QBaseUI::buttonBkwd = nullptr;
        game::QEmptySceneGarbageCollector::loading = false;
        game::QEmptySceneGarbageCollector::nextScene.clear();
        QPauseOverlay::IsPaused = false;
        engine::Time::SetTimeScale(1);
    }

    engine::ScopedMemoryStore store;
};

TEST_F(GameplayInterfaceTest, TheRunWaitsForPlayThenThePauseButtonOpensTheGoals) {
    Step(60);
    ASSERT_TRUE(QGoalCanvas::Instance) << "a fresh run after the tutorial shows its goals";
    ASSERT_TRUE(QPauseOverlay::Instance);
    EXPECT_FALSE(QPauseOverlay::IsPaused);
    EXPECT_NE(FindButton("Pause"), nullptr);
    Step(60);
    ASSERT_TRUE(game::QPlayer::Instance);
    EXPECT_TRUE(game::QPlayer::Instance->Frozen) << "the run waits for Play";

    ASSERT_TRUE(Tap("Play"));
    StepRealSeconds(1.0f);
    EXPECT_FALSE(QGoalCanvas::Instance);
    EXPECT_FALSE(game::QPlayer::Instance->Frozen);

    ASSERT_TRUE(Tap("Pause"));
    StepRealSeconds(0.3f);
    ASSERT_TRUE(QPauseOverlay::IsPaused);
    EXPECT_TRUE(QPauseOverlay::Instance->missionGroup->activeSelf());
    const std::string firstGoal = QPauseOverlay::Instance->firstMission->GetComponentInChildren<engine::Text>()->text();
    EXPECT_EQ(firstGoal.find("{["), std::string::npos) << firstGoal;
    EXPECT_FALSE(firstGoal.empty());
    PressBack();
    StepRealSeconds(0.3f);
    EXPECT_FALSE(QPauseOverlay::IsPaused);
    EXPECT_FALSE(game::KXTime::IsDeepPaused());
}

} // namespace
} // namespace ui_test
