#include "engine/audio/AudioSource.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/content/feedback/GameSounds.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/QRoutine.h"
#include "game/runtime/QBrittleBlock.h"
#include "game/runtime/QMineBlock.h"
#include "game/runtime/QPhaseBlock.h"
#include "game/runtime/QPhaseBlockManager.h"
#include "game/runtime/QTurretBlock.h"
#include "game/ui/QPauseOverlay.h"
#include "tests/game/runtime/HazardFixture.h"

#include <string>

namespace {

using game::BlockType;
using hazard_test::HazardTest;

std::string Clip(const engine::skeleton::SkeletonAnimation& anim) {
    return std::string(anim.state().GetCurrent(0).animationName());
}

void EquipBlocky() {
    auto& profile = game::PlayerManager::Instance();
    profile.UnlockedCritters.Set(static_cast<int>(game::Critter::Blocky), true);
    profile.CritterSlots = 1;
    game::PlayerManager::EquipCritter(game::Critter::Blocky, 0);
}

class BrittleTest : public HazardTest {
protected:
    game::QBrittleBlock& Brittle() {
        Solid(5, 9, 1, BlockType::BrittleBlock);
        Start(5, 9);
        return *BlockAt(5, 9)->GetComponent<game::QBrittleBlock>();
    }
    std::string Shown() { return Clip(*BlockAt(5, 9)->GetComponent<game::QBrittleBlock>()->anim); }
};

// From a landing: shake at 0.5 s, break at 1.0 s, not solid from 1.3 s, whole again at 3.3 s.
TEST_F(BrittleTest, ALandingShakesBreaksAndReforms) {
    game::QBrittleBlock& brittle = Brittle();
    brittle.OnPlayerLand(Cell(5, 9));
    struct Sample {
        float at;
        const char* clip;
        bool solid;
    };
    float now = 0.0f;
    for (const Sample s :
         {Sample{0.45f, "Idle", true}, Sample{0.55f, "Shake", true}, Sample{0.95f, "Shake", true},
          Sample{1.05f, "Break", true}, Sample{1.25f, "Break", true}, Sample{1.35f, "Empty", false},
          Sample{3.25f, "Empty", false}, Sample{3.35f, "Regen", true}, Sample{4.0f, "Idle", true}}) {
        StepSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(Shown(), s.clip) << "at " << s.at;
        EXPECT_EQ(Cell(5, 9).Solid(), s.solid) << "at " << s.at;
    }
}

TEST_F(BrittleTest, LeavingInTheGraceTimeCancelsTheBreakButNotLater) {
    game::QBrittleBlock& brittle = Brittle();
    brittle.OnPlayerLand(Cell(5, 9));
    StepSeconds(0.3f);
    brittle.OnPlayerLeave();
    EXPECT_EQ(Shown(), "Idle");
    StepSeconds(1.5f);
    EXPECT_TRUE(Cell(5, 9).Solid());
    EXPECT_EQ(Shown(), "Idle");

    brittle.OnPlayerLand(Cell(5, 9));
    StepSeconds(0.6f);
    brittle.OnPlayerLeave();
    StepSeconds(0.8f);
    EXPECT_FALSE(Cell(5, 9).Solid());
}

// A landing while the block is about to give way starts no second break.
TEST_F(BrittleTest, LandingDuringTheLastTenthsStartsNoSecondBreak) {
    game::QBrittleBlock& brittle = Brittle();
    brittle.OnPlayerLand(Cell(5, 9));
    StepSeconds(1.1f);
    brittle.OnPlayerLand(Cell(5, 9));
    StepSeconds(2.3f);
    EXPECT_TRUE(Cell(5, 9).Solid());
    StepSeconds(1.5f);
    EXPECT_TRUE(Cell(5, 9).Solid());
    EXPECT_EQ(Shown(), "Idle");
}

TEST_F(BrittleTest, ARippleBreaksAShakingBlockAtOnceAndLeavesABrokenOneAlone) {
    game::QBrittleBlock& brittle = Brittle();
    brittle.OnPlayerLand(Cell(5, 9));
    StepSeconds(0.7f);
    brittle.OnRipple();
    EXPECT_EQ(Shown(), "Break");
    StepSeconds(0.35f);
    EXPECT_FALSE(Cell(5, 9).Solid());
    brittle.OnRipple();
    StepSeconds(2.0f);
    EXPECT_TRUE(Cell(5, 9).Solid());
}

TEST_F(BrittleTest, WithBlockyItOnlyShakesItsCrystals) {
    EquipBlocky();
    game::QBrittleBlock& brittle = Brittle();
    brittle.OnPlayerLand(Cell(5, 9));
    EXPECT_EQ(Shown(), "ShakeCrystals");
    brittle.OnRipple();
    StepSeconds(1.05f);
    EXPECT_EQ(Shown(), "IdleCrystals");
    StepSeconds(3.0f);
    EXPECT_TRUE(Cell(5, 9).Solid());
}

class MineTest : public HazardTest {
protected:
    game::QMineBlock& Mine() { return *BlockAt(5, 9)->GetComponentInChildren<game::QMineBlock>(); }
    void Arm() {
        Solid(4, 9);
        Solid(5, 9, 1, BlockType::Mine);
        Solid(6, 9);
        Start(5, 9);
        Mine().OnPlayerLand(Cell(5, 9));
    }
};

TEST_F(MineTest, ALandingSendsTheBlocksAroundTheBodyOnce) {
    Arm();
    EXPECT_EQ(Clip(*Mine().anim), "ArmedBeep");
    // Column by column from the left, bottom to top; the mine's own cell is refused.
    ASSERT_EQ(Markers().size(), 6u);
    EXPECT_FALSE(mines->TriggerMine(5, 9, Mine()));
    EXPECT_EQ(Markers().size(), 6u);
    StepSeconds(2.1f);
    EXPECT_EQ(Clip(*Mine().anim), "DetonatedExplosion");
    EXPECT_FALSE(mines->TriggerMine(5, 9, Mine()));
}

TEST_F(MineTest, OnlyTheTopRowCarriesToppersWhereTheCellAboveIsFree) {
    Solid(6, 12);
    Arm();
    for (const game::QIncomingBlock* block : Markers()) {
        const bool expected = block->Y() == 11 && block->X() != 6;
        EXPECT_EQ(block->IncomingBlockData()->Top(), expected) << block->X() << "," << block->Y();
        EXPECT_TRUE(block->IncomingBlockData()->Meta().MineIncoming);
    }
}

TEST_F(MineTest, AMineOffScreenCountsDownAndShowsItsStateWhenBack) {
    Arm();
    view->ReleaseBlock(5, 9);
    StepSeconds(1.0f);
    view->AcquireBlock(5, 9);
    EXPECT_EQ(Clip(*Mine().anim), "ArmedBeep");
    view->ReleaseBlock(5, 9);
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(mines->GetTimeRemaining(5, 9), 0.0f);
    view->AcquireBlock(5, 9);
    EXPECT_EQ(Clip(*Mine().anim), "DetonatedIdle");
}

// Switched off 1 s into its countdown, the mine goes off 3 s late and its markers hold as long; a second
// touch neither extends the switch-off nor loses the saved speed.
TEST_F(MineTest, AZapkinTouchHoldsTheCountdownAndTheMarkers) {
    Arm();
    StepSeconds(1.0f);
    Mine().DisableForZapkin();
    StepSeconds(0.5f);
    Mine().DisableForZapkin();
    EXPECT_TRUE(Mine().Disabled);
    EXPECT_FLOAT_EQ(Mine().anim->timeScale(), 0.0f);
    StepSeconds(2.4f);
    EXPECT_NEAR(mines->GetTimeRemaining(5, 9), 1.0f, 0.02f);
    StepSeconds(0.2f);
    EXPECT_FALSE(Mine().Disabled);
    EXPECT_FLOAT_EQ(Mine().anim->timeScale(), 1.0f);
    StepSeconds(0.8f);
    EXPECT_EQ(Markers().size(), 6u);
    EXPECT_TRUE(FlyingCopies().empty());
    StepSeconds(0.3f);
    EXPECT_EQ(Clip(*Mine().anim), "DetonatedExplosion");
    EXPECT_EQ(FlyingCopies().size(), 6u);
}

// The markers ask about the mine's cell: its part leaving the view clears the part's flag, not the cell's.
TEST_F(MineTest, MarkersHoldWhileTheCellIsOffEvenWhenThePartLeft) {
    Arm();
    StepSeconds(0.5f);
    Mine().DisableForZapkin();
    view->ReleaseBlock(5, 9);
    StepSeconds(2.5f);
    EXPECT_TRUE(FlyingCopies().empty());
    EXPECT_EQ(Markers().size(), 6u);
}

// Whether a mine has gone off is the cell's fact: a fresh part on a gone-off cell is not switched off, and
// a part that showed an explosion serves a fresh mine fully.
TEST_F(MineTest, TheCellDecidesWhetherAMineCanBeSwitchedOff) {
    Solid(15, 9, 1, BlockType::Mine);
    Arm();
    StepSeconds(2.7f);
    game::QMineBlock* exploded = &Mine();
    view->ReleaseBlock(5, 9);
    view->ReleaseBlock(15, 9);
    view->AcquireBlock(15, 9);
    view->AcquireBlock(5, 9);
    Mine().DisableForZapkin();
    EXPECT_FALSE(Mine().Disabled);
    EXPECT_FALSE(mines->IsCellDisabled(5, 9));
    auto* fresh = BlockAt(15, 9)->GetComponentInChildren<game::QMineBlock>();
    fresh->DisableForZapkin();
    EXPECT_TRUE(fresh->Disabled);
    EXPECT_TRUE(mines->IsCellDisabled(15, 9));
    (void)exploded;
}

class PhaseTest : public HazardTest {
protected:
    static int PlayingFades(const game::QZubAudioManager& audio) {
        int playing = 0;
        for (const engine::AudioSource* source :
             engine::GameObject::FindObjectsOfType<engine::AudioSource>()) {
            if (source->isPlaying() &&
                (source->clip() == audio.phaseBlockOut || source->clip() == audio.phaseBlockIn)) {
                ++playing;
            }
        }
        return playing;
    }
    void StartDesert(int world = 1) {
        game::PlayerManager::World = world;
        Solid(5, 9, 1, BlockType::Phase);
        Solid(8, 9);
        Start(8, 9, game::Environment::Desert);
        phases = &MakeWith<game::QPhaseBlockManager>("Phases");
        Step();
    }
    std::string Shown(int x = 5, int y = 9) {
        return Clip(*BlockAt(x, y)->GetComponent<game::QPhaseBlock>()->anim);
    }
    game::QPhaseBlockManager* phases = nullptr;
};

TEST_F(PhaseTest, TheCycleSolidWarningPassThrough) {
    StartDesert();
    using State = game::QPhaseBlockManager::PhaseState;
    StepSeconds(2.95f);
    EXPECT_EQ(game::QPhaseBlockManager::CurrentPhase(), State::Solid);
    StepSeconds(0.1f);
    EXPECT_EQ(game::QPhaseBlockManager::CurrentPhase(), State::Telegraph);
    EXPECT_EQ(Shown(), "TelegraphLoop");
    StepSeconds(1.5f);
    EXPECT_EQ(game::QPhaseBlockManager::CurrentPhase(), State::PassThrough);
    // Still solid until the fade-out ends.
    EXPECT_TRUE(Cell(5, 9).Solid());
    EXPECT_EQ(Shown(), "Disappear");
    StepSeconds(0.35f);
    EXPECT_FALSE(Cell(5, 9).Solid());
    EXPECT_EQ(Shown(), "PassThroughLoop");
    StepSeconds(1.2f);
    EXPECT_EQ(game::QPhaseBlockManager::CurrentPhase(), State::Solid);
    EXPECT_TRUE(Cell(5, 9).Solid());
}

TEST_F(PhaseTest, WithBlockyTheSolidPhaseLastsHalfAgainAsLong) {
    EquipBlocky();
    StartDesert();
    StepSeconds(4.45f);
    EXPECT_EQ(game::QPhaseBlockManager::CurrentPhase(), game::QPhaseBlockManager::PhaseState::Solid);
    StepSeconds(0.1f);
    EXPECT_EQ(game::QPhaseBlockManager::CurrentPhase(), game::QPhaseBlockManager::PhaseState::Telegraph);
}

// A block that comes into view while its phase is passable shows it but stays solid until the next round.
TEST_F(PhaseTest, EnteringTheViewDuringPassThroughStaysSolid) {
    Solid(5, 35, 1, BlockType::Phase);
    StartDesert();
    ASSERT_EQ(BlockAt(5, 35), nullptr);
    StepSeconds(4.6f);
    ASSERT_EQ(game::QPhaseBlockManager::CurrentPhase(), game::QPhaseBlockManager::PhaseState::PassThrough);
    view->AcquireBlock(5, 35);
    EXPECT_EQ(Shown(5, 35), "PassThroughLoop");
    StepSeconds(0.5f);
    EXPECT_TRUE(Cell(5, 35).Solid());
}

TEST_F(PhaseTest, NoFadeSoundWhileThePlayerIsDead) {
    MakeWith<game::QAudioManager>("Audio Service");
    auto& audio = MakeWith<game::QZubAudioManager>("Audio");
    game::content::RegisterGameSounds();
    game::content::AssignGameplaySounds(audio);
    StartDesert();
    StepSeconds(4.45f);
    EXPECT_EQ(PlayingFades(audio), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(PlayingFades(audio), 1);
    player->Alive = false;
    StepSeconds(1.6f);
    EXPECT_EQ(game::QPhaseBlockManager::CurrentPhase(), game::QPhaseBlockManager::PhaseState::Solid);
    EXPECT_EQ(PlayingFades(audio), 0);
}

TEST_F(PhaseTest, OutsideTheDesertThePhaseStaysSolid) {
    Solid(8, 9);
    Start(8, 9, game::Environment::Forest);
    MakeWith<game::QPhaseBlockManager>("Phases");
    StepSeconds(5.0f);
    EXPECT_EQ(game::QPhaseBlockManager::CurrentPhase(), game::QPhaseBlockManager::PhaseState::Solid);
    EXPECT_EQ(game::QPhaseBlockManager::Instance.Get(), nullptr);
}

class TurretTest : public HazardTest {
protected:
    game::QTurretBlock& Turret(int x = 5, int y = 9) {
        return *BlockAt(x, y)->GetComponentInChildren<game::QTurretBlock>();
    }
    bool AnyHitBox(game::QTurretBlock& turret) {
        for (int jet = 0; jet < 4; ++jet) {
            if (turret.HitBoxOn(jet)) {
                return true;
            }
        }
        return false;
    }
};

// Off 3 s, a 0.75 s warning, the start animation, then 0.75 s deadly: the only time a hit box is on.
TEST_F(TurretTest, AFourWayTurretIsDeadlyOnlyInItsDeadlyPhase) {
    Solid(5, 9, 1, BlockType::FourWayTurret);
    Solid(8, 9);
    Start(8, 9);
    game::QTurretBlock& turret = Turret();
    int firstOn = -1;
    int onFrames = 0;
    for (int frame = 1; frame <= 60 * 6; ++frame) {
        Step();
        if (AnyHitBox(turret)) {
            firstOn = firstOn < 0 ? frame : firstOn;
            ++onFrames;
            for (int jet = 0; jet < 4; ++jet) {
                EXPECT_TRUE(turret.HitBoxOn(jet));
            }
        }
    }
    EXPECT_NEAR(static_cast<float>(firstOn) / 60.0f, 3.0f + 0.75f + 0.15f, 3.0f / 60.0f);
    EXPECT_NEAR(onFrames, 45, 2);
}

// Switched off in its deadly phase it turns harmless at once and starts again from Off 3 s later; a second
// touch within the 3 s changes nothing.
TEST_F(TurretTest, AZapkinTouchFreezesForThreeSecondsOnce) {
    MakeWith<game::QRoutine>("Routines");
    Solid(5, 9, 1, BlockType::FourWayTurret);
    Solid(8, 9);
    Start(8, 9);
    game::QTurretBlock& turret = Turret();
    StepSeconds(4.1f);
    ASSERT_TRUE(AnyHitBox(turret));
    turret.DisableForZapkin();
    EXPECT_FALSE(AnyHitBox(turret));
    EXPECT_TRUE(turret.Frozen());
    StepSeconds(1.5f);
    turret.DisableForZapkin();
    StepSeconds(1.45f);
    EXPECT_TRUE(turret.Frozen());
    StepSeconds(0.1f);
    EXPECT_FALSE(turret.Frozen());
    for (int frame = 0; frame < 60 * 3; ++frame) {
        EXPECT_FALSE(AnyHitBox(turret));
        Step();
    }
}

// A part back from the pool starts unrotated, and one subscription to the pause screen per live turret.
TEST_F(TurretTest, AReusedSpinnerStartsAtAngleZero) {
    MakeWith<game::QRoutine>("Routines");
    Solid(5, 9, 1, BlockType::SpinnerTurret);
    Solid(8, 9);
    Start(8, 9, game::Environment::Underground);
    game::QTurretBlock& spinner = Turret();
    StepSeconds(1.0f);
    EXPECT_NEAR(spinner.Angle(), 30.0f, 1.5f);
    EXPECT_TRUE(spinner.HitBoxOn(0));
    EXPECT_FALSE(spinner.HitBoxOn(1));
    spinner.DisableForZapkin();
    StepSeconds(3.1f);
    spinner.DisableForZapkin();
    StepSeconds(3.1f);
    EXPECT_EQ(game::QPauseOverlay::OnPauseChange.Count(), 1u);
    view->ReleaseBlock(5, 9);
    EXPECT_EQ(game::QPauseOverlay::OnPauseChange.Count(), 0u);
    EXPECT_FLOAT_EQ(spinner.Angle(), 0.0f);
    EXPECT_FLOAT_EQ(spinner.transform().localEulerAngles().z, 0.0f);
}

// The spinner hums from its second frame, pauses with the pause screen and falls silent for good when the
// player dies.
TEST_F(TurretTest, ASpinnersHumPausesWithThePauseScreenAndEndsWithThePlayer) {
    MakeWith<game::QAudioManager>("Audio Service");
    auto& audio = MakeWith<game::QZubAudioManager>("Audio");
    game::content::RegisterGameSounds();
    game::content::AssignGameplaySounds(audio);
    Solid(5, 9, 1, BlockType::SpinnerTurret);
    Solid(8, 9);
    Start(8, 9, game::Environment::Underground);
    Step(2);
    game::QTurretBlock& spinner = Turret();
    ASSERT_TRUE(spinner.Humming());
    const auto hum = [&] {
        for (const engine::AudioSource* source :
             engine::GameObject::FindObjectsOfType<engine::AudioSource>()) {
            if (source->clip() == audio.spinnerTurretIdle) {
                return source;
            }
        }
        return static_cast<const engine::AudioSource*>(nullptr);
    };
    ASSERT_NE(hum(), nullptr);
    EXPECT_TRUE(hum()->isPlaying());
    game::QPauseOverlay::OnPauseChange.Raise(true);
    EXPECT_FALSE(hum()->isPlaying());
    game::QPauseOverlay::OnPauseChange.Raise(false);
    EXPECT_TRUE(hum()->isPlaying());
    player->Alive = false;
    Step();
    EXPECT_FALSE(spinner.Humming());
    player->Alive = true;
    StepSeconds(1.0f);
    EXPECT_FALSE(spinner.Humming());
    EXPECT_TRUE(spinner.HitBoxOn(0));
}

} // namespace
