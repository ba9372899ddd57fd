#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localize.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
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
#include "game/ui/QPauseOverlay.h"
#include "game/ui/QTutorialManager.h"
#include "game/ui/TutorialFixture.h"
#include "game/ui/GameplaySceneFixture.h"
#include "support/UiDriver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ui_test {
namespace {

using game::PlayerManager;
using game::QTutorialManager;

// The real gameplay scene, left through the pause screen's quit in the middle of a lesson, then played again.
class TutorialSceneTest : public GameplaySceneTest {
protected:
    void Play() {
        PlayerManager::ResetRunData();
        ASSERT_TRUE(app.LoadSceneNow("Gameplay"));
        Step(120); // the fade in and the round start
        ASSERT_TRUE(game::QPlayer::Instance);
        ASSERT_TRUE(QTutorialManager::Instance);
    }

    // Pause, quit and confirm, then wait for the hub.
    void QuitToHub() {
        ASSERT_TRUE(game::QPauseOverlay::Instance);
        game::QPauseOverlay::Instance->Pause();
        StepRealSeconds(0.5f);
        ASSERT_TRUE(game::KXTime::IsDeepPaused());
        game::QPauseOverlay::Instance->Quit();
        StepRealSeconds(0.5f); // the question grows in
        ASSERT_TRUE(Tap("Confirm"));
        for (int frame = 0; frame < 600 && engine::SceneManager::GetActiveScene().name() != "Hub"; ++frame) {
            Step();
        }
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Hub");
        Step(30);
    }

    static std::string Term() {
        return QTutorialManager::Instance->bubbleText->GetComponent<engine::Localize>()->term();
    }

    // Whether a tap starts a step, jump or punch of the player.
    static bool TapActs() {
        game::QPlayer& player = *game::QPlayer::Instance;
        player.InputDirection(game::MoveDirection::Right, false);
        return player.CurrentlyMoving();
    }
};

TEST_F(TutorialSceneTest, QuittingMidLessonLeavesTheGameRunningInLaterScenes) {
    PlayerManager::Instance().HasFinishedTutorial = true;
    game::SaveLoadManager::Save(true); // every scene's data loader reads the profile back from the store
    Play();
    QTutorialManager::Instance->ShowCritterTutorial();
    StepRealSeconds(4.0f);
    ASSERT_EQ(Term(), "Tutorial/tutorialCritterCaught2");
    ASSERT_TRUE(game::KXTime::IsPaused());

    QuitToHub();
    EXPECT_FALSE(game::KXTime::IsPaused());
    EXPECT_FALSE(QTutorialManager::FreezeAll);
    // The hub loaded the profile anew: read the one it holds now.
    EXPECT_FALSE(PlayerManager::Instance().HasSeenCritterTutorial) << "a lesson cut short is told again next time";

    Play();
    ASSERT_TRUE(Tap("Play")) << "a run after the first one waits for its goals";
    StepRealSeconds(1.0f);
    EXPECT_GT(game::KXTime::deltaTime(), 0.0f) << "game time runs in the next run";
    EXPECT_TRUE(TapActs());
}

// The coach talks over the run's counters, and the pause screen opened during a lesson covers the coach and
// everything else of the run.
TEST_F(TutorialSceneTest, ThePauseScreenIsDrawnOverTheCoachAndTheCoachOverTheCounters) {
    Play();
    ASSERT_TRUE(QTutorialManager::Instance->host->activeInHierarchy());
    game::QPauseOverlay::Instance->Pause();
    StepRealSeconds(0.5f);
    std::vector<std::string> canvases; // each canvas's name once, in the order its items are drawn
    for (const engine::UiDrawItem& item : engine::BuildUiDrawList()) {
        if (item.canvas && (canvases.empty() || canvases.back() != item.canvas->gameObject().name())) {
            canvases.push_back(item.canvas->gameObject().name());
        }
    }
    const auto at = [&](const std::string& name) {
        return std::find(canvases.begin(), canvases.end(), name) - canvases.begin();
    };
    ASSERT_LT(at("Pause Screen"), static_cast<long>(canvases.size()));
    for (const char* under : {"Vignette Canvas", "Lava Countdown Canvas", "Run Display"}) {
        EXPECT_LT(at(under), at("Tutorial")) << under;
    }
    EXPECT_LT(at("Tutorial"), at("Pause Screen"));
}

TEST_F(TutorialSceneTest, QuittingAtTheSlideLessonLeavesTheNextFirstRunFree) {
    Play();
    tutorial_test::ClimbTo(6);
    tutorial_test::ClimbTo(8);
    StepRealSeconds(5.0f);
    ASSERT_EQ(Term(), "Tutorial/tutorialText5");
    ASSERT_TRUE(QTutorialManager::FreezeAllButSlide);
    ASSERT_FALSE(TapActs());

    QuitToHub();
    Play();
    EXPECT_FALSE(QTutorialManager::FreezeAllButSlide);
    EXPECT_FALSE(QTutorialManager::HasReachedTutorialCheckpoint2);
    EXPECT_TRUE(TapActs()) << "the next first run starts free";
}

} // namespace
} // namespace ui_test
