/*
 * Follows a death from the call of Die until the run goes on or ends: the protections, the
 * knock-back, the blink, the free revive, the revive offer and the results. The tests build a
 * scene, prepare static state such as that of PlayerManager and AdManager, call Die and step
 * frames past the timed parts. An offer needs an answered network ping and then a wait. A run that
 * ends asks for the prize wheel or the results, which shows here as a log message.
 */
#include "PlayerScene.h"

#include "engine/core/Time.h"
#include "game/framework/QDataLoader.h"
#include "game/services/AdManager.h"

#include <gtest/gtest.h>

namespace {

using game::Critter;
using game::DeathFromDirection;
using game::DeathType;
using game::MoveDirection;
using game::PlayerManager;
using playertest::PlayerSceneTest;

// The two equipped states differ in when Equip is called: before the scene is built it gives a
// follower, afterwards it does not.
enum class Flame { None, EquippedAlone, WithFollower };

struct DieCase {
    const char* name;
    Flame shatterflame;
    bool deflector;
    DeathType cause;
    bool alreadyDead;
    // Expected:
    bool alive;
    bool usedShatterflame;
    bool usedDeflector;
    int deaths;
    bool blinking;
};

class PlayerDieTest : public PlayerSceneTest, public testing::WithParamInterface<DieCase> {};

// With both protections at hand, Shatterflame takes the hit and the deflector stays unspent. Lava
// passes both, so neither flag may be set.
TEST_P(PlayerDieTest, TheProtectionsComeInOrderAndTheLavaPassesBoth) {
    const DieCase& c = GetParam();
    if (c.shatterflame == Flame::WithFollower) {
        Equip(Critter::Shatterflame);
    }
    if (c.deflector) {
        PlayerManager::ForceUnlockTreasure(game::Treasure::EnergyDeflector);
    }
    BuildScene({"......", "......", "######"}, 2, 0);
    if (c.shatterflame == Flame::EquippedAlone) {
        Equip(Critter::Shatterflame);
    }
    if (c.alreadyDead) {
        player->Alive = false;
    }
    heard.clear();
    player->Die(c.cause, nullptr, DeathFromDirection::NotApplicable);
    EXPECT_EQ(player->Alive, c.alive);
    EXPECT_EQ(PlayerManager::UsedShatterflameThisRun, c.usedShatterflame);
    EXPECT_EQ(PlayerManager::UsedEnergyDeflectorThisRun, c.usedDeflector);
    EXPECT_EQ(CountPrefix("Death "), c.deaths);
    EXPECT_EQ(player->Blinking(), c.blinking);
    if (c.usedShatterflame) {
        Step(40); // the explosion clip is 0.5 s
        EXPECT_EQ(critters->GetCritter(Critter::Shatterflame), nullptr) << "the follower explodes and goes";
    }
    if (c.usedDeflector) {
        Step(30);
        EXPECT_EQ(player->EnergyDeflector(), nullptr) << "the shield goes back to its pool";
    }
}

// Two rows are easy to misread. Shatterflame without its follower absorbs the mine, yet neither
// flag is set and the owned deflector is kept. A dead player who owns the deflector stays dead and
// reports no death, but the deflector is spent and the blink starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDieTest,
    testing::Values(
        DieCase{"NothingToAbsorb", Flame::None, false, DeathType::Mine, false, false, false, false, 1, false},
        DieCase{"ShatterflameWithItsFollower", Flame::WithFollower, true, DeathType::GroundEnemy, false, true, true,
                false, 0, true},
        DieCase{"ShatterflameWithoutFollowerAbsorbsAndStaysUnspent", Flame::EquippedAlone, true, DeathType::Mine, false,
                true, false, false, 0, true},
        DieCase{"TheDeflector", Flame::None, true, DeathType::IncomingBlock, false, true, false, true, 0, true},
        DieCase{"LavaThroughBoth", Flame::WithFollower, true, DeathType::Lava, false, false, false, false, 1, false},
        DieCase{"DeadStaysDead", Flame::None, false, DeathType::Mine, true, false, false, false, 0, false},
        DieCase{"ADeadPlayerCanStillSpendTheDeflector", Flame::None, true, DeathType::Mine, true, false, false, true,
                0, true}),
    [](const testing::TestParamInfo<DieCase>& info) { return std::string(info.param.name); });

class PlayerDeathSceneTest : public PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        BuildScene({"......", "......", "......", "######"}, 2, 0);
        heard.clear();
    }
};

// The second projectile comes three frames later, still within the same slide, so it must be
// survived too but not counted again.
TEST_F(PlayerDeathSceneTest, OneSlideCountsOneDuckHoweverManyProjectilesPassOver) {
    player->InputSlide(MoveDirection::Right, false);
    player->Die(DeathType::ProjectileEnemy, nullptr, DeathFromDirection::Left);
    Step(3);
    player->Die(DeathType::ProjectileEnemy, nullptr, DeathFromDirection::Left);
    EXPECT_TRUE(player->Alive);
    EXPECT_EQ(Count("SlimeDodge"), 1);
    EXPECT_EQ(Profile().playerStats.TotalSlimeBallsSlidUnder, 1);
    EXPECT_EQ(Profile().DeathBySlimeProjectile, 0) << "the lesson's countdown is over for good";
}

// Up to the body's row and 192 back from the hit, then down to 500 below the view's bottom.
TEST_F(PlayerDeathSceneTest, TheKnockBackGoesUpAwayFromTheHitThenOffTheScreen) {
    struct KnockCase {
        DeathFromDirection side;
        MoveDirection facing;
        float dx;
    };
    // The side says where the hit came from, so Left pushes to +192. Without a side the push goes
    // against the facing: a player facing left also gets +192.
    const KnockCase cases[] = {{DeathFromDirection::Left, MoveDirection::Right, 192.0f},
                               {DeathFromDirection::Right, MoveDirection::Left, -192.0f},
                               {DeathFromDirection::NotApplicable, MoveDirection::Left, 192.0f}};
    for (const KnockCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        // Undoes the death of the previous round. A revived player blinks, so the 220 frames below
        // must pass before the next hit can kill.
        player->OnRevive();
        player->Facing = c.facing;
        Step(220);
        const engine::Vector3 from = player->transform().position();
        const float bottom = screen->ViewportToWorldPoint({0.5f, 0.0f, 0.0f}).y;
        player->Die(DeathType::IncomingBlock, nullptr, c.side);
        ASSERT_FALSE(player->Alive);
        EXPECT_EQ(Skeleton().state().GetCurrent(0).animationName(), "Death");
        Step(15);
        EXPECT_NEAR(player->transform().position().x, from.x + c.dx, 0.5f);
        EXPECT_NEAR(player->transform().position().y, static_cast<float>(player->Y() + 1) * game::Block::Size, 0.5f);
        // Makes 46 frames in all. The expected x is the same as at the first check, so the second
        // part of the movement is a straight fall.
        Step(31);
        EXPECT_NEAR(player->transform().position().x, from.x + c.dx, 0.5f);
        EXPECT_NEAR(player->transform().position().y, bottom - 500.0f, 0.5f);
    }
}

// Each half of a period lasts at least 0.075 s of game time: 5 frames at 60 per second.
TEST_F(PlayerDeathSceneTest, TheBlinkRunsWholePeriodsAndHoldsItsOwnHolderOnly) {
    player->MakePlayerInvulnerableTimed(3.0f);
    int clearPhases = 0;
    bool wasClear = false;
    int frames = 0;
    // The limit of 400 frames keeps a blink that does not end from hanging the test.
    while (player->Blinking() && frames < 400) {
        const bool clear = Skeleton().GetColor().a == 0.0f;
        // Counts only the change from visible to clear, so a clear phase lasting five frames adds
        // 1 and not 5.
        clearPhases += clear && !wasClear ? 1 : 0;
        wasClear = clear;
        EXPECT_TRUE(player->Invincible());
        Step();
        ++frames;
    }
    // 210 frames over 21 clear phases make 10 frames a period, 5 for each half.
    EXPECT_EQ(clearPhases, 21);
    EXPECT_EQ(frames, 210);
    EXPECT_EQ(Skeleton().GetColor().a, 1.0f);
    EXPECT_FALSE(player->Invincible());

    player->AddInvincible(this);
    player->MakePlayerInvulnerableTimed(0.1f);
    Step(30);
    EXPECT_TRUE(player->Invincible()) << "the blink leaves other holders alone";
    player->RemoveInvincible(this);
    EXPECT_FALSE(player->Invincible());
}

TEST_F(PlayerDeathSceneTest, TheThirdSlimeDeathTeachesTheSlideAndRevivesFreeOnTheSafeSpot) {
    // Leaves one slime death on the countdown, so the next one brings it to 0 and takes the free
    // way.
    Profile().DeathBySlimeProjectile = 1;
    player->InputDirection(MoveDirection::Right, false);
    StepUntilIdle();
    // Read once the step is finished and before the death, as this is the cell the revive has to
    // return to.
    const game::Vector2Int safe = player->LastKnownSafeSpot();
    game::QDataLoader::framesTillSave = 0;
    player->Die(DeathType::ProjectileEnemy, nullptr, DeathFromDirection::Right);
    EXPECT_FALSE(player->Alive);
    EXPECT_EQ(Profile().DeathBySlimeProjectile, 0);
    EXPECT_TRUE(tutorial->IsPlayingLesson()) << "the slide lesson starts";
    EXPECT_TRUE(game::KXTime::IsPaused()) << "and stops the game while it talks";
    EXPECT_FALSE(SaveRequested()) << "no run end";
    EXPECT_TRUE(network->PingedAddresses().empty());
    // The revive falls between frames 55 and 65, about a second after the death, and the lesson's
    // pause does not hold it up.
    Step(55);
    EXPECT_FALSE(player->Alive);
    Step(10);
    EXPECT_TRUE(player->Alive);
    EXPECT_EQ(player->X(), safe.x);
    EXPECT_EQ(player->Y(), safe.y);
    EXPECT_TRUE(player->Blinking());
    EXPECT_EQ(Skeleton().state().GetCurrent(0).animationName(), "Idle");
}

TEST_F(PlayerDeathSceneTest, ASlimeDeathThatLeavesTheCountdownAboveZeroEndsTheRun) {
    Profile().DeathBySlimeProjectile = 3;
    player->Die(DeathType::ProjectileEnemy, nullptr, DeathFromDirection::Right);
    EXPECT_EQ(Profile().DeathBySlimeProjectile, 2);
    EXPECT_FALSE(tutorial->IsPlayingLesson());
    EXPECT_TRUE(SaveRequested());
    // The single ping belongs to the ordinary end of a run; the free revive above sends none.
    EXPECT_EQ(network->PingedAddresses().size(), 1u);
}

// A death mid-slam or mid-jump must leave nothing of the action behind once revived.
TEST_F(PlayerDeathSceneTest, ARevivedPlayerKeepsNothingOfTheActionItDiedIn) {
    player->ButtSlam();
    Step(3);
    player->Die(DeathType::Mine, nullptr, DeathFromDirection::Left);
    Step(60);
    player->OnRevive();
    EXPECT_FALSE(player->PerformingSlam());
    // No move time is left over from the slam, and the tap below must be able to start a new step.
    EXPECT_EQ(player->MoveTime(), -1.0f);
    Step();
    player->InputDirection(MoveDirection::Right, false);
    EXPECT_TRUE(player->CurrentlyMoving()) << "taps work again";
    StepUntilIdle();

    Cell(player->X() + 1, 1).SetSolidLayers(1);
    player->InputDirection(MoveDirection::Right, false);
    ASSERT_TRUE(player->MovingToHeigherRow());
    Step(220); // the blink ends
    player->Die(DeathType::Mine, nullptr, DeathFromDirection::Left);
    Step(60);
    player->OnRevive();
    EXPECT_FALSE(player->MovingToHeigherRow());
    EXPECT_FALSE(player->CanCountDuckUnderSlime());
}

struct OfferCase {
    const char* name;
    std::uint32_t height;
    std::uint32_t best;
    std::int32_t countdown;
    bool online;
    bool seen;
    // Expected:
    bool offered;
    std::int32_t countdownAfter;
};

bool WheelAsked(const engine::ScopedLogCapture& log);

class ReviveOfferTest : public PlayerSceneTest, public testing::WithParamInterface<OfferCase> {
protected:
    // The member hides the free function of the same name, so the :: is needed; without it the
    // call would find only this member, which takes no argument.
    bool WheelAsked() const { return ::WheelAsked(log); }
};

TEST_P(ReviveOfferTest, TheOfferNeedsAReasonTheNetworkAndNoEarlierOffer) {
    const OfferCase& c = GetParam();
    BuildScene({"......", "......", "######"}, 2, 0);
    PlayerManager::currentMapHeight = c.height;
    Profile().BestScore = c.best;
    game::AdManager::SetRoundsSinceLastReviveOpportunity(c.countdown);
    game::AdManager::HasSeenReviveThisRound = c.seen;
    player->Die(DeathType::Mine, nullptr, DeathFromDirection::Left);
    AnswerPing(c.online);
    Step();
    EXPECT_EQ(game::AdManager::RoundsSinceLastReviveOpportunity(), c.countdownAfter);
    EXPECT_EQ(game::AdManager::HasSeenReviveThisRound, c.seen || c.offered);
    Step(95); // 1.5 s of real time after the answer
    EXPECT_EQ(PopupShowing(), c.offered);
    if (c.offered) {
        EXPECT_EQ(PopupHeader(), "Popup/AdRevive");
        // While the offer is open the run has not ended. The wheel is asked for after the refusal.
        EXPECT_FALSE(WheelAsked());
        Answer(false);
    }
    EXPECT_TRUE(WheelAsked()) << "the run ends with the wheel";
}

// The run's end without a wheel in the scene: the wheel is asked for, and says so.
bool WheelAsked(const engine::ScopedLogCapture& log) {
    return log.Contains("no prize wheel");
}

// At countdown 2, a height of 80 against a best of 100 earns an offer and 79 does not. A round
// without an offer takes the countdown from 2 to 1, while an offer, or one seen earlier, leaves it
// at 2. At 0 even 120 gets an offer when online, and offline the countdown stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviveOfferTest,
    testing::Values(OfferCase{"SeventyNinePercent", 79, 100, 2, true, false, false, 1},
                    OfferCase{"EightyPercent", 80, 100, 2, true, false, true, 2},
                    OfferCase{"EightyPercentOffline", 80, 100, 2, false, false, false, 1},
                    OfferCase{"EightyPercentSeen", 80, 100, 2, true, true, false, 2},
                    OfferCase{"BeatingTheBest", 120, 100, 2, true, false, false, 1},
                    OfferCase{"BeatingTheBestAtCountdownZero", 120, 100, 0, true, false, true, 0},
                    OfferCase{"CountdownZeroOffline", 10, 100, 0, false, false, false, 0}),
    [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

class RunEndTest : public PlayerDeathSceneTest {};

TEST_F(RunEndTest, AWheelSeenInThisLoadGoesStraightToTheResultsAfterASecondOfGameTime) {
    game::QSpinnerOverlay::SeenSpinnerOnDeathThisRound = true;
    game::QPlayer::attemptShowResults();
    // 55 frames are just under a second and 65 just over, so the results must be asked for in
    // between.
    Step(55);
    EXPECT_FALSE(log.Contains("no results screen"));
    Step(10);
    EXPECT_TRUE(log.Contains("no results screen"));
    EXPECT_FALSE(WheelAsked(log));
}

// A revive offer that cannot open must not leave the run without an end.
TEST_F(RunEndTest, ARefusedReviveOfferEndsTheRun) {
    // Countdown 0 makes the offer due whatever the height.
    game::AdManager::SetRoundsSinceLastReviveOpportunity(0);
    player->Die(DeathType::Mine, nullptr, DeathFromDirection::Left);
    AnswerPing(true);
    Step(60);
    // After 60 frames the 1.5 s wait before the offer is not over yet. The notice takes the popup
    // first, and the next 40 frames pass the moment at which the offer would open.
    ASSERT_TRUE(game::QGenericConfirmOverlay::SpawnNoticeOverlay("Busy", "", {}, true));
    Step(40);
    EXPECT_TRUE(game::AdManager::HasSeenReviveThisRound);
    EXPECT_EQ(PopupHeader(), "Busy");
    EXPECT_TRUE(WheelAsked(log));
}

} // namespace
