/*
 * These tests drive the enemy manager from spawn attempt to release: a toad enters its list, is
 * killed, falls for about a second and is then destroyed. Time moves only when a test steps
 * frames, so waits and deaths are checked at chosen moments between steps. Many of the inputs are
 * static, such as the world number, the travelled height, the projectile pause and the death
 * event, and each test sets the ones it relies on before acting. The last test loads the real
 * gameplay content instead of building a small map.
 */
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/framework/KXTime.h"
#include "tests/game/creatures/AgentFixture.h"

namespace {

using agent_test::AgentTest;
using game::DeathFromDirection;
using game::DeathType;
using game::PlayerManager;

// The state a spawn attempt is made in and whether it spawns.
struct SpawnCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    int world;
    // Goes into previousMapsHeightTravelled, so a case can claim a long climb without building the
    // map for it.
    std::uint32_t score;
    int living;   // enemies already there
    bool ledge;   // a free ledge at row 30 in the search window
    bool tutorialDone;
    bool disabled;
    // Debug switch that forces a spawn even when no ledge is found.
    bool everytime;
    bool spawns;
};

// googletest finds this by argument-dependent lookup and prints the case name in failures instead
// of the struct's raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.name;
}

class SpawnRuleTest : public AgentTest, public testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnRuleTest, AnAttemptSpawnsOnlyWhereTheRulesAllow) {
    const SpawnCase& c = GetParam();
    // Rows are listed from the top down while the grid counts from the bottom, so row r sits at
    // index 40 - 1 - r: the floor of row 15 is index 24 and the ledge of row 30 is index 9.
    std::vector<std::string> rows(40, "............");
    rows[40 - 1 - 15] = "#####.......";
    if (c.ledge) {
        rows[40 - 1 - 30] = ".....#......";
    }
    Build(rows);
    PlayerAt(5, 15);
    engine::GameObject::Create("Debug").AddComponent<game::QDebugManager>(
        game::DebugSwitches{.DisableGroundEnemies = c.disabled, .EnemiesEverytime = c.everytime});
    // World and height are static and outlast a test, so every case writes both, even where
    // another rule decides the result.
    PlayerManager::World = c.world;
    PlayerManager::previousMapsHeightTravelled = c.score;
    Profile().HasFinishedTutorial = c.tutorialDone;
    for (int i = 0; i < c.living; ++i) {
        Toad(i, 15);
    }
    // Taken after the living toads are placed, so the difference counts what the attempt itself
    // added.
    const std::size_t before = Manager().GroundEnemies().size();
    // One scripted draw is enough: a successful spawn uses it to pick the facing, and a refused
    // attempt must leave the shared random sequence untouched.
    game::ScopedSharedRandom random(game::SeededRandom::Scripted({0.9}));
    Manager().TrySpawn();
    EXPECT_EQ(Manager().GroundEnemies().size(), before + (c.spawns ? 1 : 0));
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), c.spawns ? 1u : 0u);
    if (c.spawns && !c.everytime) {
        const game::QGroundEnemy& made = *Manager().GroundEnemies().back();
        EXPECT_EQ(made.X(), 5);
        EXPECT_EQ(made.Y(), 30);
        EXPECT_EQ(made.Facing, game::MoveDirection::Left); // a draw above 0.5
    }
    if (c.spawns && c.everytime) {
        EXPECT_EQ(Manager().GroundEnemies().back()->X(), -1); // where nothing was found
    }
}

// Cases sit on both sides of a limit where they can: with one enemy alive in world 3, a score of
// 129 is refused and 130 spawns. The refusals use otherwise generous values, such as score 300 in
// world 1, so that only the named rule can be the cause. The last case has world 1, score 0 and no
// ledge, and spawns through the switch alone.
INSTANTIATE_TEST_SUITE_P(
    Spawns, SpawnRuleTest,
    testing::Values(SpawnCase{"WorldTwoScoreFortyRowThirty", 2, 40, 0, true, true, false, false, true},
                    SpawnCase{"WorldTwoScoreThirtyFallsShort", 2, 30, 0, true, true, false, false, false},
                    SpawnCase{"NeverInWorldOne", 1, 300, 0, true, true, false, false, false},
                    SpawnCase{"NeverDuringTheTutorial", 3, 300, 0, true, false, false, false, false},
                    SpawnCase{"NeverWhenSwitchedOff", 3, 300, 0, true, true, true, false, false},
                    SpawnCase{"NoLedgeNoEnemy", 3, 300, 0, false, true, false, false, false},
                    SpawnCase{"ASecondNeedsWorldThree", 2, 300, 1, true, true, false, false, false},
                    SpawnCase{"ASecondNeedsRow130", 3, 129, 1, true, true, false, false, false},
                    SpawnCase{"ASecondFromRow130OfWorldThree", 3, 130, 1, true, true, false, false, true},
                    SpawnCase{"NeverAThird", 5, 900, 2, true, true, false, false, false},
                    SpawnCase{"TheSwitchSpawnsWithoutALedge", 1, 0, 0, false, true, false, true, true}),
    [](const testing::TestParamInfo<SpawnCase>& info) { return std::string(info.param.name); });

// The id is the counter before it is raised and the name uses it after, so id 0 goes with the
// suffix 1. The suffix is therefore never the id itself.
TEST_F(AgentTest, EachEnemyGetsTheCounterAsItsIdAndTheNextValueInItsName) {
    Build({"....", "####"});
    game::QGroundEnemy& first = Toad(0, 0);
    game::QGroundEnemy& second = Toad(2, 0);
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.gameObject().name(), "GroundEnemy(Clone) 1");
    EXPECT_EQ(second.id, 1);
    EXPECT_EQ(second.gameObject().name(), "GroundEnemy(Clone) 2");
    EXPECT_EQ(&first.transform().parent()->gameObject(), &Manager().gameObject());
    EXPECT_EQ(Manager().GroundEnemyCounter(), 2);
}

TEST_F(AgentTest, TheManagerStartsWithItsProjectilePoolAndItsSpawnLoop) {
    // Set to true first, so that finding it false after the step proves the manager's start clears
    // it.
    game::QEnemyManager::ProjectilesPaused = true;
    // The template has to be in place before the first step, because the pool is filled from it
    // when the manager starts.
    Manager().projectileEnemyTemplate = game::content::ProjectileEnemyTemplate();
    Step();
    ASSERT_NE(Manager().ProjectilePool(), nullptr);
    EXPECT_EQ(Manager().ProjectilePool()->Count(), game::QEnemyManager::ProjectilePoolSize);
    EXPECT_FALSE(Manager().SpawningPaused());
    EXPECT_FALSE(game::QEnemyManager::ProjectilesPaused);
    // The argument is not the new state: PauseProjectiles(false) still pauses and
    // UnPauseProjectiles(true) still resumes.
    game::QEnemyManager::PauseProjectiles(false);
    EXPECT_TRUE(game::QEnemyManager::ProjectilesPaused);
    game::QEnemyManager::UnPauseProjectiles(true);
    EXPECT_FALSE(game::QEnemyManager::ProjectilesPaused);
}

TEST_F(AgentTest, TwoKillsPlayOneDeathAndOneReleaseASecondLater) {
    Build({"....", "####"});
    game::QGroundEnemy& toad = Toad(1, 0);
    int deaths = 0;
    // The event is static and the lambda refers to a local counter, so the callback is registered
    // under this test and removed at the end; left in place, a later death would write to a dead
    // variable.
    game::QGroundEnemy::OnGroundEnemyDeath.AddCallback(this, [&](DeathType) { ++deaths; });
    // The plain reference dangles once the toad is destroyed; the Ref can still be asked whether
    // it exists.
    const engine::Ref<game::QGroundEnemy> ref(toad);
    Manager().KillEnemy(toad, {}, DeathType::Player, DeathFromDirection::Right);
    Step(8);
    // This second kill comes 8 frames, 0.125 s, into the first death. It must neither count again
    // nor restart the release: the toad is gone by 1.025 s, while a restarted second would keep it
    // until 1.125 s.
    Manager().KillEnemy(toad, {}, DeathType::Lava, DeathFromDirection::NotApplicable);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Profile().playerStats.TotalSlimeToadsKilled, 1);
    EXPECT_EQ(Manager().GetGroundEnemyAt(1, 0), nullptr); // a corpse is not found
    StepSeconds(0.75f);
    EXPECT_TRUE(ref); // 0.875 s after the first kill
    StepSeconds(0.15f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Manager().GroundEnemies().empty());
    game::QGroundEnemy::OnGroundEnemyDeath.RemoveAll(this);
}

// The killer's routines may stop (the player died); the manager still releases the corpse.
TEST_F(AgentTest, ADyingEnemyIsReleasedEvenWhenTheKillersRoutinesStop) {
    Build({"....", "####"});
    game::QGroundEnemy& toad = Toad(1, 0);
    auto& killer = engine::GameObject::Create("Killer").AddComponent<game::QRoutine>();
    const engine::Ref<game::QGroundEnemy> ref(toad);
    const engine::RoutineHandle death = Manager().KillEnemy(toad, {}, DeathType::Player, DeathFromDirection::Left);
    killer.StopAllRoutines();
    EXPECT_TRUE(death.IsRunning());
    StepSeconds(1.0f + agent_test::kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(AgentTest, TheDeathKnocksTheToadAwayFromTheHitTiltedAndDropsItBelowTheScreen) {
    struct Case {
        const char* name;
        DeathFromDirection from;
        game::MoveDirection facing;
        // Sideways push in blocks, negative to the left.
        float knockX;
    };
    // A known side decides the push, whatever the facing: a toad facing right and hit from the
    // left still goes right. Without a side, the push is opposite to the facing.
    const Case cases[] = {{"unknown side, facing right", DeathFromDirection::NotApplicable, game::MoveDirection::Right, -1.0f},
                          {"hit from the right", DeathFromDirection::Right, game::MoveDirection::Left, -1.0f},
                          {"hit from the left", DeathFromDirection::Left, game::MoveDirection::Right, 1.0f}};
    Build({"......", "######"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::QGroundEnemy& toad = Toad(2, 0, c.facing);
        const engine::Vector3 start = toad.transform().position();
        Manager().KillEnemy(toad, {}, DeathType::Player, c.from);
        StepSeconds(0.25f);
        EXPECT_NEAR(toad.transform().position().x, start.x + c.knockX * game::Block::Size, 1e-3f);
        EXPECT_NEAR(toad.transform().position().y, game::Block::Size, 1e-3f);
        // Compared without its sign, since the tilt may go either way.
        EXPECT_NEAR(std::abs(toad.transform().eulerAngles().z), 50.0f, 1e-2f);
        // By now the fall has finished, with the toad over 400 units below its start and its tilt
        // reset, but the corpse is not yet a second old.
        StepSeconds(0.5f + 2 * agent_test::kFrame);
        EXPECT_LT(toad.transform().position().y, start.y - 400.0f);
        EXPECT_EQ(toad.transform().eulerAngles().z, 0.0f);
        // Brings the total to about 1.28 s, past the release, so the next case starts with no
        // corpse on the same cell.
        StepSeconds(0.5f);
    }
}

TEST_F(AgentTest, APauseMidWaitThenAResumeMakesTheNextAttemptAfterTheRestOfTheWait) {
    Build({"....", "####"});
    Manager();
    Step(); // the manager's start begins the loop
    StepSeconds(2.5f);
    Manager().Pause();
    EXPECT_TRUE(Manager().SpawningPaused());
    const float elapsed = Manager().SpawnWait().Timer();
    EXPECT_NEAR(elapsed, 2.5f, 2 * agent_test::kFrame);
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(Manager().SpawnWait().Timer(), elapsed);
    Manager().Resume();
    Manager().Resume(); // a second resume replaces the loop instead of adding one
    int frames = 0;
    // The timer climbs until the attempt is made and then starts again, so a value below the
    // paused one marks the attempt. The small margin absorbs rounding, and the 400-frame cap ends
    // the test if the timer never wraps.
    while (Manager().SpawnWait().Timer() >= elapsed - 1e-4f && frames < 400) {
        Step();
        ++frames;
    }
    // Only the unspent part of the interval may pass. A wait begun again from zero would drop
    // below the paused value and end the loop almost at once.
    const int rest = static_cast<int>((game::QEnemyManager::SpawnInterval - elapsed) / agent_test::kFrame);
    EXPECT_NEAR(frames, rest, 2);
}

TEST_F(AgentTest, APauseReleasesEveryEnemyAndABlockFallReachesOnlyTheLiving) {
    Build({"......", "######"});
    game::QGroundEnemy& dying = Toad(1, 0);
    Toad(3, 0);
    Manager().KillEnemy(dying, {}, DeathType::Lava, DeathFromDirection::NotApplicable);
    const engine::Vector3 knocked = dying.transform().position();
    // The dying toad still stands in the list with its old cell, yet the fall must not put it in
    // hang time, which would interfere with its knock-off.
    Manager().HandleEnemyFallAt(1, 0);
    EXPECT_FALSE(dying.inHangtime);
    Step();
    EXPECT_NE(dying.transform().position().y, knocked.y); // the knock-off goes on
    // One toad is dying and one is alive here, so an empty list shows that a pause drops both
    // kinds.
    Manager().Pause();
    EXPECT_TRUE(Manager().GroundEnemies().empty());
}

} // namespace

namespace {

// Runs the creatures step alone in a registered scene, without the rest of the gameplay scene. The
// clip and tint slot counts are tied to the toad's content, so adding an animation or a tinted
// slot there means updating them here.
TEST_F(AgentTest, TheGameplayStepPlacesTheManagerWithAToadOfFifteenClipsAndElevenTintSlots) {
    engine::SceneManager::Register("Creatures step", [](engine::Scene& scene) {
        game::content::GameplaySceneParts parts{scene};
        game::content::AddCreatures(parts);
    });
    ASSERT_TRUE(app.LoadSceneNow("Creatures step"));
    game::QEnemyManager* enemies = game::QEnemyManager::Instance.Get();
    ASSERT_NE(enemies, nullptr);
    ASSERT_NE(enemies->projectileEnemyTemplate, nullptr);
    game::QGroundEnemy* toad = enemies->SpawnEnemyAt(0, 0);
    ASSERT_NE(toad, nullptr);
    Step();
    EXPECT_TRUE(toad->CompareTag("Enemy"));
    const auto* box = toad->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    ASSERT_NE(toad->Animator(), nullptr);
    EXPECT_EQ(toad->Animator()->skeleton().data().animations.size(), 15u);
    EXPECT_EQ(toad->SlotsToTint().size(), 11u);
    EXPECT_FLOAT_EQ(toad->transform().localScale().y, 1.5f);
    // The body keeps its offset above the feet in world units.
    EXPECT_NEAR(toad->Animator()->transform().position().y - toad->transform().position().y,
                game::Block::Size / 2.0f, 1e-3f);
    EXPECT_EQ(enemies->ProjectilePool()->Count(), game::QEnemyManager::ProjectilePoolSize);
}

} // namespace
