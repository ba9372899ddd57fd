/*
 * Drives the goals panel, the pause screen and a counting overlay through frames of an engine::App
 * and checks what they leave behind in static state. Each test creates its App first, then the
 * objects it needs. The goals tests fill in the profile and ShowMissions before the first frame,
 * because the panel decides at its start whether it stays. Key presses are queued through
 * engine::Input and take effect in the frame that follows.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/framework/KXTime.h"
#include "game/player/QPlayer.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/QPortalManager.h"
#include "game/ui/QGoalCanvas.h"
#include "game/ui/QPauseOverlay.h"

namespace {

using game::PlayerManager;
using progression_test::ProfileTest;

constexpr float kFrame = 1.0f / 60.0f;

struct GoalCase {
    const char* name;
    bool tutorialDone;
    bool showMissions;
    std::array<std::int32_t, 3> indices;
    bool shows;
    bool stillAsked; // ShowMissions after the panel's start: read only after the tutorial
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoalCase. A failure then prints the case name instead of raw bytes.
void PrintTo(const GoalCase& c, std::ostream* os) {
    *os << c.name;
}

class GoalCanvasTest : public ProfileTest, public testing::WithParamInterface<GoalCase> {};

TEST_P(GoalCanvasTest, ThePanelShowsOnlyWithThreeGoalsAfterTheTutorial) {
    const auto& c = GetParam();
    engine::App app;
    Profile().HasFinishedTutorial = c.tutorialDone;
    PlayerManager::ShowMissions = c.showMissions;
    Profile().CurrentMissionIndices = c.indices;
    engine::GameObject::Create("Goals").AddComponent<game::QGoalCanvas>();
    // Instance is set as soon as the component is added, so the check after the frame shows
    // whether the panel kept itself or went away.
    EXPECT_TRUE(game::QGoalCanvas::Instance);
    app.Frame(kFrame);
    EXPECT_EQ(static_cast<bool>(game::QGoalCanvas::Instance), c.shows);
    // A panel that starts after the tutorial uses up the request even when an empty slot keeps it
    // from showing.
    EXPECT_EQ(PlayerManager::ShowMissions, c.stillAsked);
    if (c.shows) {
        game::QGoalCanvas::Instance->OnPlay();
        // 30 frames are 0.5 s and the 8 more make about 0.63 s, so the leaving animation must end
        // between these two points.
        app.RunFrames(30, kFrame);
        EXPECT_TRUE(game::QGoalCanvas::Instance) << "the panel is still leaving";
        app.RunFrames(8, kFrame);
        EXPECT_FALSE(game::QGoalCanvas::Instance);
    }
}

INSTANTIATE_TEST_SUITE_P(Goals, GoalCanvasTest,
                         testing::Values(GoalCase{"Shows", true, true, {0, 1, 2}, true, false},
                                         GoalCase{"InTheTutorial", false, true, {0, 1, 2}, false, true},
                                         GoalCase{"NotAsked", true, false, {0, 1, 2}, false, false},
                                         GoalCase{"ASlotEmpty", true, true, {0, -1, 2}, false, false},
                                         GoalCase{"EverySlotEmpty", true, true, {-1, -1, -1}, false, false}),
                         [](const testing::TestParamInfo<GoalCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // free of spaces.
                             return std::string(info.param.name);
                         });

TEST_F(ProfileTest, ThePauseScreenOpensOnlyForALivingPlayerOutsideAPortal) {
    engine::App app;
    auto& player = engine::GameObject::Create("Player").AddComponent<game::QPlayer>();
    auto& object = engine::GameObject::Create("Pause");
    auto& pause = object.AddComponent<game::QPauseOverlay>();
    object.SetActive(false);
    std::vector<bool> heard;
    // The callback is registered under this test's address and captures a local by reference, so
    // RemoveAll(this) must run before heard goes out of scope.
    game::QPauseOverlay::OnPauseChange.AddCallback(this, [&](bool paused) { heard.push_back(paused); });

    // Each refused call breaks one condition alone: first a dead player outside a portal, then a
    // living player inside one.
    player.Alive = false;
    pause.Pause();
    player.Alive = true;
    game::QPortalManager::InTransition = true;
    pause.Pause();
    game::QPortalManager::InTransition = false;
    EXPECT_FALSE(game::QPauseOverlay::IsPaused);

    pause.Pause();
    EXPECT_TRUE(game::QPauseOverlay::IsPaused);
    EXPECT_TRUE(game::KXTime::IsDeepPaused());
    // Hiding the object is enough to end the pause, with no separate resume call.
    object.SetActive(false);
    EXPECT_FALSE(game::QPauseOverlay::IsPaused);
    EXPECT_FALSE(game::KXTime::IsDeepPaused());
    // Two entries also prove that the refused calls raised no event.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    game::QPauseOverlay::OnPauseChange.RemoveAll(this);
}

// An overlay that counts the back-key presses handed to it.
class CountingOverlay : public game::QBaseOverlay {
public:
    int escapes = 0;

protected:
    void onEscape() override { ++escapes; }
};

TEST_F(ProfileTest, TheBackKeyReachesAnOverlayOnceUntilItIsAllowedAgain) {
    engine::App app;
    auto& overlay = engine::GameObject::Create("Overlay").AddComponent<CountingOverlay>();
    app.Frame(kFrame);
    EXPECT_EQ(overlay.escapes, 0);
    EXPECT_TRUE(overlay.canCallEscape);

    engine::Input::PressBackKey();
    app.Frame(kFrame);
    EXPECT_EQ(overlay.escapes, 1);
    EXPECT_FALSE(overlay.canCallEscape);
    // This press is dropped, not saved up: the frame without a key after the release still counts
    // 1.
    engine::Input::PressBackKey();
    app.Frame(kFrame);
    EXPECT_EQ(overlay.escapes, 1);

    overlay.setCanCallEscapeTrue();
    app.Frame(kFrame); // no key this frame
    EXPECT_EQ(overlay.escapes, 1);
    engine::Input::PressBackKey();
    app.Frame(kFrame);
    EXPECT_EQ(overlay.escapes, 2);
}

TEST_F(ProfileTest, TheBackKeyDismissesTheGoalsPanel) {
    engine::App app;
    Profile().HasFinishedTutorial = true;
    PlayerManager::ShowMissions = true;
    Profile().CurrentMissionIndices = {0, 1, 2};
    engine::GameObject::Create("Goals").AddComponent<game::QGoalCanvas>();
    app.Frame(kFrame);
    ASSERT_TRUE(game::QGoalCanvas::Instance);
    engine::Input::PressBackKey();
    // 40 frames are about 0.67 s, enough for the press to be handled and the panel to finish
    // leaving.
    app.RunFrames(40, kFrame);
    EXPECT_FALSE(game::QGoalCanvas::Instance);
}

} // namespace
