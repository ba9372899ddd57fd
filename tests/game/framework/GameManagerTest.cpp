/*
 * Builds a gameplay scene around the real manager and checks how a run starts, when the run timer
 * and the camera creep are on, and where the lava goes. Build sets the static flags, creates the
 * world, then loads a scene with a camera, a player and the manager. Tests advance it with Step or
 * StepTo and read the manager and the static state. Because much of that state is static, it has
 * to be reset before a scene is built. The lava tests start after a portal arrival and call
 * UpdateLavaPosition themselves, so each call is one frame's movement.
 */
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/creatures/QGrowingCircleEffect.h"
#include "game/feedback/QScreenFade.h"
#include "game/framework/FrameworkFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/QDebugOverlay.h"
#include "game/framework/QGameManager.h"
#include "game/framework/QGameplayInit.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/ProfileFixture.h"
#include "game/runtime/QPortalManager.h"
#include "game/services/AdManager.h"
#include "game/ui/QGoalCanvas.h"
#include "game/world/World.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::PlayerManager;
using game::QGameManager;
using game::QPlayer;

// Multiplying a row by this gives a world height. LavaY is kept in rows and transforms are in
// world units, so most lava checks convert between the two.
constexpr float Row = QGameManager::RowHeight;
// A portal arrival with no effects in the scene, nominally: 0.5 + 0.25 + 0.25 + 0.04 s and one flicker cycle.
constexpr double ArrivalSeconds = 1.12;
// Frames that cover that arrival and the manager's 0.3 s after it.
constexpr int ArrivalFrames = 100;

// A gameplay scene with the real manager step, a player on a plain map, a portrait camera and, when asked,
// the goals panel.
class GameManagerTest : public framework_test::FrameworkTest {
protected:
    // The tests fill this by position, as in {true, true, false, false, 20}, so a new field
    // belongs at the end; one put in the middle would silently shift the meaning of the existing
    // lists.
    struct Setup {
        bool finishedTutorial = true;
        bool portal = false;
        // Has an effect only together with portal, because Build reads it inside that branch.
        bool fromTutorialPortal = false;
        bool goalsPanel = false;
        int playerRow = 20;
    };

    void SetUp() override {
        FrameworkTest::SetUp();
        ResetStatics();
        game::content::RegisterPrefabs();
    }
    void TearDown() override {
        world.reset();
        ResetStatics();
        FrameworkTest::TearDown();
    }
    // Called between cases as well as from SetUp and TearDown, since a test that builds several
    // scenes would otherwise start the next one with the previous portal flags and instances.
    static void ResetStatics() {
        progression_test::ResetProfileState();
        game::QGameplayInit::PersistRunData = false;
        game::QPortalManager::Instance = nullptr;
        game::QPortalManager::InTransition = false;
        game::QScreenFade::Instance = nullptr;
        game::World::ClearInstance();
    }

    // The static flags come before the scene load because loading consumes them: it decides there
    // whether the run timer is kept and clears PersistRunData.
    void Build(const Setup& setup) {
        PlayerManager::Instance().HasFinishedTutorial = setup.finishedTutorial;
        if (setup.portal) {
            // Imitates what a departure leaves behind. StartNextWorld sets InTransition and
            // PersistRunData too, as its own test checks.
            game::QPortalManager::InTransition = true;
            game::QGameManager::ComingFromTutorial = setup.fromTutorialPortal;
            game::QGameplayInit::PersistRunData = true;
        }
        // The player stands on a block, so it stays where it was put.
        game::BlockGrid grid(10, 200);
        // The clamp keeps the row index valid when playerRow is negative; the world itself still
        // gets the unclamped row.
        grid.At(5, std::max(setup.playerRow, 0)).SetSolidLayers(1);
        world = std::make_unique<game::World>(nullptr, game::Map(std::move(grid), 5, setup.playerRow),
                                              std::vector<game::Map>{});
        LoadScene("Gameplay", [this, setup](engine::Scene& scene) {
            if (setup.portal) {
                // The portal manager that came over from the previous world, found first.
                arriving = &Make("Arriving Portal").AddComponent<game::QPortalManager>();
            }
            engine::GameObject& cameraObject = Make("Main Camera");
            cameraObject.SetTag("MainCamera");
            camera = &cameraObject.AddComponent<engine::Camera>();
            camera->SetOrthographicSize(5 * Row); // ten rows from bottom to top
            cameraObject.AddComponent<game::QCameraCreepAndFollow>();
            player = &Make("Player").AddComponent<QPlayer>();
            player->CurrentBlock = world->GetBlock(5, setup.playerRow);
            player->transform().SetPosition({5 * Row, setup.playerRow * Row, 0});
            // With the player on row 20 the camera centres on row 22. Five rows either way make
            // the view run from row 17 to row 27, until the creep moves it.
            cameraObject.transform().SetPosition({5 * Row, setup.playerRow * Row + 2 * Row, -10});
            game::content::GameplaySceneParts parts{scene};
            game::content::AddGameManager(parts);
            manager = parts.gameManager;
            debugOverlay = parts.debugOverlay;
            if (setup.goalsPanel) {
                // Scene creation leaves ShowMissions off for a run carried through a portal, so
                // the portal case with a goals panel needs it turned on here.
                PlayerManager::ShowMissions = true;
                PlayerManager::Instance().CurrentMissionIndices = {0, 1, 2};
                Make("Goals").AddComponent<game::QGoalCanvas>();
            }
        });
    }

    // False both when the manager has no circle yet and when the circle exists but is switched
    // off, so it can be asked at any moment of the start.
    bool Radius() const { return manager->circle && manager->circle->gameObject().activeSelf(); }
    static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
    // Steps whole frames until the time since start reaches the target. The small tolerance stops
    // rounding from adding a frame, and a target already passed does nothing, so callers must ask
    // in ascending order.
    void StepTo(double at) {
        while (Now() - start < at - 1e-6) {
            Step();
        }
    }

    // The fixture owns the world. The raw pointers below refer to objects of the loaded scene and
    // are replaced by the next Build.
    std::unique_ptr<game::World> world;
    engine::Camera* camera = nullptr;
    QPlayer* player = nullptr;
    QGameManager* manager = nullptr;
    game::QDebugOverlay* debugOverlay = nullptr;
    // A Ref rather than a plain pointer, because it turns false once the object is destroyed,
    // which is how the test sees that the arrival removed it.
    engine::Ref<game::QPortalManager> arriving;
    double start = 0;
};

TEST_F(GameManagerTest, TheRunStartsInEachOfItsFourWays) {
    // Expected state at a number of seconds after the scene was built. A case lists its checks in
    // ascending time, as StepTo cannot go back.
    struct Check {
        double at;
        bool frozen;
        bool radius;
        bool timer;
        bool creep;
    };
    struct Case {
        const char* name;
        Setup setup;
        std::optional<double> dismissAt; // when the player dismisses the goals panel
        bool fades;
        std::vector<Check> checks;
    };
    // A portal arrival takes nominally 1.12 s. At 1.22 s the timer therefore runs while the player
    // is still frozen, and at 1.52 s the further 0.3 s have passed and the player is free. With a
    // goals panel the release waits for the dismissal and is expected 0.95 s after it in both
    // cases: 1.5 to 2.45 s, and 2.12 to 3.07 s.
    const std::vector<Case> cases = {
        {"fresh run after the tutorial",
         {true, false, false, true},
         1.5,
         true,
         {{0.5, true, false, false, false},
          {1.3, true, false, false, false},   // faded in, the goals panel still up
          {1.62, true, false, false, false},  // Play pressed, the panel leaving
          {2.2, true, false, false, false},   // the panel gone, the 0.2 s not over
          {2.45, false, true, true, false}}}, // the creep waits for row 5
        {"tutorial run",
         {false, false, false, false},
         std::nullopt,
         true,
         {{0.5, true, false, false, false}, {1.1, false, false, false, false}, {3.0, false, false, false, false}}},
        {"ordinary portal",
         {true, true, false, false},
         std::nullopt,
         false,
         {{0.1, true, false, false, false},
          {ArrivalSeconds + 0.1, true, false, true, false},
          {ArrivalSeconds + 0.4, false, true, true, true}}},
        {"first world after the tutorial's portal",
         {true, true, true, true},
         ArrivalSeconds + 1.0,
         false,
         {{0.1, true, false, false, false},
          {ArrivalSeconds + 0.1, true, false, true, false},
          {ArrivalSeconds + 0.5, true, false, true, false},
          {ArrivalSeconds + 1.1, true, false, true, false},
          {ArrivalSeconds + 1.7, true, false, true, false},
          {ArrivalSeconds + 1.95, false, true, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStatics();
        Build(c.setup);
        // Taken before the first Step, so that frame already counts towards the check times.
        start = Now();
        Step();
        EXPECT_EQ(QGameManager::Instance, manager);
        EXPECT_EQ(static_cast<bool>(game::QScreenFade::Instance), c.fades);
        bool dismissed = false;
        for (const Check& check : c.checks) {
            // Dismisses the panel once, just ahead of the first check later than dismissAt. In the
            // fresh run the checks at 0.5 and 1.3 s see the panel up, and the one at 1.62 s
            // triggers the press at 1.5 s.
            if (c.dismissAt && !dismissed && check.at > *c.dismissAt) {
                StepTo(*c.dismissAt);
                // Must be an ASSERT: it leaves the test when the panel is missing, before the next
                // line dereferences it.
                ASSERT_TRUE(game::QGoalCanvas::Instance) << "the panel waits for the player";
                game::QGoalCanvas::Instance->OnPlay();
                dismissed = true;
            }
            StepTo(check.at);
            SCOPED_TRACE(check.at);
            EXPECT_EQ(player->Frozen, check.frozen);
            EXPECT_EQ(Radius(), check.radius);
            EXPECT_EQ(QGameManager::RunTimerActive, check.timer);
            EXPECT_EQ(manager->DoCreep(), check.creep);
        }
        if (c.setup.portal) {
            EXPECT_EQ(game::QPortalManager::Instance, manager->portalManager) << "this scene's own takes over";
            EXPECT_FALSE(arriving) << "the arrival removed the old one";
            EXPECT_FALSE(QGameManager::ComingFromTutorial);
            // Each game-time wait counts its starting frame, so the arrival ends up to a frame a wait early.
            EXPECT_NEAR(QGameManager::RunTimer, Now() - start - ArrivalSeconds, 0.12) << "counting since the arrival";
        }
    }
}

TEST_F(GameManagerTest, TheRadiusSitsOnTheBodyRowOfThePlayer) {
    Build({true, true, false, false});
    // At 1/60 s a frame, 100 frames are about 1.67 s, which is past the 1.12 s arrival and the 0.3
    // s after it.
    Step(ArrivalFrames);
    ASSERT_TRUE(Radius());
    EXPECT_EQ(&manager->circle->transform().parent()->gameObject(), &player->gameObject());
    EXPECT_EQ(manager->circle->transform().localPosition(), (engine::Vector3{0, Row, 0}));
    manager->TurnOffRadius();
    EXPECT_FALSE(Radius());
}

// PersistRunData works once: scene creation keeps or clears the timer by it and then resets it.
// The 42 stands for a run in progress, so it survives when carried and becomes 0 when fresh. No
// player or world is needed for this part.
TEST_F(GameManagerTest, SceneCreationPreparesAFreshRunOrCarriesTheRunOver) {
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "through a portal" : "fresh");
        ResetStatics();
        PlayerManager::Instance().HasFinishedTutorial = true;
        game::AdManager::Instance().AudioDisabledForAds = true;
        QGameManager::RunTimer = 42;
        game::QGameplayInit::PersistRunData = carried;
        LoadScene("Gameplay", [](engine::Scene& scene) {
            game::content::GameplaySceneParts parts{scene};
            game::content::AddGameManager(parts);
        });
        EXPECT_EQ(QGameManager::RunTimer, carried ? 42.0f : 0.0f);
        EXPECT_EQ(PlayerManager::ShowMissions, !carried);
        EXPECT_FALSE(game::QGameplayInit::PersistRunData);
        EXPECT_FALSE(game::AdManager::Instance().AudioDisabledForAds);
    }
}

TEST_F(GameManagerTest, TheRunTimerRunsOnGameTimeInTheLateStep) {
    Build({true, true, false, false});
    Step(ArrivalFrames);
    ASSERT_TRUE(QGameManager::RunTimerActive);
    const float before = QGameManager::RunTimer;
    Step(60);
    EXPECT_NEAR(QGameManager::RunTimer - before, 1.0f, 0.02f);
    // Its address identifies the pause; the value is not used.
    const int holder = 0;
    game::KXTime::Pause(&holder);
    const float paused = QGameManager::RunTimer;
    const float lava = manager->LavaY;
    Step(60);
    EXPECT_EQ(QGameManager::RunTimer, paused);
    EXPECT_EQ(manager->LavaY, lava) << "nor does the lava rise";
}

// No frame is stepped after StartNextWorld, so all these effects have to happen within the call
// itself.
TEST_F(GameManagerTest, StartNextWorldStopsTheRunAndCarriesItOver) {
    Build({true, true, false, false});
    Step(ArrivalFrames);
    ASSERT_TRUE(manager->DoCreep());
    manager->StartNextWorld();
    EXPECT_FALSE(QGameManager::RunTimerActive);
    EXPECT_FALSE(manager->DoCreep());
    EXPECT_TRUE(game::QGameplayInit::PersistRunData);
    EXPECT_TRUE(game::QPortalManager::InTransition) << "the departure began";
}

// Breaks one condition at a time and restores it before the next, so each false has a single
// cause.
TEST_F(GameManagerTest, DoCreepNeedsTheFlagALivePlayerAWorldAndTheHomeMap) {
    Build({true, true, false, false});
    Step(ArrivalFrames);
    ASSERT_TRUE(manager->DoCreep());
    player->Alive = false;
    EXPECT_FALSE(manager->DoCreep());
    player->Alive = true;
    world->SetCurrentMapIndex(0);
    EXPECT_FALSE(manager->DoCreep()) << "not in a secret room";
    world->SetCurrentMapIndex(game::World::HomeMapIndex);
    {
        // The debug manager is not handed to anything: constructing it is enough for DoCreep to
        // see the switch. The block limits its life to this one check.
        game::DebugSwitches switches;
        switches.DisableCameraCreep = true;
        const game::QDebugManager debug(switches);
        EXPECT_FALSE(manager->DoCreep());
    }
}

TEST_F(GameManagerTest, TheScenesDebugPanelOpensClosedAndEditsTheScenesSwitches) {
    Build({true, true, false, false});
    Step();
    ASSERT_NE(debugOverlay, nullptr);
    EXPECT_FALSE(debugOverlay->gameObject().activeSelf());
    debugOverlay->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(game::QDebugOverlay::Instance, debugOverlay);
    debugOverlay->disableLavaToggle->SetIsOn(true);
    EXPECT_TRUE(game::QDebugManager::Current().DisableLava);
    EXPECT_EQ(debugOverlay->treasureGiveDropdown->options().size(), 11u);
}

// The lava rule, one frame at a time, from a known placement.
class LavaTest : public GameManagerTest {
protected:
    // Placing the lava has to wait until the arrival is over, because the manager moves it during
    // those frames too. Each test then sets its own LavaY.
    void SetUp() override {
        GameManagerTest::SetUp();
        Build({true, true, false, false, 20});
        Step(ArrivalFrames); // arrival over: the creep runs
        ASSERT_TRUE(manager->DoCreep());
        lava = &manager->LavaObject->transform();
    }
    // The highest world y the lava object's origin may take: LavaBelowView under the lower edge of
    // the view.
    float Bottom() const { return camera->ViewportToWorldPoint({0, 0, 0}).y - QGameManager::LavaBelowView; }
    // Recomputes one frame's rise in rows, at 1.8 times the creep speed with the lava in view and
    // 2.5 times without. The difficulty comes from the current static world and height, so call it
    // while those still match the update being checked.
    float Rise(bool showing) const {
        game::QDifficultyManager difficulty({PlayerManager::World, PlayerManager::TotalHeight(), false});
        return (showing ? 1.8f : 2.5f) * game::QCameraCreepAndFollow::BlockSpaceCreepSpeed() *
               difficulty.LavaSpeedModifier() * (1.0f / 60.0f);
    }
    engine::Transform* lava = nullptr;
};

// Player row 20 minus 12 gives 8. Without a player the row counts as 0, which gives -12.
TEST_F(LavaTest, AResetPutsTheTopTwelveRowsBelowThePlayerOrAtMinusTwelve) {
    manager->ResetLava();
    EXPECT_EQ(manager->LavaY, 8.0f);
    player->gameObject().SetActive(false);
    // Immediate destruction, because no frame runs before the next reset. The player pointer
    // dangles from here on.
    engine::DestroyImmediate(player->gameObject());
    manager->ResetLava();
    EXPECT_EQ(manager->LavaY, -12.0f) << "no player";
}

// A camera centred on row 24.5 with five rows either way has its lower edge at row 19.5. The
// player on row 20 then stands half a row up, inside the lowest tenth that triggers the snap.
TEST_F(LavaTest, ThePlayerLowInTheViewSnapsTheLavaUpToTheView) {
    // The view's bottom is 4 rows below the player (the lowest tenth of ten rows is 0..1 row from the bottom).
    camera->transform().SetPosition({5 * Row, 20 * Row + 4.5f * Row, -10});
    manager->LavaY = 9; // its top far below the view's bottom
    // Keeps the transform in agreement with LavaY: the surface is LavaY rows up, and the origin
    // lies lavaHeight below the surface.
    lava->SetPosition({lava->position().x, 9 * Row - manager->lavaHeight, 0});
    manager->UpdateLavaPosition();
    const float expected = Bottom() / Row;
    // The snap comes first and the frame's normal rise is added on top, so the expectation needs
    // both.
    EXPECT_NEAR(manager->LavaY, expected + Rise(manager->IsLavaShowing()) , 1e-3f);
}

TEST_F(LavaTest, TheLavaCatchesUpWhenFarBehind) {
    // Row -20 is 40 rows under the player. The update first lifts the lava to 8, the same row a
    // reset would give, and then adds one frame's rise.
    manager->LavaY = 20 - 40;
    manager->UpdateLavaPosition();
    EXPECT_NEAR(manager->LavaY, 8.0f + Rise(manager->IsLavaShowing()), 1e-3f);
}

TEST_F(LavaTest, ItRisesFasterOffScreenAndSlowerWithTheSlimeMoon) {
    struct Case {
        const char* name;
        float lavaY;
        bool slimeMoon;
        float factor;
    };
    // Both heights lie above row 8, where catching up would put the lava, so the rise is measured
    // alone. The SlimeMoon case must stay last, as nothing in the loop takes the treasure away
    // again. Its factor is 2.5 * 0.75 = 1.875.
    const std::vector<Case> cases = {
        {"off screen", 10.0f, false, 2.5f},
        {"on screen", 18.0f, false, 1.8f},
        {"off screen with the SlimeMoon", 10.0f, true, 2.5f * 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.slimeMoon) {
            PlayerManager::ForceUnlockTreasure(game::Treasure::SlimeMoon);
        }
        manager->LavaY = c.lavaY;
        // Asked before the transform is moved, so the answer has to follow from LavaY. The factor
        // doubles as the expected visibility, and the comparison is exact because both sides come
        // from the same literal.
        EXPECT_EQ(manager->IsLavaShowing(), c.factor == 1.8f);
        lava->SetPosition({0, c.lavaY * Row - manager->lavaHeight, 0});
        manager->UpdateLavaPosition();
        game::QDifficultyManager difficulty({PlayerManager::World, PlayerManager::TotalHeight(), false});
        const float expected = c.factor * game::QCameraCreepAndFollow::BlockSpaceCreepSpeed() *
                               difficulty.LavaSpeedModifier() * (1.0f / 60.0f);
        EXPECT_NEAR(manager->LavaY - c.lavaY, expected, 1e-4f);
    }
}

TEST_F(LavaTest, TheLavaStandsStillDuringAnElevatorRideAndIsCappedBelowTheView) {
    player->InElevator = true;
    manager->LavaY = 10;
    const engine::Vector3 before = lava->position();
    manager->UpdateLavaPosition();
    EXPECT_EQ(manager->LavaY, 10.0f);
    EXPECT_EQ(lava->position(), before);

    player->InElevator = false;
    // The cap works on the origin, and LavaY is then written back from it, so the 60 is replaced
    // by the surface row that matches the capped origin.
    manager->LavaY = 60; // far above the view
    manager->UpdateLavaPosition();
    EXPECT_NEAR(lava->position().y, Bottom(), 1e-2f) << "the origin never above 75 below the view";
    EXPECT_NEAR(manager->LavaY, (Bottom() + manager->lavaHeight) / Row, 1e-3f);
    EXPECT_EQ(lava->position().x, camera->transform().position().x) << "it follows the camera's column";
}

// The debug manager's block ends before the player dies, so the second check depends on Alive
// alone.
TEST_F(LavaTest, SwitchesAndAMissingPlayerStopTheLava) {
    manager->LavaY = 10;
    {
        game::DebugSwitches switches;
        switches.DisableLava = true;
        const game::QDebugManager debug(switches);
        manager->UpdateLavaPosition();
        EXPECT_EQ(manager->LavaY, 10.0f);
    }
    player->Alive = false;
    manager->UpdateLavaPosition();
    EXPECT_EQ(manager->LavaY, 10.0f);
}

} // namespace
