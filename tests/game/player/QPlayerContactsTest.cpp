/*
 * Checks what a player's trigger contacts lead to: a death, a killed enemy, a caught critter, a
 * collected coin or key, or nothing. The tests place objects in a small grid scene, call the
 * collect methods or the OnTrigger handlers directly, then step frames and read the player, the
 * cells, the profile and the recorded events. Tables cover the contact rules, while the catch
 * tests follow one show through its pause and lesson at fixed times. The pause belongs to KXTime
 * and not to the player, so several tests end by checking that it has been given back.
 */
#include "PlayerScene.h"

#include "game/runtime/QPhysicalItem.h"
#include "game/runtime/QTurretBlock.h"

#include <gtest/gtest.h>

namespace {

using game::BlockItem;
using game::PlayerManager;
using playertest::PlayerTest;

class PlayerPickupTest : public PlayerTest {};

// The coins lie on both sides of the player at column 1, and CollectCoin is given their cells, so
// no contact or movement is needed. Both cells must be empty afterwards, which rules out one coin
// being counted twice.
TEST_F(PlayerPickupTest, ACoinLeavesTheCellAndCountsOnceWithItsSource) {
    Build({"...", "...", "###"}, 1, 0);
    Cell(0, 1).SetCoin();
    Cell(2, 1).SetCoin();
    // Drops whatever building the scene reported, since the check below compares the whole list
    // and not just the pickup events.
    events.lines.clear();
    player->CollectCoin(2, 1, false);
    player->CollectCoin(0, 1, true);
    EXPECT_EQ(Cell(0, 1).Item(), BlockItem::None);
    EXPECT_EQ(Cell(2, 1).Item(), BlockItem::None);
    EXPECT_EQ(Profile().CoinCount, 2u);
    // The order matters: each coin reports its change of 1 before its pickup. The value in the
    // pickup event is the third argument of CollectCoin, so the first coin gives false and the
    // second true.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"OnCoinChange 1", "OnSingleNutPickup false", "OnCoinChange 1",
                                                      "OnSingleNutPickup true"}));
}

// The collect flag must end up clear here, because a flag left set would hold back the next item,
// as the debounce test further down shows.
TEST_F(PlayerPickupTest, TheKeyIsCarriedCountedAndTakenFromTheCell) {
    Build({"...", "...", "###"}, 1, 0);
    Cell(2, 1).SetSecretRoom();
    events.lines.clear();
    player->CollectKey(2, 1);
    EXPECT_TRUE(PlayerManager::Key);
    EXPECT_EQ(Profile().playerStats.TotalKeys, 1);
    EXPECT_EQ(Cell(2, 1).Item(), BlockItem::None);
    EXPECT_FALSE(player->DebounceCollectFlag());
    EXPECT_EQ(events.lines, std::vector<std::string>{"OnKeyChange 1"});
}

} // namespace

namespace {

using game::DeathFromDirection;
using game::MoveDirection;
using playertest::PlayerSceneTest;

enum class Other { Projectile, GroundEnemy, FourWayTurret, SpinnerTurret, WildCritter, FollowerCritter, Coin };
enum class Outcome { Die, Kill, Pass, Catch, Collect };

// One row of the contact table: what is met and where, the state of both sides at that moment, and
// the result. For outcomes other than Die, cause names the death that must not be reported, and
// knockDx is not read.
struct ContactCase {
    const char* name;
    Other other;
    int dx; // the other's column and row from the player's cell (for a body: the cell of the body itself)
    int dy;
    bool moving;       // the player steps right when touched
    bool jumpingUp;    // the step climbs a block
    MoveDirection enemyFacing;
    bool attacking;
    // Expected:
    Outcome outcome;
    game::DeathType cause;
    float knockDx; // the knock-back's x from the body: 192 away from the side of the hit
};

class PlayerContactTest : public PlayerSceneTest, public testing::WithParamInterface<ContactCase> {
protected:
    // Builds the other side of the contact and returns the object whose collider is handed to the
    // player. For a turret that is not the object with the QTurretBlock but a child of it.
    engine::GameObject& Make(const ContactCase& c, int x, int y) {
        switch (c.other) {
        case Other::Projectile: {
            engine::GameObject& object = Thing("Enemy", x, y);
            object.AddComponent<game::QProjectileEnemy>();
            return object;
        }
        case Other::GroundEnemy: {
            game::QGroundEnemy& enemy = Enemy(x, y, c.enemyFacing);
            enemy.Attacking = c.attacking;
            return enemy.gameObject();
        }
        case Other::FourWayTurret:
        case Other::SpinnerTurret: {
            // The type is set first, so the cell handed to OnAcquired already says which kind of
            // turret it is.
            Cell(x, y).SetType(c.other == Other::FourWayTurret ? game::BlockType::FourWayTurret
                                                               : game::BlockType::SpinnerTurret);
            engine::GameObject& turret = engine::GameObject::Create("Turret");
            turret.AddComponent<game::QTurretBlock>().OnAcquired(x, y, Cell(x, y));
            // The touched object gets no turret component of its own here. The link to the turret,
            // and so to its kind and cell, is the parent set on the next line.
            engine::GameObject& jet = Thing("Enemy", x, y);
            jet.transform().SetParent(&turret.transform(), true);
            return jet;
        }
        case Other::WildCritter:
        case Other::FollowerCritter: {
            engine::GameObject& object = Thing("Critter", x, y);
            auto& critter = object.AddComponent<game::QCritter>();
            critter.CritterType = game::Critter::Mantis;
            // Wild and follower critters differ only in this flag, so the table shows that it
            // alone decides between a catch and no reaction.
            critter.SetFollower(c.other == Other::FollowerCritter);
            return object;
        }
        case Other::Coin: {
            // A coin is set up in two places: as the item of the cell and as a QPhysicalItem told
            // which cell it stands for. The contact arrives with the object, but the coin is taken
            // out of the cell.
            Cell(x, y).SetCoin();
            engine::GameObject& object = Thing("Untagged", x, y);
            auto& item = object.AddComponent<game::QPhysicalItem>();
            item.MoveTo(x, y);
            return object;
        }
        }
        return Thing("Untagged", x, y);
    }
};

// A standing player is touched in its starting cell, a moving one three frames into a step to the
// right. The same checks run for all outcomes, so a row also proves what did not happen: a killed
// enemy must not come with a death, and a pass must change none of the watched values.
TEST_P(PlayerContactTest, WhatTheTriggerMeetsDecidesTheContact) {
    const ContactCase& c = GetParam();
    BuildScene({"........", "........", "........", "........", "####.###", "########"}, 3, 1);
    if (c.jumpingUp) {
        // The player starts on row 1, so a solid layer at (4, 2) turns the step to the right into
        // a climb. The ASSERT below stops the case if the step is not of the kind the row asks
        // for.
        Cell(4, 2).SetSolidLayers(1);
    }
    if (c.moving) {
        player->InputDirection(MoveDirection::Right, false);
        Step(3);
    }
    ASSERT_EQ(player->MovingToHeigherRow(), c.jumpingUp);
    // Placed after the step has begun, because dx and dy count from the cell the player reports
    // now, which need not be the starting cell (3, 1).
    engine::GameObject& other = Make(c, player->X() + c.dx, player->Y() + c.dy);
    const float bodyX = player->transform().position().x;
    const std::uint32_t coins = Profile().CoinCount;
    heard.clear();
    player->OnTriggerEnter2D(ColliderOf(other));

    EXPECT_EQ(player->Alive, c.outcome != Outcome::Die);
    EXPECT_EQ(Count("Death " + std::to_string(static_cast<int>(c.cause))), c.outcome == Outcome::Die ? 1 : 0);
    EXPECT_EQ(Count("EnemyDeath 0"), c.outcome == Outcome::Kill ? 1 : 0);
    EXPECT_EQ(ColliderOf(other).enabled(), c.outcome != Outcome::Catch);
    // Checked for every row, so the follower case also shows that touching a mantis that already
    // follows does not unlock it.
    EXPECT_EQ(game::PlayerManager::IsCritterUnlocked(game::Critter::Mantis), c.outcome == Outcome::Catch);
    EXPECT_EQ(Profile().CoinCount, coins + (c.outcome == Outcome::Collect ? 1u : 0u));
    if (c.outcome == Outcome::Die) {
        // Fifteen frames are a quarter of a second, enough to complete the sideways part of the
        // knock-back. With bodyX at 1000 and a hit from the right, x must then be within 0.5 of
        // 808.
        Step(15);
        EXPECT_NEAR(player->transform().position().x, bodyX + c.knockDx, 0.5f);
    }
}

using game::DeathType;
constexpr auto L = MoveDirection::Left;
constexpr auto R = MoveDirection::Right;

// The enemy rows vary one that the player wins: player moving, enemy facing it, not attacking, on
// the same row. Changing the facing, the attack, the movement or the row each turns the kill into
// the player's death. A projectile two rows up passes a standing player but kills one that is
// climbing, and a turret reaches 2 columns but not 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerContactTest,
    testing::Values(
        ContactCase{"ProjectileAtTheBodyRowFromTheRight", Other::Projectile, 1, 1, false, false, L, false,
                    Outcome::Die, DeathType::ProjectileEnemy, -192.0f},
        ContactCase{"ProjectileAtTheBodyRowFromTheLeft", Other::Projectile, -1, 1, false, false, L, false,
                    Outcome::Die, DeathType::ProjectileEnemy, 192.0f},
        ContactCase{"ProjectileAtTheFeetPasses", Other::Projectile, 1, 0, false, false, L, false, Outcome::Pass,
                    DeathType::ProjectileEnemy, 0.0f},
        ContactCase{"ProjectileAboveTheHeadPasses", Other::Projectile, 1, 2, false, false, L, false, Outcome::Pass,
                    DeathType::ProjectileEnemy, 0.0f},
        ContactCase{"ProjectileAboveTheHeadKillsAPlayerJumpingUp", Other::Projectile, 1, 2, true, true, L, false,
                    Outcome::Die, DeathType::ProjectileEnemy, -192.0f},
        ContactCase{"EnemyMetHeadOnDuringAStepDies", Other::GroundEnemy, 1, 0, true, false, L, false, Outcome::Kill,
                    DeathType::GroundEnemy, 0.0f},
        ContactCase{"EnemyFacingTheSameWayKills", Other::GroundEnemy, 1, 0, true, false, R, false, Outcome::Die,
                    DeathType::GroundEnemy, -192.0f},
        ContactCase{"AnAttackingEnemyKills", Other::GroundEnemy, 1, 0, true, false, L, true, Outcome::Die,
                    DeathType::GroundEnemy, -192.0f},
        ContactCase{"AnEnemyKillsAPlayerStandingStill", Other::GroundEnemy, 1, 0, false, false, L, false,
                    Outcome::Die, DeathType::GroundEnemy, -192.0f},
        ContactCase{"AnEnemyOneRowBelowKillsTheMovingPlayer", Other::GroundEnemy, 1, -1, true, false, L, false,
                    Outcome::Die, DeathType::GroundEnemy, -192.0f},
        ContactCase{"AFourWayTurretNearby", Other::FourWayTurret, 2, 3, false, false, L, false, Outcome::Die,
                    DeathType::FourWayTurret, -192.0f},
        ContactCase{"ASpinnerTurretNearby", Other::SpinnerTurret, -2, -1, false, false, L, false, Outcome::Die,
                    DeathType::SpinningTurret, 192.0f},
        ContactCase{"ATurretThreeColumnsAwayPasses", Other::SpinnerTurret, 3, 1, false, false, L, false,
                    Outcome::Pass, DeathType::SpinningTurret, 0.0f},
        ContactCase{"AWildCritterIsCaught", Other::WildCritter, 1, 1, false, false, L, false, Outcome::Catch,
                    DeathType::Player, 0.0f},
        ContactCase{"AFollowerIsLeftAlone", Other::FollowerCritter, 1, 1, false, false, L, false, Outcome::Pass,
                    DeathType::Player, 0.0f},
        ContactCase{"ACoinIsCollected", Other::Coin, 1, 1, false, false, L, false, Outcome::Collect,
                    DeathType::Player, 0.0f}),
    [](const testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

using playertest::PlayerSceneTest;

class CritterCatchTest : public PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        BuildScene({"......", "......", "......", "######"}, 2, 0);
        engine::GameObject& object = Thing("Critter", 3, 1);
        critter = &object.AddComponent<game::QCritter>();
        critter->CritterType = game::Critter::Minotaur;
        // A negative x scale mirrors the critter. The show changes the scale, so this start value
        // exposes a pulse that overwrites the sign.
        object.transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    }
    void Touch() { player->OnTriggerEnter2D(ColliderOf(critter->gameObject())); }
    // Seconds of frames; a game pause does not stop the engine's clock.
    void For(float seconds) { Step(static_cast<int>(seconds / playertest::kFrame + 0.5f)); }

    // Set in SetUp and owned by its game object. The tests still read it after the show, so the
    // show has to switch the object off and not destroy it.
    game::QCritter* critter = nullptr;
};

// The waits add up, so the checks fall at 0.05, 0.15, 0.45, 0.75, 2.7, 2.95 and 15.95 s after the
// touch. Changing one wait moves all the checks behind it.
TEST_F(CritterCatchTest, TheShowPausesTheGameLiftsTheCritterAboveThePlayerAndEndsWithTheLesson) {
    Touch();
    EXPECT_TRUE(game::PlayerManager::IsCritterUnlocked(game::Critter::Minotaur));
    // No frame has run yet, so the unlock and the switched-off component belong to the contact
    // itself and not to the show that follows.
    EXPECT_FALSE(critter->enabled());
    For(0.05f);
    EXPECT_FALSE(game::KXTime::IsPaused()) << "0.1 s of game time first";
    For(0.1f);
    EXPECT_TRUE(game::KXTime::IsPaused());
    For(0.3f);
    const engine::Vector3 above = player->transform().position() + engine::Vector3{0.0f, 192.0f, 0.0f};
    EXPECT_NEAR(critter->transform().position().y, above.y, 1.0f);
    For(0.3f);
    EXPECT_LT(critter->transform().localScale().x, 0.0f) << "the pulse keeps the facing";
    For(1.2f + 0.75f);
    EXPECT_FALSE(critter->gameObject().activeSelf());
    EXPECT_TRUE(game::KXTime::IsPaused());
    For(0.25f);
    EXPECT_TRUE(tutorial->IsPlayingLesson()) << "the show ends with the critter lesson";
    For(13.0f);
    EXPECT_FALSE(tutorial->IsPlayingLesson());
    EXPECT_FALSE(game::KXTime::IsPaused()) << "neither the show nor the lesson keeps the game paused";
    EXPECT_TRUE(Profile().HasSeenCritterTutorial);
}

// One moment of death within the show. The first pause check comes one frame after the death and
// the second three seconds later, so a pause may be allowed at first and still have to be gone by
// then.
struct MidShowCase {
    const char* name;
    float deathAt; // seconds after the touch
    bool pausedAfterDeath;
    bool lessonShown;
};

class CritterCatchDeathTest : public CritterCatchTest, public testing::WithParamInterface<MidShowCase> {};

// The show runs on the scene's runner: a death stops only what it must, and the pause never outlives it.
TEST_P(CritterCatchDeathTest, ADeathMidShowNeverLeavesTheGamePaused) {
    const MidShowCase& c = GetParam();
    Touch();
    For(c.deathAt);
    player->Die(game::DeathType::Mine, nullptr, game::DeathFromDirection::Left);
    Step();
    EXPECT_EQ(game::KXTime::IsPaused(), c.pausedAfterDeath);
    For(3.0f);
    EXPECT_EQ(game::KXTime::IsPaused(), c.lessonShown) << "only the lesson's own pause may be left";
    EXPECT_FALSE(critter->gameObject().activeSelf());
    EXPECT_EQ(tutorial->IsPlayingLesson(), c.lessonShown);
    // Thirteen seconds let a lesson that was started finish and give its pause back.
    For(13.0f);
    EXPECT_FALSE(game::KXTime::IsPaused());
}

INSTANTIATE_TEST_SUITE_P(Cases, CritterCatchDeathTest,
                         testing::Values(MidShowCase{"BeforeThePause", 0.05f, false, false},
                                         MidShowCase{"DuringTheFirstEngineWait", 0.2f, true, false},
                                         MidShowCase{"DuringThePulse", 1.0f, true, true}),
                         [](const testing::TestParamInfo<MidShowCase>& info) { return std::string(info.param.name); });

// The show needs the QRoutine object to reach its end. Once that object is destroyed, the pause
// has to be released without the show's remaining steps.
TEST_F(CritterCatchTest, TheShowsPauseEndsWithItsRunner) {
    Touch();
    For(1.0f);
    ASSERT_TRUE(game::KXTime::IsPaused());
    engine::Destroy(game::QRoutine::Instance->gameObject());
    Step();
    EXPECT_FALSE(game::KXTime::IsPaused());
}

} // namespace

namespace {

using game::BlockItem;
using game::MoveDirection;
using game::PlayerManager;
using playertest::PlayerSceneTest;

// Keys and coins as contacts report them: on enter, then on every stay, until exit.
class PlayerKeyContactTest : public PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        BuildScene({"......", "......", "......", "######"}, 2, 0);
        // Enough for one key at 50: a paid key leaves 30, so any other sum reveals a missing,
        // wrong or repeated charge.
        Profile().CoinCount = 80;
    }
    // Makes only the physical half of an item. Key and Coin fill the cell at the same coordinates
    // before they call this.
    engine::GameObject& Item(int x, int y) {
        engine::GameObject& object = Thing("Untagged", x, y);
        object.AddComponent<game::QPhysicalItem>().MoveTo(x, y);
        return object;
    }
    engine::GameObject& Key(int x, int y, bool sold) {
        Cell(x, y).SetSecretRoom();
        // Whether a key is sold lies in the cell's meta data and not in the object: true leads to
        // the popup, false to a key taken on touch.
        Cell(x, y).EditMeta().TreasureItem = sold;
        return Item(x, y);
    }
    engine::GameObject& Coin(int x, int y) {
        Cell(x, y).SetCoin();
        return Item(x, y);
    }
    // A contact that lasts: the stay is reported every frame.
    void Stay(engine::GameObject& object, int frames) {
        // Thirty rounds give 30 calls of the stay handler and half a second of frames. The enter
        // call is not made here, so the caller sends it once beforehand.
        for (int i = 0; i < frames; ++i) {
            player->OnTriggerStay2D(ColliderOf(object));
            Step();
        }
    }
};

struct KeyCase {
    const char* name;
    bool sold; // a treasure key, bought for 50 nuts through the popup
    bool pay;
    // Expected:
    bool taken;
};

class PlayerKeyDebounceTest : public PlayerKeyContactTest, public testing::WithParamInterface<KeyCase> {};

// A touched key that is not taken keeps the collect flag set until that same key is left. The coin
// in the other column is the probe: whether it can be collected shows if the flag is holding items
// back.
TEST_P(PlayerKeyDebounceTest, AKeyTouchedForManyFramesIsHandledOnceUntilItIsTakenOrLeft) {
    const KeyCase& c = GetParam();
    engine::GameObject& key = Key(3, 1, c.sold);
    engine::GameObject& coin = Coin(1, 1);
    player->OnTriggerEnter2D(ColliderOf(key));
    Stay(key, 30);
    if (c.sold) {
        ASSERT_TRUE(PopupShowing());
        EXPECT_EQ(PopupHeader(), game::QPhysicalItem::BuyKeyTerm);
        EXPECT_TRUE(game::KXTime::IsDeepPaused()) << "a second prompt from a stay would have been refused and "
                                                     "released the first one's hold";
        EXPECT_TRUE(game::QPlayer::InKeyRingOrElevatorPassPrompt);
        Answer(c.pay);
        EXPECT_FALSE(game::KXTime::IsDeepPaused());
        // The contact has not been broken, so the handler gets 30 more stays after the answer. A
        // declined key must not ask again, and a bought one must not be charged or counted again.
        Stay(key, 30);
        EXPECT_FALSE(PopupShowing()) << "the touch goes on, the prompt does not come back";
    }
    EXPECT_EQ(PlayerManager::Key, c.taken);
    EXPECT_EQ(Profile().playerStats.TotalKeys, c.taken ? 1 : 0);
    EXPECT_EQ(Profile().CoinCount, c.sold && c.pay ? 30u : 80u);
    EXPECT_EQ(player->DebounceCollectFlag(), !c.taken);

    // A taken key lets the next item through at once; a key still there holds every item back until it is left.
    player->OnTriggerEnter2D(ColliderOf(coin));
    EXPECT_EQ(Cell(1, 1).Item(), c.taken ? BlockItem::None : BlockItem::Coin);
    player->OnTriggerExit2D(ColliderOf(coin));
    EXPECT_EQ(player->DebounceCollectFlag(), !c.taken) << "only the key's exit clears the flag";
    player->OnTriggerExit2D(ColliderOf(key));
    EXPECT_FALSE(player->DebounceCollectFlag());
    // After a taken key the coin is already gone and this contact finds an empty cell. After a
    // declined one this is the touch that gets through.
    player->OnTriggerEnter2D(ColliderOf(coin));
    EXPECT_EQ(Cell(1, 1).Item(), BlockItem::None);
    player->OnTriggerExit2D(ColliderOf(coin));

    if (!c.taken) {
        player->OnTriggerEnter2D(ColliderOf(key));
        Stay(key, 30);
        EXPECT_TRUE(PopupShowing()) << "touched again after leaving it, the key asks again";
        EXPECT_TRUE(game::KXTime::IsDeepPaused());
        // Closes the popup, so that its deep pause is released as after the first answer.
        Answer(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerKeyDebounceTest,
                         testing::Values(KeyCase{"APlainKeyIsTakenOnTheFirstTouch", false, false, true},
                                         KeyCase{"ABoughtKeyIsTakenOnce", true, true, true},
                                         KeyCase{"ADeclinedKeyStaysAndAsksOnlyAfterItIsLeft", true, false, false}),
                         [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct ContactKillCase {
    const char* name;
    MoveDirection step;
    int dx; // the enemy's column from the player's, once the step has started
    // Expected:
    float knockDx;
    float angle;
};

class PlayerContactKillSideTest : public PlayerSceneTest, public testing::WithParamInterface<ContactKillCase> {};

TEST_P(PlayerContactKillSideTest, AnEnemyKilledByTheContactIsKnockedAwayFromThePlayer) {
    const ContactKillCase& c = GetParam();
    BuildScene({"........", "........", "........", "########"}, 4, 0);
    player->InputDirection(c.step, false);
    Step(3);
    // The enemy has to look against the step, or the contact would kill the player instead: for a
    // step to the right it faces left.
    const MoveDirection facing = c.step == MoveDirection::Left ? MoveDirection::Right : MoveDirection::Left;
    game::QGroundEnemy& enemy = Enemy(player->X() + c.dx, player->Y(), facing);
    // Read before the contact, because the knock is measured from where the enemy stood when it
    // was hit.
    const float x0 = enemy.transform().position().x;
    player->OnTriggerEnter2D(ColliderOf(enemy.gameObject()));
    ASSERT_EQ(Count("EnemyDeath 0"), 1);
    Step(20);
    const playertest::KnockedEnemy knock = playertest::KnockOf(enemy, x0);
    EXPECT_NEAR(knock.dx, c.knockDx, 0.5f);
    EXPECT_NEAR(knock.angle, c.angle, 0.5f);
}

// The rows mirror each other: an enemy on the right is thrown 192 further right and turned to -50,
// one on the left goes to -192 and 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerContactKillSideTest,
    testing::Values(ContactKillCase{"EnemyOnTheRight", MoveDirection::Right, 1, 192.0f, -50.0f},
                    ContactKillCase{"EnemyOnTheLeft", MoveDirection::Left, -1, -192.0f, 50.0f}),
    [](const testing::TestParamInfo<ContactKillCase>& info) { return std::string(info.param.name); });

} // namespace
