/*
 * Tests the projectile trains of the enemy manager, from the player's step that may send one to
 * the return of its projectiles to the pool. A step raises OnPlayerMoveEnd, the manager checks and
 * draws whether a train goes out ten rows higher, and the train then takes projectiles from the
 * pool, one per frame, until it is full. Time moves on through Step and StepSeconds, while StepTo
 * only raises the player's event. The pause flag, the run height and what KXTime holds are static,
 * so the fixture sets them anew before a test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/content/CreatureContent.h"
#include "game/creatures/QProjectileEnemy.h"
#include "game/creatures/QTrain.h"
#include "game/framework/KXTime.h"
#include "game/framework/ObjectPool.h"
#include "tests/game/creatures/AgentFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using agent_test::AgentTest;
using game::MoveDirection;
using game::QEnemyManager;
using game::QProjectileEnemy;
using game::QTrain;

// World units per block. Expected positions are rows or columns times this, so row 30 lies at y =
// 5760.
constexpr float kBlock = 192.0f;

// The enemy manager with its projectile pool, started, and a player on (5, 20) of a run high enough for
// projectiles.
class TrainTest : public AgentTest {
protected:
    // The static state comes first because an earlier test may have changed it. The template has
    // to be in place before the Step at the end, which starts the manager and its pool.
    void SetUp() override {
        AgentTest::SetUp();
        game::KXTime::RemoveAll();
        QEnemyManager::ProjectilesPaused = false;
        game::PlayerManager::World = 1;
        game::PlayerManager::previousMapsHeightTravelled = 100;
        Build(std::vector<std::string>(60, "............"));
        Stand(5, 20);
        Manager().projectileEnemyTemplate = game::content::ProjectileEnemyTemplate();
        Step();
    }
    void TearDown() override {
        game::KXTime::RemoveAll();
        QEnemyManager::ProjectilesPaused = false;
        AgentTest::TearDown();
    }

    // Sets the transform as well as the block: some rules under test read the player's row from
    // CurrentBlock, others measure the distance from the transform.
    game::QPlayer& Stand(int x, int y) {
        game::QPlayer& standing = PlayerAt(x, y);
        standing.transform().SetPosition(game::World::WorldPosition(x, y));
        return standing;
    }
    // One step of the player ending on row `row`, with the draws given.
    std::uint64_t StepTo(int row, std::vector<double> draws) {
        // The scripted generator is the shared one only while this scope lasts, so the draws are
        // counted before the function returns.
        game::ScopedSharedRandom random(game::SeededRandom::Scripted(std::move(draws)));
        player->CurrentBlock.SetY(row);
        player->OnPlayerMoveEnd.Raise(game::Vector2Int{5, row});
        return game::Zub2RandomUtilities::SharedRandom().Draws();
    }
    // A train is placed ten rows above the row passed in, so 10 is taken off here: Train(30, dir)
    // passes 20 and the train sits on row 30.
    QTrain& Train(int row, MoveDirection dir) { return Manager().spawnProjectileTrain(row - 10, dir); }
    // A full train after its five frames of filling.
    QTrain& FullTrain(int row, MoveDirection dir) {
        QTrain& train = Train(row, dir);
        Step(QTrain::MaxProjectiles);
        return train;
    }
    // Copies the train's references into plain pointers, head first, so a test can go through them
    // by index. The list is a snapshot: projectiles that join or leave later do not change it.
    static std::vector<QProjectileEnemy*> Projectiles(const QTrain& train) {
        std::vector<QProjectileEnemy*> live;
        for (const auto& ref : train.ActiveProjectiles()) {
            live.push_back(ref.Get());
        }
        return live;
    }
    static float VelocityX(const QProjectileEnemy& projectile) { return projectile.rb->velocity().x; }
    static bool ColliderOn(const QProjectileEnemy& projectile) { return projectile.col->enabled(); }
};

// The new train would go ten rows above the player. From row 34 that is 44, only 4 above the last
// train on 40, so none is sent; from row 35 it is 45, which is 5 above.
TEST_F(TrainTest, ATrainGoesMoreThanFourRowsAboveTheLastOne) {
    struct Case {
        int row;
        bool sends;
    };
    for (const Case c : {Case{34, false}, Case{35, true}}) {
        SCOPED_TRACE(c.row);
        Manager().previousTrainRow = 40;
        const std::size_t before = Manager().activeTrains.size();
        const std::uint64_t draws = StepTo(c.row, {0.0, 0.9});
        // The distance is checked after the chance is drawn, so a refusal still uses one draw. The
        // second draw, for the direction, is taken only when a train goes out.
        EXPECT_EQ(draws, c.sends ? 2u : 1u);
        EXPECT_EQ(Manager().activeTrains.size(), before + (c.sends ? 1 : 0));
        if (c.sends) {
            ASSERT_TRUE(Manager().activeTrains.contains(45));
            EXPECT_EQ(Manager().activeTrains[45]->BlockSpaceY(), 45);
            EXPECT_EQ(Manager().activeTrains[45]->MoveDirection(), MoveDirection::Right); // a draw of 0.9
            EXPECT_EQ(Manager().previousTrainRow, 45);
        }
    }
}

// The number of draws is part of the behaviour: moving a check to the other side of the draw would
// shift the shared random sequence for whatever draws next.
TEST_F(TrainTest, TheChecksBeforeTheDrawTakeNoneAndThoseAfterItTakeItAnyway) {
    struct Case {
        const char* name;
        bool disabled;
        bool tutorialDone;
        bool inSecretRoom;
        double chance; // the first draw; 0.9 is above the chance of row 100
        bool trainOnThePlayersRow;
        std::uint64_t draws;
    };
    const Case cases[] = {{"switched off", true, true, false, 0.0, false, 0},
                          {"during the tutorial", false, false, false, 0.0, false, 0},
                          {"in a secret room", false, true, true, 0.0, false, 0},
                          {"the draw says no", false, true, false, 0.9, false, 1},
                          {"a train on the player's row", false, true, false, 0.0, true, 1},
                          {"all pass", false, true, false, 0.0, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one manager, so the trains and the last row are cleared. With -1 as the last
        // row, a train on row 40 is 41 rows above it and the distance rule cannot be what stops a
        // case.
        Manager().activeTrains.clear();
        Manager().previousTrainRow = -1;
        game::QDebugManager* debug = game::QDebugManager::Instance();
        // The debug manager is made in the first case and found again through Instance in the
        // later ones.
        if (debug == nullptr) {
            debug = &engine::GameObject::Create("Debug").AddComponent<game::QDebugManager>();
        }
        debug->DisableProjectiles = c.disabled;
        Profile().HasFinishedTutorial = c.tutorialDone;
        world->SetCurrentMapIndex(c.inSecretRoom ? 0 : game::World::HomeMapIndex);
        if (c.trainOnThePlayersRow) {
            Train(30, MoveDirection::Right);
            // Takes back the row that sending this train may have recorded, so that only the train
            // standing on row 30, the player's own row, can refuse the new one.
            Manager().previousTrainRow = -1;
        }
        const std::size_t before = Manager().activeTrains.size();
        EXPECT_EQ(StepTo(30, {c.chance, 0.1}), c.draws);
        EXPECT_EQ(Manager().activeTrains.size(), before + (c.draws == 2 ? 1 : 0));
        if (c.draws == 2) {
            EXPECT_EQ(Manager().activeTrains[40]->MoveDirection(), MoveDirection::Left); // a draw of 0.1
        }
    }
    world->SetCurrentMapIndex(game::World::HomeMapIndex);
}

// Every return from a secret room resumes the manager; the player's steps still get one check each.
TEST_F(TrainTest, ResumingAgainLeavesOneTrainCheckPerStep) {
    Manager().Resume();
    Manager().Resume();
    Step();
    EXPECT_EQ(player->OnPlayerMoveEnd.Count(), 1u);
    // Four draws are scripted so that a doubled callback would have numbers to use. Its second
    // check would take at least a third draw, and the count would no longer be 2.
    EXPECT_EQ(StepTo(30, {0.0, 0.1, 0.0, 0.1}), 2u);
    EXPECT_EQ(Manager().activeTrains.size(), 1u);
}

// The loop runs one frame longer than the five that fill the train, to show that the count then
// stays at the maximum.
TEST_F(TrainTest, ANewTrainFillsOneProjectilePerFrameSixColumnsApart) {
    QTrain& train = Train(30, MoveDirection::Left);
    for (int frame = 1; frame <= 6; ++frame) {
        Step();
        EXPECT_EQ(train.Count(), std::min(frame, QTrain::MaxProjectiles));
    }
    const std::vector<QProjectileEnemy*> made = Projectiles(train);
    // Column 5 - 10 = -5 gives x = -960. The 30 units of tolerance cover the flight since then: at
    // roughly 300 units a second and 64 frames a second, a projectile moves nearly 5 units a
    // frame.
    EXPECT_NEAR(made[0]->transform().position().x, (5 - 10) * kBlock, 30.0f); // 10 columns to the left
    for (std::size_t i = 1; i < made.size(); ++i) {
        const float gap = made[i]->transform().position().x - made[i - 1]->transform().position().x;
        // The gap is positive because the later projectiles of a train going left queue up on its
        // right. It may be off by up to a block, since the next place is worked out from whole
        // columns and not from the exact position.
        EXPECT_NEAR(gap, 6 * kBlock, kBlock) << i;
        EXPECT_FLOAT_EQ(made[i]->transform().position().y, 30 * kBlock);
        // A projectile flying left is mirrored by a negative x scale.
        EXPECT_FLOAT_EQ(made[i]->transform().localScale().x, -1.0f);
        EXPECT_LT(VelocityX(*made[i]), 0.0f);
    }
    EXPECT_EQ(&made[0]->transform().parent()->gameObject(), &Manager().gameObject());
}

// A train waits with its row empty while the run is elsewhere: in a secret room, paused, without a
// player or after the player's death.
TEST_F(TrainTest, ATrainAddsNothingWhileTheRunIsAway) {
    struct Case {
        const char* name;
        bool inSecretRoom;
        bool paused;
        bool noPlayer;
        bool dead;
    };
    const Case cases[] = {{"in a secret room", true, false, false, false},
                          {"paused", false, true, false, false},
                          {"no player", false, false, true, false},
                          {"the player dead", false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Trains of earlier cases stay in the map, which is keyed by row. Five rows more per case,
        // 30, 35, 40 and 45, give each new train a row of its own.
        QTrain& train = Train(30 + static_cast<int>(Manager().activeTrains.size()) * 5, MoveDirection::Right);
        world->SetCurrentMapIndex(c.inSecretRoom ? 0 : game::World::HomeMapIndex);
        QEnemyManager::ProjectilesPaused = c.paused;
        if (c.noPlayer) {
            // Only the shared instance is cleared. The fixture's own pointer still holds the
            // player and is used to put the instance back below.
            game::QPlayer::Instance.Reset();
        }
        player->Alive = !c.dead;
        Step(3);
        EXPECT_EQ(train.Count(), 0);
        world->SetCurrentMapIndex(game::World::HomeMapIndex);
        QEnemyManager::ProjectilesPaused = false;
        game::QPlayer::Instance = player;
        player->Alive = true;
        // One frame after the run is back the first projectile joins, so the train was only
        // waiting and had not been removed.
        Step();
        EXPECT_EQ(train.Count(), 1);
    }
}

// 274.2857 units a second (a block per 0.7 s) times the run's modifier: up to 1.5 with the height, 1.2
// more with Zudododed.
TEST_F(TrainTest, ProjectilesFlyFasterWithTheRunHeightAndZudododed) {
    struct Case {
        std::uint32_t height;
        bool zudododed;
        float modifier;
    };
    // The height adds 0.5 over the first 400 rows and then stops, so 800 gives the same 1.5 as
    // 400. The critter multiplies the result: 1.25 x 1.2 = 1.5 at height 200.
    const Case cases[] = {{0, false, 1.0f}, {200, false, 1.25f}, {400, false, 1.5f}, {800, false, 1.5f},
                          {0, true, 1.2f},  {200, true, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << (c.zudododed ? " with Zudododed" : ""));
        game::PlayerManager::previousMapsHeightTravelled = c.height;
        Profile().activeCritters[0] = c.zudododed ? game::Critter::Zudododed : game::Critter::None;
        // A new train for each case, so that the projectile measured has joined under that case's
        // height and critter.
        QTrain& train = Train(30 + static_cast<int>(Manager().activeTrains.size()) * 5, MoveDirection::Left);
        Step();
        const QProjectileEnemy& projectile = *train.head();
        EXPECT_NEAR(projectile.speed, 274.2857f * c.modifier, 1e-2f);
        EXPECT_NEAR(VelocityX(projectile), -274.2857f * c.modifier, 1e-2f);
    }
    Profile().activeCritters[0] = game::Critter::None;
}

// The head starts on the side the train flies towards, and the later projectiles line up behind
// it. Here that is column 15, x = 2880; a train going left starts in column -5.
TEST_F(TrainTest, ATrainGoingRightStartsTenColumnsRightOfThePlayer) {
    QTrain& train = Train(30, MoveDirection::Right);
    Step();
    const QProjectileEnemy& first = *train.head();
    EXPECT_NEAR(first.transform().position().x, (5 + 10) * kBlock, 30.0f);
    EXPECT_FLOAT_EQ(first.transform().localScale().x, 1.0f);
    EXPECT_GT(VelocityX(first), 0.0f);
}

TEST_F(TrainTest, AHeadTooFarAheadIsDroppedAndATailTakesItsPlaceOnTheSameFrame) {
    QTrain& train = FullTrain(30, MoveDirection::Right);
    QProjectileEnemy* head = train.head();
    QProjectileEnemy* tail = train.tail();
    const float tailX = tail->transform().position().x;
    const int idleBefore = Manager().ProjectilePool()->Count();
    // Moves the player instead of the train: 2881 units is one more than 15 blocks, so the head is
    // now too far in front, while the projectiles behind it are nearer to the player.
    player->transform().SetPosition({head->transform().position().x - 2881.0f, 20 * kBlock, 0});
    Step();
    EXPECT_EQ(train.Count(), QTrain::MaxProjectiles);
    // The old pointer can still be compared and read here, because a dropped projectile is
    // switched off and kept in the pool.
    EXPECT_NE(train.head(), head);
    EXPECT_FALSE(head->gameObject().activeSelf());
    EXPECT_EQ(Manager().ProjectilePool()->Count(), idleBefore); // one back, one out
    // The replacement goes six columns behind the old tail, which for a train going right means a
    // smaller x.
    EXPECT_NEAR(train.tail()->transform().position().x, tailX - 6 * kBlock, kBlock);
}

TEST_F(TrainTest, ATrainFarBelowThePlayerIsEmptiedAndRemoved) {
    QTrain& train = FullTrain(30, MoveDirection::Right);
    // A reference that turns false once the train is destroyed. The plain C++ reference could not
    // be used to ask that.
    const engine::Ref<QTrain> ref(train);
    // Only the block row changes. The transform stays where it was, so no projectile is dropped
    // for its distance along the row.
    player->CurrentBlock.SetY(45);
    Step();
    EXPECT_TRUE(ref); // 30 + 15 is not below 45
    player->CurrentBlock.SetY(46);
    Step(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Manager().activeTrains.empty());
    // The pool is back at its full size, so removing the train has lost none of its projectiles.
    EXPECT_EQ(Manager().ProjectilePool()->Count(), QEnemyManager::ProjectilePoolSize);
}

// Rounding down would give -1 for x = -100 and -3 for x = -400. With truncation, column 0 reaches
// from just above -192 to just below 192, nearly two blocks wide.
TEST_F(TrainTest, ColumnsAreTruncatedTowardZero) {
    const std::pair<float, int> cases[] = {{-100.0f, 0}, {-191.0f, 0}, {-192.0f, -1}, {191.0f, 0}, {192.0f, 1},
                                           {-400.0f, -2}};
    for (const auto& [x, column] : cases) {
        EXPECT_EQ(QTrain::ColumnOf(x), column) << x;
    }
}

// A projectile at x = -100 is in column 0: the next one goes 6 columns behind it, and a slam three
// columns away reaches it.
TEST_F(TrainTest, AProjectileLeftOfTheOriginCountsAsColumnZero) {
    QTrain& train = Train(30, MoveDirection::Right);
    Step();
    QProjectileEnemy& first = *train.head();
    first.transform().SetPosition({-100.0f, 30 * kBlock, 0});
    Step();
    // Column 0 - 6 = -6 gives x = -1152. Rounding down would put the first projectile in column -1
    // and the next one a block further left, at -1344.
    EXPECT_NEAR(train.tail()->transform().position().x, -6 * kBlock, 10.0f);
    // Column 4 is four away from column 0 and out of reach; column 3 is just within it. Had the
    // projectile counted as column -1, the second call would miss as well.
    train.KillAllProjectilesNear({4, 30});
    EXPECT_TRUE(first.InMotion());
    train.KillAllProjectilesNear({3, 30});
    EXPECT_FALSE(first.InMotion());
}

TEST_F(TrainTest, TheNearKillReachesSevenRowsAndThreeColumns) {
    struct Case {
        int dy;
        int dcol;
        bool knocked;
    };
    // Both limits are inclusive and hold in both directions. The last four cases go one past a
    // limit on one axis while the other axis matches exactly.
    const Case cases[] = {{0, 0, true}, {7, 3, true}, {-7, -3, true}, {8, 0, false}, {-8, 0, false},
                          {0, 4, false}, {0, -4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dy << " rows, " << c.dcol << " columns");
        QTrain& train = Train(30 + static_cast<int>(Manager().activeTrains.size()) * 5, MoveDirection::Right);
        Step();
        QProjectileEnemy& projectile = *train.head();
        // The extra 20 units put the projectile clearly inside column 10, so a rounding error at
        // the block's edge cannot move it to column 9.
        projectile.transform().SetPosition({10 * kBlock + 20.0f, train.BlockSpaceY() * kBlock, 0});
        QEnemyManager::ProjectilesPaused = true; // no more projectiles join
        QEnemyManager::KillProjectilesNear({10 + c.dcol, train.BlockSpaceY() + c.dy});
        EXPECT_EQ(!projectile.InMotion(), c.knocked);
        QEnemyManager::ProjectilesPaused = false;
    }
}

// Shaken in place for 0.4 s, then tipped over, pushed on and dropped far below the player, then released.
TEST_F(TrainTest, AKnockedOutProjectileShakesTipsFallsAndLeavesItsTrain) {
    QTrain& train = Train(30, MoveDirection::Left);
    Step();
    QProjectileEnemy& projectile = *train.head();
    // Keeps new projectiles from joining, so the count below can fall to 0 when this one leaves.
    QEnemyManager::ProjectilesPaused = true;
    const engine::Vector3 start = projectile.transform().position();
    projectile.OnKilled();
    EXPECT_FALSE(projectile.InMotion());
    EXPECT_FALSE(ColliderOn(projectile));
    // 0.4 x 64 = 25.6 is cut to 25 frames, and one more takes the time just past the shake. By
    // then it should be back at its starting x.
    Step(static_cast<int>(0.4f * 64) + 1);
    EXPECT_NEAR(projectile.transform().position().x, start.x, 0.5f);
    Step(static_cast<int>(0.4f * 64));
    EXPECT_NEAR(projectile.transform().localEulerAngles().z, 90.0f, 0.5f); // -90 x sign, sign -1
    // The push is 48 units, a quarter of a block, in the direction of flight.
    EXPECT_NEAR(projectile.transform().position().x, start.x - 48.0f, 0.5f);
    // The fall ends ten blocks below the player: from y = 5760 down to 3840 - 1920 = 1920, so 3840
    // units, or 0.768 s at 5000 units a second. The quarter second taken off allows for the part
    // already fallen while it tipped over.
    const float fall = start.y - (20 * kBlock - 1920.0f);
    StepSeconds(fall / 5000.0f - 0.25f);
    EXPECT_EQ(train.Count(), 1);
    Step(6);
    EXPECT_EQ(train.Count(), 0);
    EXPECT_FALSE(projectile.gameObject().activeSelf());
}

TEST_F(TrainTest, ASecondSlamFindsNothingToKnockOut) {
    QTrain& train = Train(30, MoveDirection::Right);
    Step();
    QProjectileEnemy& projectile = *train.head();
    QEnemyManager::ProjectilesPaused = true;
    const game::Vector2Int at{QTrain::ColumnOf(projectile.transform().position().x), 30};
    QEnemyManager::KillProjectilesNear(at);
    // The second slam comes at 0.7 s, after the shake has ended and while the projectile is still
    // falling.
    StepSeconds(0.7f);
    QEnemyManager::KillProjectilesNear(at);
    StepSeconds(0.15f);
    // Past its push along the row, a second shake would be the only thing to move it sideways.
    const float x = projectile.transform().position().x;
    // 0.15 s and these 16 frames, a quarter of a second, together span the 0.4 s that a second
    // shake would last.
    for (int frame = 0; frame < 16; ++frame) {
        Step();
        EXPECT_FLOAT_EQ(projectile.transform().position().x, x);
    }
    EXPECT_FALSE(ColliderOn(projectile));
}

// A knocked-out projectile released and taken again by a train must fly with the new train: its old fall
// would otherwise drag it off and take it out of that train.
TEST_F(TrainTest, AReleasedProjectileLeavesItsOldFallBehind) {
    // A pool of the test's own, handed straight to the train, so that the projectile released here
    // is the one taken out again.
    game::ObjectPool pool(game::content::ProjectileEnemyTemplate(), &game::ObjectPool::ScaleAndRotationReset);
    QTrain& train = Manager().gameObject().AddComponent<QTrain>();
    train.Initialize(MoveDirection::Right, 30, &pool);
    Step();
    QProjectileEnemy* knocked = train.head();
    knocked->OnKilled();
    // After two frames the shake is still running, so the tipping and the fall are still to come
    // when the projectile is released.
    Step(2);
    train.RemoveAllProjectiles();
    Step(); // the only pooled object joins again
    // The loop below proves something only if the same object is back, so the test stops here if
    // it is not.
    ASSERT_EQ(train.head(), knocked);
    const auto holdsIt = [&] {
        const std::vector<QProjectileEnemy*> live = Projectiles(train);
        return std::find(live.begin(), live.end(), knocked) != live.end();
    };
    // 96 frames are 1.5 s, longer than a knock-out on this row takes from the first shake to the
    // release. Any step left over from the old one would show up in this time.
    for (int frame = 0; frame < 96; ++frame) {
        Step();
        ASSERT_TRUE(holdsIt()) << frame;
        ASSERT_TRUE(knocked->InMotion()) << frame;
        ASSERT_FLOAT_EQ(knocked->transform().position().y, 30 * kBlock) << frame;
    }
}

TEST_F(TrainTest, ASoftPauseHoldsTheProjectilesWithTheirCollidersOn) {
    QTrain& train = FullTrain(30, MoveDirection::Right);
    // The address of this variable identifies who holds the pause, so UnPause has to be given the
    // same one.
    const int holder = 0;
    game::KXTime::Pause(&holder);
    for (QProjectileEnemy* projectile : Projectiles(train)) {
        EXPECT_FLOAT_EQ(VelocityX(*projectile), 0.0f);
        EXPECT_TRUE(ColliderOn(*projectile));
    }
    // The pause switch is a second, separate stop, and unlike the soft pause it turns the
    // colliders off.
    QEnemyManager::PauseProjectiles(true);
    for (QProjectileEnemy* projectile : Projectiles(train)) {
        EXPECT_FALSE(ColliderOn(*projectile));
    }
    game::KXTime::UnPause(&holder);
    for (QProjectileEnemy* projectile : Projectiles(train)) {
        EXPECT_FLOAT_EQ(VelocityX(*projectile), 0.0f); // stopped by the pause switch
    }
    QEnemyManager::UnPauseProjectiles(true);
    for (QProjectileEnemy* projectile : Projectiles(train)) {
        // The velocity is the projectile's own speed again, positive because the train goes right.
        EXPECT_NEAR(VelocityX(*projectile), projectile->speed, 1e-3f);
        EXPECT_TRUE(ColliderOn(*projectile));
    }
}

TEST_F(TrainTest, ClearingEmptiesEveryTrainAndKeepsThem) {
    QTrain& first = FullTrain(30, MoveDirection::Right);
    QTrain& second = FullTrain(40, MoveDirection::Left);
    QEnemyManager::ProjectilesPaused = true;
    QEnemyManager::ClearProjectiles();
    EXPECT_EQ(first.Count(), 0);
    EXPECT_EQ(second.Count(), 0);
    EXPECT_EQ(Manager().activeTrains.size(), 2u);
    // Both trains were full, so ten projectiles have to be back in the pool for it to reach its
    // full size.
    EXPECT_EQ(Manager().ProjectilePool()->Count(), QEnemyManager::ProjectilePoolSize);
}

} // namespace
