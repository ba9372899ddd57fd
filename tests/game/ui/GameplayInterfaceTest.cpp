/*
 * Plays the real gameplay scene through taps and stepped time and checks two button paths: from
 * the goals through Play to the pause overlay and back, and from the pause overlay to the debug
 * panel. SetUp puts a finished-tutorial profile into the store before the scene loads, so both
 * tests begin at the goals. The screens are reached through static Instance pointers, which is why
 * a test asserts on a pointer before it reads through it.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/QDebugOverlay.h"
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
#include "game/ui/GameplaySceneFixture.h"
#include "support/UiDriver.h"

#include <memory>

namespace ui_test {
namespace {

using game::PlayerManager;
using game::QGoalCanvas;
using game::QPauseOverlay;

// The real gameplay scene of a fresh run after the tutorial, with every lesson already seen.
class GameplayInterfaceTest : public GameplaySceneTest {
protected:
    void SetUp() override {
        GameplaySceneTest::SetUp();
        // The terms have to be in before the scene's texts are read, since the pause test checks a
        // translated goal.
        game::content::LoadTerms();
        SeeEveryLesson();
        game::SaveLoadManager::Save(true); // the scene's save loader reads the profile back from the store
        ASSERT_TRUE(app.LoadSceneNow("Gameplay"));
    }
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
    // The goals leave with an animation that GoalsPanelTest finds finished 0.7 s after the press,
    // so one second leaves room.
    StepRealSeconds(1.0f);
    EXPECT_FALSE(QGoalCanvas::Instance);
    EXPECT_FALSE(game::QPlayer::Instance->Frozen);

    ASSERT_TRUE(Tap("Pause"));
    StepRealSeconds(0.3f);
    ASSERT_TRUE(QPauseOverlay::IsPaused);
    EXPECT_TRUE(QPauseOverlay::Instance->missionGroup->activeSelf());
    const std::string firstGoal = QPauseOverlay::Instance->firstMission->GetComponentInChildren<engine::Text>()->text();
    // A "{[" left in the text would be a parameter that never got its value; the check after it
    // keeps a blank text from passing.
    EXPECT_EQ(firstGoal.find("{["), std::string::npos) << firstGoal;
    EXPECT_FALSE(firstGoal.empty());
    PressBack();
    StepRealSeconds(0.3f);
    EXPECT_FALSE(QPauseOverlay::IsPaused);
    // The overlay's own flag and the deep pause of KXTime are separate states, so the back key has
    // to clear both.
    EXPECT_FALSE(game::KXTime::IsDeepPaused());
}

TEST_F(GameplayInterfaceTest, ThePauseScreensDevelopmentButtonOpensTheScenesDebugPanel) {
    Step(60);
    ASSERT_TRUE(game::QDebugOverlay::Instance) << "the panel publishes itself while it starts hidden";
    EXPECT_FALSE(game::QDebugOverlay::Instance->gameObject().activeSelf());
    ASSERT_TRUE(Tap("Play"));
    StepRealSeconds(1.0f);

    ASSERT_TRUE(Tap("Pause"));
    StepRealSeconds(0.3f);
    ASSERT_TRUE(Tap("Debug"));
    Step();
    EXPECT_TRUE(game::QDebugOverlay::Instance->gameObject().activeSelf());
}

} // namespace
} // namespace ui_test
