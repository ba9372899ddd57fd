/*
 * Runs the pause screen in a small built scene and checks how it opens and closes, stops time,
 * shares the back key with other screens, asks before restart and quit, fills its goals panel and
 * toggles the mutes. SetUp scripts a player profile and records pause events; Build makes the
 * scene and drops the events that start-up raised. A test then opens the screen, taps buttons by
 * name and steps real time, because engine time stands still during a pause. The pause flag and
 * its event are static, so TearDown resets the flag and removes the fixture's handler.
 */
#include "engine/core/Time.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/content/scenes/RunDisplayLayout.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QPauseListener.h"
#include "game/player/QPlayer.h"
#include "game/runtime/QPortalManager.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QGoalCanvas.h"
#include "game/ui/QOverlayManager.h"
#include "game/ui/QPauseOverlay.h"
#include "tests/game/ui/GoalsFixture.h"
#include "tests/game/ui/ScreenFixture.h"

#include <utility>
#include <vector>

namespace ui_test {
namespace {

using game::KXTime;
using game::QGenericConfirmOverlay;
using game::QPauseOverlay;

// A run's screens: the popup, the pause screen, the back key's pause listener and a living player.
class PauseScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        game::content::LoadTerms();
        // The default profile has the tutorial done, goals 0, 1 and 2 in the slots and a star
        // value of 1. A test that needs another one scripts it again before calling Build.
        ScriptProfile(true, ThreeGoals(), {0, 1, 2}, 1);
        // Stores IsPaused as seen inside the handler, so a test can tell that the flag had changed
        // before the event was raised. The first argument is the key by which TearDown removes the
        // handler.
        QPauseOverlay::OnPauseChange.AddCallback(
            this, [this](bool paused) { heard.emplace_back(paused, QPauseOverlay::IsPaused); });
    }
    void TearDown() override {
        // The handler captures this fixture, and the static event outlives it, so a handler left
        // behind would be called on a destroyed object. It goes before the base teardown, so
        // nothing raised there can reach it.
        QPauseOverlay::OnPauseChange.RemoveAll(this);
        QPauseOverlay::IsPaused = false;
        ScreenTest::TearDown();
    }

    // Must be called before any of the helpers below are used. It returns void because the ASSERT
    // macros need a function without a return value.
    void Build(bool goalsPanel = false) {
        BuildScene("Run", [goalsPanel](engine::Scene&) {
            game::QOverlayManager& manager = game::content::MakeOverlayManager();
            // Screens on this list are woken by the manager at start-up, in the order in which
            // they are pushed.
            manager.overlays.push_back(&game::content::MakeConfirmPopup());
            manager.overlays.push_back(&game::content::MakePauseScreen());
            engine::GameObject::Create("Pause Listener").AddComponent<game::QPauseListener>();
            engine::GameObject::Create("Player").AddComponent<game::QPlayer>();
            if (goalsPanel) {
                // Switched on before the panel is made, so that the panel finds the missions
                // enabled when it starts up.
                game::PlayerManager::ShowMissions = true;
                game::content::MakeGoalsPanel();
            }
        });
        Step(2);
        ASSERT_TRUE(QPauseOverlay::Instance);
        ASSERT_FALSE(Open());
        // The manager's wake-up opens and closes the pause screen once, which raises two events.
        // Dropping them lets each test count from zero.
        heard.clear();
    }

    static QPauseOverlay& Screen() { return *QPauseOverlay::Instance; }
    static bool Open() { return Screen().gameObject().activeSelf(); }
    static bool PopupShowing() { return QGenericConfirmOverlay::Instance->gameObject().activeSelf(); }
    // A reference whose object has been destroyed also counts as not shown.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    static std::string TextOf(engine::RectTransform& row) { return row.GetComponentInChildren<engine::Text>()->text(); }

    void OpenAndSettle() {
        Screen().Pause();
        // Longer than the base screen's pop-in, which ends by 0.22 s, and in real time because
        // Pause sets the engine's time scale to zero.
        StepRealSeconds(0.25f);
    }

    // (the value raised, IsPaused while the handlers ran)
    std::vector<std::pair<bool, bool>> heard;
};

TEST_F(PauseScreenTest, TheOverlayManagersWakeUpRaisesTheOpeningAndTheClosingOnce) {
    // Build empties the fixture's own list, so the start-up events need a second handler,
    // registered before Build under a key of its own.
    std::vector<std::pair<bool, bool>> atStart;
    QPauseOverlay::OnPauseChange.AddCallback(
        &atStart, [&atStart](bool paused) { atStart.emplace_back(paused, QPauseOverlay::IsPaused); });
    Build();
    // Has to happen before the vector goes out of scope, since the handler writes to it by
    // reference.
    QPauseOverlay::OnPauseChange.RemoveAll(&atStart);
    EXPECT_EQ(atStart, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
    EXPECT_FALSE(QPauseOverlay::IsPaused);
    EXPECT_FALSE(KXTime::IsDeepPaused());
}

TEST_F(PauseScreenTest, OpeningAndClosingEachRaiseOnceAfterIsPausedHoldsAndTimeStandsStillBetween) {
    Build();
    Screen().Pause();
    // The event comes from the Pause call itself; no frame has been stepped yet.
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_TRUE(KXTime::IsDeepPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    StepRealSeconds(0.25f);
    EXPECT_EQ(Starts("button_forward"), 1);
    ASSERT_TRUE(Tap("Resume"));
    EXPECT_EQ(Starts("button_backward"), 1);
    // Closing takes more than 0.1 s and at most 0.25 s from the tap. The deep pause holds until
    // the screen is gone, so the run does not move on behind a fading screen.
    StepRealSeconds(0.1f);
    EXPECT_TRUE(Open()) << "the background still fades";
    EXPECT_TRUE(KXTime::IsDeepPaused());
    StepRealSeconds(0.15f);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(KXTime::IsDeepPaused());
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

TEST_F(PauseScreenTest, ADeadPlayerOrAPortalTransitionKeepsTheScreenShut) {
    Build();
    game::QPlayer::Instance->Alive = false;
    Screen().Pause();
    // Restored before the second attempt, so that only the portal transition can be the reason for
    // that refusal.
    game::QPlayer::Instance->Alive = true;
    game::QPortalManager::InTransition = true;
    Screen().Pause();
    // Static, so it is put back for the tests that follow.
    game::QPortalManager::InTransition = false;
    EXPECT_FALSE(Open());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Starts("button_forward"), 0);
}

// What exists beside the pause screen, or was opened over it, before the key that should resume
// the run.
enum class Beside { Nothing, GoalsPanel, RestartQuestion };

struct BackKeyCase {
    const char* name;
    Beside beside;
};

class PauseBackKeyTest : public PauseScreenTest, public testing::WithParamInterface<BackKeyCase> {};

TEST_P(PauseBackKeyTest, TheBackKeyResumesOnlyWhenNoOtherScreenIsOpen) {
    const BackKeyCase& c = GetParam();
    Build(c.beside == Beside::GoalsPanel);
    // Confirms that the goals panel is there only in the case that asked for it; otherwise the
    // cases would test the same scene.
    ASSERT_EQ(static_cast<bool>(game::QGoalCanvas::Instance), c.beside == Beside::GoalsPanel);
    OpenAndSettle();
    if (c.beside == Beside::RestartQuestion) {
        ASSERT_TRUE(Tap("Restart"));
        ASSERT_TRUE(PopupShowing());
        // The popup gets time to finish opening before the key, and then 0.4 s to close after it.
        StepRealSeconds(0.25f);
        PressBack();
        StepRealSeconds(0.4f);
        EXPECT_FALSE(PopupShowing()) << "the question took the key";
        EXPECT_TRUE(Open()) << "and the pause screen declined it";
        // Closing the question by the back key counts as a refusal: no restart has begun.
        EXPECT_FALSE(game::QEmptySceneGarbageCollector::loading);
    }
    // By now no popup is left, and the goals panel does not count as an open screen. The key
    // therefore resumes the run, even where the pause screen has already declined one press.
    PressBack();
    StepRealSeconds(0.3f);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(KXTime::IsDeepPaused());
}

INSTANTIATE_TEST_SUITE_P(Pause, PauseBackKeyTest,
                         testing::Values(BackKeyCase{"ListenerOnly", Beside::Nothing},
                                         BackKeyCase{"WithTheGoalsPanel", Beside::GoalsPanel},
                                         BackKeyCase{"AfterTheQuestionClosed", Beside::RestartQuestion}),
                         [](const testing::TestParamInfo<BackKeyCase>& info) { return std::string(info.param.name); });

TEST_F(PauseScreenTest, TheBackKeyIsDeclinedAndReArmedWhileAnotherScreenIsOpen) {
    Build();
    OpenAndSettle();
    ASSERT_TRUE(QGenericConfirmOverlay::SpawnNoticeOverlay("Busy", "", {}, false));
    PressBack(); // the notice closes, the pause screen declines
    EXPECT_TRUE(Open());
    // A press uses up a screen's arming, so a screen that declines one has to arm itself again, or
    // the next press would be lost.
    EXPECT_TRUE(Screen().canCallEscape);
}

// A question the busy popup refuses gives the buttons back, or the screen would stay dead and deep-paused.
TEST_F(PauseScreenTest, ARefusedQuestionLeavesResumeRestartAndQuitLive) {
    Build();
    OpenAndSettle();
    ASSERT_TRUE(QGenericConfirmOverlay::SpawnNoticeOverlay("Busy", "", {}, false));
    // Both questions meet the same busy popup. The flag is checked after each call, so that a lock
    // left by Restart is not mistaken for one left by Quit.
    for (auto ask : {&QPauseOverlay::Restart, &QPauseOverlay::Quit}) {
        (Screen().*ask)();
        EXPECT_TRUE(Screen().allowedToClick);
    }
    EXPECT_TRUE(log.Contains("was not asked"));
    StepRealSeconds(0.25f);
    ASSERT_TRUE(Tap("Confirm")); // the notice's one button
    StepRealSeconds(0.4f);
    ASSERT_FALSE(PopupShowing());

    // With the popup free again, the same button leads to a real question. Cancelling it must also
    // hand the buttons back, which the tap on Resume then proves.
    ASSERT_TRUE(Tap("Quit"));
    ASSERT_TRUE(PopupShowing());
    EXPECT_EQ(QGenericConfirmOverlay::Instance->header->GetComponent<engine::Localize>()->term(), "Popup/Exit");
    StepRealSeconds(0.25f);
    ASSERT_TRUE(Tap("Cancel"));
    StepRealSeconds(0.4f);
    ASSERT_TRUE(Tap("Resume"));
    StepRealSeconds(0.3f);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(KXTime::IsDeepPaused());
}

TEST_F(PauseScreenTest, ConfirmingRestartStopsTheRunnersRoutinesAndLoadsAFreshRun) {
    Build();
    OpenAndSettle();
    ASSERT_TRUE(Tap("Restart"));
    // Restart and quit share one popup, so the header's term is what tells the two questions
    // apart.
    EXPECT_EQ(QGenericConfirmOverlay::Instance->header->GetComponent<engine::Localize>()->term(), "Popup/Restart");
    StepRealSeconds(0.25f);
    ASSERT_TRUE(Tap("Confirm"));
    // Checked with no time stepped after the tap: the confirmation itself names the next scene.
    // The buttons stay locked here, unlike after a cancelled or refused question.
    EXPECT_TRUE(game::QEmptySceneGarbageCollector::loading);
    EXPECT_EQ(game::QEmptySceneGarbageCollector::nextScene, "Gameplay");
    EXPECT_FALSE(Screen().allowedToClick) << "the scene is being left";
}

struct PanelCase {
    const char* name;
    bool tutorialDone;
    // With the tutorial done, 1 leads to the goal rows and 4 to the all-complete text.
    std::uint32_t stars;
    bool rowsShown;
    const char* otherText; // what the all-complete group reads, when shown
};

class PausePanelTest : public PauseScreenTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(PausePanelTest, ThePanelShowsTheGoalsTheTutorialLineOrTheAllCompleteText) {
    const PanelCase& c = GetParam();
    // Replaces the profile from SetUp, and comes before Build so that the scene starts with it.
    ScriptProfile(c.tutorialDone, ThreeGoals(), {0, 1, 2}, c.stars);
    Build();
    OpenAndSettle();
    // The two groups exclude each other: one is shown exactly when the other is hidden.
    EXPECT_EQ(Shown(Screen().missionGroup), c.rowsShown);
    EXPECT_EQ(Shown(Screen().allCompleteGroup), !c.rowsShown);
    if (c.rowsShown) {
        // The first goal carries its progress, 3 of 10. The other two show no count and end in two
        // blanks, which the comparison includes.
        EXPECT_EQ(TextOf(*Screen().firstMission), "Smash 10 crates (3/10)");
        EXPECT_EQ(TextOf(*Screen().secondMission), "Catch a critter  ");
        EXPECT_EQ(TextOf(*Screen().thirdMission), "Break 3 turrets within 20 seconds  ");
        EXPECT_EQ(Screen().thirdMission->GetComponentInChildren<engine::Image>()->sprite(), Screen().starOn);
    } else {
        // Compared through its translation key, so the wording can change without breaking the
        // test.
        EXPECT_EQ(Screen().allCompleteGroup->GetComponentInChildren<engine::Text>()->text(),
                  engine::Localization::Translate(c.otherText));
    }
}

// The middle case has goals in its slots as well, yet the unfinished tutorial takes precedence
// over them.
INSTANTIATE_TEST_SUITE_P(Pause, PausePanelTest,
                         testing::Values(PanelCase{"Goals", true, 1, true, ""},
                                         PanelCase{"BeforeTheTutorialEnds", false, 0, false,
                                                   "Popup/FinishTheTutorial"},
                                         PanelCase{"EveryGoalComplete", true, 4, false, "Goals/AllComplete"}),
                         [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// The rows go for good with an empty slot; a later opening finds them gone and carries on.
TEST_F(PauseScreenTest, AnEmptySlotRemovesTheRowsAndLaterOpeningsSkipThem) {
    // The -1 marks the middle slot as empty. That single gap removes all three rows, including
    // those whose slots hold a goal.
    ScriptProfile(true, ThreeGoals(), {0, -1, 2}, 1);
    Build();
    // Read before the opening, because with an empty slot the opening should leave the groups as
    // they were.
    const bool groupShown = Shown(Screen().missionGroup);
    OpenAndSettle();
    EXPECT_FALSE(Screen().firstMission);
    EXPECT_FALSE(Screen().secondMission);
    EXPECT_FALSE(Screen().thirdMission);
    EXPECT_EQ(Shown(Screen().missionGroup), groupShown) << "the groups keep what they showed";
    ASSERT_TRUE(Tap("Resume"));
    StepRealSeconds(0.3f);
    ASSERT_FALSE(Open());

    // The slots are full again, but the destroyed rows do not come back. The opening has to pass
    // over the empty references and still show the group.
    game::PlayerManager::Instance().CurrentMissionIndices = {0, 1, 2};
    OpenAndSettle();
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Shown(Screen().missionGroup));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(PauseScreenTest, TwoMuteTogglesRestoreTheStateWithTheirSoundsAndAskForOneSave) {
    Build();
    OpenAndSettle();
    // The opening has already played this sound, so later counts are taken relative to it.
    const int forward = Starts("button_forward");
    auto* musicImage = Screen().musicButton->GetComponent<engine::Image>();
    ASSERT_EQ(musicImage->sprite(), Screen().enabledMusic);

    // Switching music off plays the backward sound and switching it on plays the forward one.
    ASSERT_TRUE(Tap("Music"));
    EXPECT_TRUE(game::QAudioManager::MusicMuted);
    EXPECT_EQ(musicImage->sprite(), Screen().disabledMusic);
    EXPECT_EQ(Starts("button_backward"), 1);
    ASSERT_TRUE(Tap("Music"));
    EXPECT_FALSE(game::QAudioManager::MusicMuted);
    EXPECT_EQ(musicImage->sprite(), Screen().enabledMusic);
    EXPECT_EQ(Starts("button_forward"), forward + 1);
    // After two toggles the counter reads a single full delay, so the requests do not add up.
    EXPECT_EQ(game::QDataLoader::framesTillSave, game::QDataLoader::SaveDelayFrames) << "one request, not renewed";

    auto* soundImage = Screen().sfxButton->GetComponent<engine::Image>();
    // The mute takes effect before a click could be heard, which is why the forward count stays
    // where it was.
    ASSERT_TRUE(Tap("Sound"));
    EXPECT_TRUE(game::QAudioManager::SfxMuted);
    EXPECT_EQ(soundImage->sprite(), Screen().disabledSfx);
    EXPECT_EQ(Starts("button_forward"), forward + 1) << "no sound when sounds go off";
    ASSERT_TRUE(Tap("Sound"));
    EXPECT_FALSE(game::QAudioManager::SfxMuted);
    EXPECT_EQ(soundImage->sprite(), Screen().enabledSfx);
}

} // namespace
} // namespace ui_test
