/*
 * Runs Die on a player without a level and checks which cause is counted, what absorbs a hit and
 * when a slime death is revived for free. Hit passes a cause straight to Die with no source and no
 * side, and frames are run where an explosion, the blink or the revive needs time. Hits within a
 * test build on each other through the profile and PlayerManager's per-run flags, so their order
 * matters.
 */
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "game/content/CreatureContent.h"
#include "game/creatures/QCritter.h"
#include "game/creatures/QCritterManager.h"
#include "game/framework/QDebugManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/ProfileFixture.h"

namespace {

using game::Critter;
using game::DeathType;
using game::PlayerManager;
using game::QPlayer;
using game::Stats;
using progression_test::ProfileTest;

constexpr float kFrame = 1.0f / 60.0f;

class QPlayerDeathTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        player = &engine::GameObject::Create("Player").AddComponent<QPlayer>();
        critters = &engine::GameObject::Create("Critters").AddComponent<game::QCritterManager>();
        critters->critterTemplates = game::content::CritterTemplates();
    }

    void Hit(DeathType type) { player->Die(type, nullptr, game::DeathFromDirection::NotApplicable); }

    engine::App app;
    QPlayer* player = nullptr;
    game::QCritterManager* critters = nullptr;
};

// The counter points to the one field of Stats that the cause must raise. Null stands for a cause
// that none of the counters records.
struct CauseCase {
    DeathType cause;
    std::int32_t Stats::*counter;
};

class DeathCauseTest : public QPlayerDeathTest, public testing::WithParamInterface<CauseCase> {};

TEST_P(DeathCauseTest, ADeathThatStandsCountsItsCauseOnly) {
    const auto& c = GetParam();
    Hit(c.cause);
    EXPECT_FALSE(player->Alive);
    // Comparing the whole struct makes a death that raises a second counter fail as well. For
    // Lava, the default Stats with TotalDeathsByLava set to 1 is the only accepted result.
    Stats expected;
    if (c.counter != nullptr) {
        expected.*c.counter = 1;
    }
    EXPECT_EQ(Profile().playerStats, expected);
    EXPECT_EQ(Profile().playerStats.TotalDeaths(), c.counter != nullptr ? 1 : 0);
    EXPECT_EQ(events.lines,
              std::vector<std::string>{"OnPlayerDeath " + std::to_string(static_cast<int>(c.cause))});
    EXPECT_TRUE(SaveRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, DeathCauseTest,
    testing::Values(CauseCase{DeathType::GroundEnemy, &Stats::TotalDeathsBySlimeToad},
                    CauseCase{DeathType::ProjectileEnemy, &Stats::TotalDeathsBySlimeBall},
                    CauseCase{DeathType::Lava, &Stats::TotalDeathsByLava},
                    CauseCase{DeathType::SpinningTurret, &Stats::TotalDeathBySpinningTurret},
                    CauseCase{DeathType::FourWayTurret, &Stats::TotalDeathBy4WayTurret},
                    CauseCase{DeathType::IncomingBlock, &Stats::TotalDeathsByIncoming},
                    CauseCase{DeathType::Mine, &Stats::TotalDeathsByMine},
                    CauseCase{DeathType::Player, nullptr}));

TEST_F(QPlayerDeathTest, ShatterflameThenTheDeflectorAbsorbOneHitEachPerRun) {
    Profile().CritterSlots = 1;
    PlayerManager::UnlockCritter(Critter::Shatterflame);
    PlayerManager::EquipCritter(Critter::Shatterflame, 0);
    PlayerManager::ForceUnlockTreasure(game::Treasure::EnergyDeflector);
    PlayerManager::SpawnEquippedCritters(0, 0, game::MoveDirection::Right);
    std::vector<game::Critter> released;
    // The callback writes to the local vector through a reference, so it has to be removed before
    // the test returns. The checks in between are EXPECTs, which do not return early.
    game::QCritter::OnCritterFollowerRelease.AddCallback(this,
                                                         [&](game::Critter c) { released.push_back(c); });
    events.lines.clear();

    Hit(DeathType::Mine);
    EXPECT_TRUE(player->Alive);
    EXPECT_TRUE(PlayerManager::UsedShatterflameThisRun);
    EXPECT_TRUE(released.empty()) << "the follower explodes first";
    app.RunFrames(40, kFrame); // the explosion clip is 0.5 s
    EXPECT_EQ(released, std::vector<game::Critter>{Critter::Shatterflame});
    EXPECT_EQ(critters->GetCritter(Critter::Shatterflame), nullptr);
    EXPECT_TRUE(player->Blinking());
    Hit(DeathType::GroundEnemy);
    EXPECT_FALSE(PlayerManager::UsedEnergyDeflectorThisRun) << "the blink after an absorbed hit protects";
    // 220 frames are about 3.7 s, long enough for the blink to end. Until then a hit does not get
    // as far as the deflector.
    app.RunFrames(220, kFrame);

    Hit(DeathType::GroundEnemy);
    EXPECT_TRUE(player->Alive);
    EXPECT_TRUE(PlayerManager::UsedEnergyDeflectorThisRun);
    app.RunFrames(220, kFrame);

    Hit(DeathType::GroundEnemy);
    EXPECT_FALSE(player->Alive);
    EXPECT_EQ(Profile().playerStats.TotalDeaths(), 1);
    EXPECT_EQ(events.lines, std::vector<std::string>{"OnPlayerDeath 3"});
    game::QCritter::OnCritterFollowerRelease.RemoveAll(this);
}

TEST_F(QPlayerDeathTest, NothingAbsorbsTheLava) {
    PlayerManager::ForceUnlockTreasure(game::Treasure::EnergyDeflector);
    Hit(DeathType::Lava);
    EXPECT_FALSE(player->Alive);
    EXPECT_FALSE(PlayerManager::UsedEnergyDeflectorThisRun);
}

TEST_F(QPlayerDeathTest, AnUnhurtablePlayerIsNotHit) {
    player->AddInvincible(this);
    // Adding the same holder twice counts once: the single removal below already ends the
    // protection.
    player->AddInvincible(this);
    Hit(DeathType::Mine);
    EXPECT_TRUE(player->Alive);
    player->RemoveInvincible(this);
    EXPECT_FALSE(player->Invincible());
    game::DebugSwitches switches;
    switches.PlayerInvincible = true;
    {
        // The debug switch works only while this object lives. The block ends it, so the next hit
        // finds neither a holder nor the switch and kills.
        const game::QDebugManager debug(switches);
        Hit(DeathType::Mine);
        EXPECT_TRUE(player->Alive);
    }
    Hit(DeathType::Mine);
    EXPECT_FALSE(player->Alive);
}

TEST_F(QPlayerDeathTest, TheThirdSlimeDeathRevivesFreeASecondLater) {
    for (int i = 0; i < 2; ++i) {
        Hit(DeathType::ProjectileEnemy);
        // Sets the flag directly instead of reviving, so no blink begins and the next hit lands.
        // The two deaths bring the countdown to 1.
        player->Alive = true;
    }
    EXPECT_EQ(Profile().DeathBySlimeProjectile, 1);
    // Clears the save request of the first two deaths, which would otherwise hide whether the
    // third one made its own.
    game::QDataLoader::framesTillSave = 0;
    Hit(DeathType::ProjectileEnemy);
    EXPECT_EQ(Profile().DeathBySlimeProjectile, 0);
    EXPECT_FALSE(SaveRequested());
    app.RunFrames(30, kFrame);
    EXPECT_FALSE(player->Alive);
    // At 30 frames the player was still dead; at 70, about 1.17 s after the hit, the revive must
    // have happened.
    app.RunFrames(40, kFrame);
    EXPECT_TRUE(player->Alive);
    EXPECT_FALSE(PlayerManager::HasSeenReviveThisRound);

    // The countdown stays at 0 afterwards: later slime deaths take the ordinary way.
    app.RunFrames(220, kFrame);
    Hit(DeathType::ProjectileEnemy);
    EXPECT_EQ(Profile().DeathBySlimeProjectile, 0);
    EXPECT_TRUE(SaveRequested());
}

} // namespace
