/*
 * Checks when a wild critter may spawn, what a ground enemy's death sets off, and how a projectile
 * obeys a pause. Random answers are made repeatable by a scripted generator that serves as the
 * shared one for the length of a scope, so a test can also count the numbers asked for. Much of
 * the state touched is static (run values, the debug switch, the death event, the game clock), so
 * it outlives a test unless it is put back.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/content/CreatureContent.h"
#include "game/creatures/QCritterManager.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/creatures/QProjectileEnemy.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDebugManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/ProfileFixture.h"
#include "game/progression/ShopItemInventory.h"

namespace {

using game::Critter;
using game::PlayerManager;
using progression_test::ProfileTest;

// The state a wild-critter chance is asked in, the draw, and the answer and draws it must give.
struct WildCase {
    const char* name;
    int caught; // unlocked-on-start critters already caught, in catalogue order
    bool codex;
    bool givenMission;
    std::uint32_t height;
    bool caughtThisRun;
    double draw;
    bool expected;
    // 0 means the answer was settled before chance was asked; 1 with a false answer means a number
    // was spent and did not help.
    std::uint64_t draws;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const WildCase& c, std::ostream* os) {
    *os << c.name;
}

class WildCritterTest : public ProfileTest, public testing::WithParamInterface<WildCase> {};

TEST_P(WildCritterTest, AWildCritterNeedsCrittersLeftAHeightAndALuckyDraw) {
    const auto& c = GetParam();
    int caught = 0;
    // Only critters open from the start count towards c.caught, so 4 leaves one of them and 5
    // leaves none, while the locked ones stay uncaught.
    for (const auto& entry : game::ShopItemInventory::Critters()) {
        if (!entry.LockedOnStart && caught < c.caught) {
            Profile().UnlockedCritters.Set(static_cast<int>(std::get<Critter>(entry.MetaData)), true);
            ++caught;
        }
    }
    if (c.codex) {
        PlayerManager::ForceUnlockTreasure(game::Treasure::CritterCodex);
    }
    Profile().HasBeenGivenCatchACritterMission = c.givenMission;
    PlayerManager::currentMapHeight = c.height;
    PlayerManager::CaughtCritterThisRun = c.caughtThisRun;
    game::ScopedSharedRandom random(game::SeededRandom::Scripted({c.draw}));
    EXPECT_EQ(game::QCritterManager::CanSpawnWildCritter(), c.expected);
    EXPECT_EQ(game::Zub2RandomUtilities::SharedRandom().Draws(), c.draws);
}

// Apart from "Unlucky", the refused rows draw 0.0, so bad luck cannot be the reason for the
// refusal. 0.3 still wins and 0.31 loses, so the limit itself is included. The last row refuses
// after one draw: the catch of this run matters only once the number is taken.
INSTANTIATE_TEST_SUITE_P(
    Wild, WildCritterTest,
    testing::Values(WildCase{"Lucky", 0, false, false, 10, false, 0.3, true, 1},
                    WildCase{"Unlucky", 0, false, false, 10, false, 0.31, false, 1},
                    WildCase{"FirstWorldOfARun", 0, false, false, 0, false, 0.0, false, 0},
                    WildCase{"OneLeftNeedsTheMission", 4, false, false, 10, false, 0.0, false, 0},
                    WildCase{"OneLeftWithTheMission", 4, false, true, 10, false, 0.0, true, 1},
                    WildCase{"NoneLeft", 5, false, true, 10, false, 0.0, false, 0},
                    WildCase{"CodexOpensTheLockedOnes", 5, true, false, 10, false, 0.0, true, 1},
                    WildCase{"AlreadyCaughtThisRun", 0, false, false, 10, true, 0.0, false, 1}),
    [](const testing::TestParamInfo<WildCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, TheDevelopmentSwitchSpawnsACritterEveryTimeWithoutADraw) {
    // The switch is static, so it is set back at the end or later tests would run with it on.
    game::QDebugManager::CrittersEverytime = true;
    game::ScopedSharedRandom random(game::SeededRandom::Scripted({}));
    EXPECT_TRUE(game::QCritterManager::CanSpawnWildCritter());
    game::QDebugManager::CrittersEverytime = false;
}

TEST_F(ProfileTest, EveryGroundEnemyDeathIsCountedAndAnnounced) {
    engine::App app;
    auto& manager = engine::GameObject::Create("Enemies").AddComponent<game::QEnemyManager>();
    manager.groundEnemyTemplate = game::content::GroundEnemyTemplate();
    game::ScopedSharedRandom random(game::SeededRandom::Scripted({0.9}));
    game::QGroundEnemy& toad = *manager.SpawnEnemyAt(3, 8);
    EXPECT_EQ(manager.GetGroundEnemyAt(3, 8), &toad);
    EXPECT_EQ(manager.GetGroundEnemyAt(3, 9), nullptr);

    std::vector<game::DeathType> heard;
    // The callback refers to the local heard while the event is static, so RemoveAll(this) has to
    // run before the test returns.
    game::QGroundEnemy::OnGroundEnemyDeath.AddCallback(this, [&](game::DeathType t) { heard.push_back(t); });
    // The Ref can be asked whether the enemy still exists, which the plain reference toad cannot.
    const engine::Ref<game::QGroundEnemy> ref(toad);
    manager.KillEnemy(toad, {}, game::DeathType::Lava, game::DeathFromDirection::NotApplicable);
    // 1/64 is exact in binary, so the 64 frames further down add up to exactly one second after
    // this one.
    app.Frame(1.0f / 64.0f);
    EXPECT_EQ(heard, std::vector<game::DeathType>{game::DeathType::Lava});
    EXPECT_EQ(Profile().playerStats.TotalSlimeToadsKilled, 1);
    app.RunFrames(64, 1.0f / 64.0f);
    EXPECT_FALSE(ref); // released a second after its death began
    game::QGroundEnemy::OnGroundEnemyDeath.RemoveAll(this);
}

TEST(QProjectileEnemyTest, AProjectileStandsStillInEitherPauseAndMovesOnAfter) {
    engine::App app;
    engine::GameObject& slime = engine::GameObject::Create("Slime");
    auto& body = slime.AddComponent<engine::Rigidbody2D>();
    auto& projectile = slime.AddComponent<game::QProjectileEnemy>();
    projectile.speed = 300.0f;
    projectile.StartMoving();
    // Only the address of holder matters: it is the key under which a pause is taken and given
    // back.
    const int holder = 0;
    game::KXTime::Pause(&holder);
    EXPECT_EQ(body.velocity().x, 0.0f);
    game::KXTime::UnPause(&holder);
    EXPECT_EQ(body.velocity().x, 300.0f);
    game::KXTime::DeepPause(&holder);
    EXPECT_EQ(body.velocity().x, 0.0f);
    game::KXTime::DeepUnPause(&holder);
    EXPECT_EQ(body.velocity().x, 300.0f);
    slime.SetActive(false);
    // Written by hand so that there is something to lose: a handler still subscribed would set it
    // to 0 at the Pause.
    body.SetVelocity({300.0f, 0.0f});
    game::KXTime::Pause(&holder);
    EXPECT_EQ(body.velocity().x, 300.0f); // no longer listening
    game::KXTime::RemoveAll();
}

} // namespace
