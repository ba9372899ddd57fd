#include "PlayerScene.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace {

using game::Critter;
using game::MoveDirection;
using game::MoveType;
using playertest::kSlam;
using playertest::PlayerSceneTest;

class PlayerSlamTest : public PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        BuildScene({"........", "........", "........", "........", "########", "########"}, 3, 1);
    }
    const std::string start = "ActionStart " + std::to_string(kSlam);
    const std::string end = "ActionEnd " + std::to_string(kSlam);
};

// The impact comes once, in the first frame past 0.5 s of the clip; the slam ends with the clip.
TEST_F(PlayerSlamTest, TheImpactComesOnceAtHalfASecondAndTheSlamEndsWithItsClip) {
    player->ButtSlam();
    const engine::skeleton::TrackEntry slam = Skeleton().state().GetCurrent(0);
    EXPECT_EQ(slam.animationName(), "GroundPunch");
    EXPECT_EQ(heard, std::vector<std::string>{start});
    EXPECT_TRUE(player->PerformingSlam());
    EXPECT_EQ(player->MoveTime(), -1.0f) << "no input is stored during a slam";
    float impactAt = -1.0f;
    float before = 0.0f;
    float endedAt = -1.0f;
    for (int frame = 0; frame < 120 && endedAt < 0.0f; ++frame) {
        before = slam.trackTime();
        const std::size_t seen = heard.size();
        Step();
        for (std::size_t i = seen; i < heard.size(); ++i) {
            if (heard[i] == "SlamKills 0") {
                EXPECT_LT(impactAt, 0.0f) << "a second impact";
                impactAt = before;
            } else if (heard[i] == end) {
                endedAt = before;
            }
        }
    }
    EXPECT_GT(impactAt + playertest::kFrame, 0.5f);
    EXPECT_LE(impactAt, 0.5f + 1e-4f);
    EXPECT_NEAR(endedAt, 0.8f, 0.02f) << "the clip is 0.8 s";
    EXPECT_FALSE(player->PerformingSlam());
    EXPECT_FALSE(player->CurrentlyMoving());
    EXPECT_EQ(Count("SlamKills 0"), 1);
    EXPECT_EQ(Skeleton().state().GetCurrent(0).animationName(), "Idle");
}

// Columns -2..2, rows -2..2 around the player's cell; the count is reported once.
TEST_F(PlayerSlamTest, TheImpactKillsEveryGroundEnemyInTheFiveByFiveCellsAndCountsThem) {
    struct Spot {
        int dx, dy;
        bool dies;
    };
    const Spot spots[] = {{-2, -1, true}, {2, 2, true}, {0, 1, true}, {-1, 0, true}, {3, 0, false}, {0, 3, false}};
    std::vector<game::QGroundEnemy*> placed;
    for (const Spot& s : spots) {
        // Each stands on a block of its own.
        Cell(player->X() + s.dx, player->Y() + s.dy).SetSolidLayers(1);
        placed.push_back(&SpawnedEnemy(player->X() + s.dx, player->Y() + s.dy, MoveDirection::Left));
    }
    player->ButtSlam();
    Step(50);
    EXPECT_EQ(Count("SlamKills 4"), 1);
    EXPECT_EQ(CountPrefix("SlamKills"), 1);
    EXPECT_EQ(Count("EnemyDeath 0"), 4);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(game::QEnemyManager::Instance->GetGroundEnemyAt(player->X() + spots[i].dx,
                                                                   player->Y() + spots[i].dy) == nullptr,
                  spots[i].dies);
    }
}

TEST_F(PlayerSlamTest, AFloorThatVanishesEndsTheSlamAtOnceAndThePlayerFalls) {
    player->ButtSlam();
    Step(5);
    Cell(3, 1).SetSolidLayers(0);
    Step();
    EXPECT_EQ(Count(end), 1);
    EXPECT_EQ(CountPrefix("SlamKills"), 0) << "no impact";
    EXPECT_FALSE(player->PerformingSlam());
    Step();
    EXPECT_EQ(Count("ActionStart 3"), 1) << "the ground check starts a fall in place";
    StepUntilIdle();
    EXPECT_EQ(player->Y(), 0);
}

TEST_F(PlayerSlamTest, OnlyARunningActionOrAPlayerWhoCannotMoveRefusesTheSlam) {
    game::QTutorialManager::FreezeAllButSlam = true;
    game::QTutorialManager::FreezeAll = true;
    player->ButtSlam();
    EXPECT_EQ(player->PreviousMove(), MoveType::Slam);
    EXPECT_FALSE(game::QTutorialManager::FreezeAllButSlam) << "the slam lesson's lock is lifted";
    player->ButtSlam();
    EXPECT_EQ(Count(start), 1) << "a running slam refuses another";
    game::QTutorialManager::FreezeAll = false;
    player->InputDirection(MoveDirection::Right, false);
    player->InputSlide(MoveDirection::Right, false);
    StepUntilIdle();
    EXPECT_EQ(player->X(), 3) << "taps and swipes are refused while slamming";
    EXPECT_EQ(Count(end), 1);

    player->InputDirection(MoveDirection::Right, false);
    player->ButtSlam();
    EXPECT_EQ(Count(start), 1) << "a step in progress refuses the slam";
    StepUntilIdle();
    player->Frozen = true;
    player->ButtSlam();
    EXPECT_EQ(Count(start), 1);
}

TEST_F(PlayerSlamTest, ASlamWithoutItsClipEndsAtOnce) {
    engine::Destroy(Skeleton());
    Step();
    player->ButtSlam();
    EXPECT_EQ(heard, (std::vector<std::string>{"ActionEnd " + std::to_string(kSlam), start}));
    EXPECT_FALSE(player->PerformingSlam());
    EXPECT_FALSE(player->CurrentlyMoving());
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_TRUE(player->CurrentlyMoving()) << "the player is not left refusing input";
}

// The Shatterflame burst kills with the same sweep, but only the slam's impact reports a count.
TEST_F(PlayerSlamTest, AShatterflameBurstNeverReportsSlamKills) {
    for (const bool duringSlam : {true, false}) {
        SCOPED_TRACE(duringSlam);
        game::PlayerManager::UsedShatterflameThisRun = false;
        Equip(Critter::Shatterflame);
        game::PlayerManager::SpawnEquippedCritters(player->X(), player->Y(), MoveDirection::Right);
        SpawnedEnemy(player->X() + 4, player->Y(), MoveDirection::Left);
        heard.clear();
        player->ButtSlam();
        Step(duringSlam ? 5 : 60);
        ASSERT_EQ(player->PreviousMove(), MoveType::Slam);
        player->Die(game::DeathType::Mine, nullptr, game::DeathFromDirection::NotApplicable);
        EXPECT_TRUE(game::PlayerManager::UsedShatterflameThisRun);
        EXPECT_EQ(Count("EnemyDeath 0"), 1) << "the burst reaches 10 cells";
        EXPECT_EQ(CountPrefix("SlamKills"), duringSlam ? 0 : 1);
        Step(60);
        EXPECT_EQ(Count("SlamKills 0"), 1) << "the impact's own count only";
        Step(220);
    }
}

} // namespace

namespace {

using game::MoveDirection;
using playertest::PlayerSceneTest;

struct SlamColumnCase {
    int column; // from the player's
    // Expected: hit from the right in and left of the player's column, so knocked to the left.
    float knockDx;
    float angle;
};

class PlayerSlamSideTest : public PlayerSceneTest {};

TEST_F(PlayerSlamSideTest, EachColumnsEnemyIsKnockedAwayFromTheSideOfTheSlam) {
    const SlamColumnCase cases[] = {
        {-2, -192.0f, 50.0f}, {-1, -192.0f, 50.0f}, {0, -192.0f, 50.0f}, {1, 192.0f, -50.0f}, {2, 192.0f, -50.0f}};
    BuildScene({"........", "........", "........", "........", "########", "########"}, 3, 1);
    std::vector<std::pair<game::QGroundEnemy*, float>> placed;
    // Two rows up, each on a block of its own, out of the player's reach.
    const int row = player->Y() + 2;
    for (const SlamColumnCase& c : cases) {
        Cell(player->X() + c.column, row).SetSolidLayers(1);
        game::QGroundEnemy& enemy = SpawnedEnemy(player->X() + c.column, row, MoveDirection::Left);
        placed.emplace_back(&enemy, enemy.transform().position().x);
    }
    player->ButtSlam();
    Step(50); // the impact past 0.5 s, then the 0.25 s knock
    ASSERT_EQ(Count("SlamKills 5"), 1);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(cases[i].column);
        const playertest::KnockedEnemy knock = playertest::KnockOf(*placed[i].first, placed[i].second);
        EXPECT_NEAR(knock.dx, cases[i].knockDx, 0.5f);
        EXPECT_NEAR(knock.angle, cases[i].angle, 0.5f);
    }
}

} // namespace
