#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/content/feedback/GameSounds.h"
#include "game/creatures/QGrowingCircleEffect.h"
#include "game/feedback/QAudioManager.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/QRoutine.h"
#include "game/runtime/QMineBlock.h"
#include "game/runtime/QTurretBlock.h"
#include "game/ui/QPauseOverlay.h"
#include "tests/game/runtime/HazardFixture.h"

#include <cmath>
#include <initializer_list>

namespace {

using game::BlockType;
using game::Critter;
using game::MoveType;
using game::PlayerManager;
using game::QGrowingCircleEffect;

constexpr float kBlock = 192.0f;
const engine::Color kRing{0.2f, 0.9f, 0.4f, 0.8f};

// The world view with the player standing on (8, 9), and the aura object, inactive until Aura() turns it on.
class AuraTest : public hazard_test::HazardTest {
protected:
    ~AuraTest() override {
        PlayerManager::OnMantisMoveEnd.RemoveAll(this);
        PlayerManager::OnZapkinTurretHack.RemoveAll(this);
    }

    void Equip(std::initializer_list<Critter> critters) {
        int slot = 0;
        for (const Critter critter : critters) {
            PlayerManager::Instance().activeCritters[static_cast<std::size_t>(slot++)] = critter;
        }
    }
    void StartOn(int x = 8, int y = 9) {
        Solid(x, y);
        Start(x, y);
        player->transform().SetPosition(game::World::WorldPosition(x, y));
    }
    QGrowingCircleEffect& Aura() {
        if (aura == nullptr) {
            engine::GameObject& object = engine::GameObject::Create("Aura Radius");
            object.SetActive(false);
            auto& ring = object.AddComponent<engine::LineRenderer>();
            ring.SetUseWorldSpace(false);
            ring.SetStartColor(kRing);
            ring.SetEndColor(kRing);
            aura = &object.AddComponent<QGrowingCircleEffect>();
            PlayerManager::OnMantisMoveEnd.AddCallback(this, [this] { ++moveEnds; });
            PlayerManager::OnZapkinTurretHack.AddCallback(this, [this] { ++hacks; });
            object.SetActive(true);
        }
        return *aura;
    }
    game::QZubAudioManager& Audio() {
        MakeWith<game::QAudioManager>("Audio Service");
        auto& audio = MakeWith<game::QZubAudioManager>("Audio");
        game::content::RegisterGameSounds();
        game::content::AssignGameplaySounds(audio);
        return audio;
    }
    static const engine::AudioSource* SourceOf(const QGrowingCircleEffect::LoopSound& sound) {
        auto* single = dynamic_cast<game::QAudioManager::SingleSourceAudioWrapper*>(sound.get());
        return single != nullptr ? single->Source() : nullptr;
    }
    static int Playing(const engine::AudioClipRef& clip) {
        int playing = 0;
        for (const engine::AudioSource* source : engine::GameObject::FindObjectsOfType<engine::AudioSource>()) {
            playing += source->clip() == clip && source->isPlaying() ? 1 : 0;
        }
        return playing;
    }
    bool RingShown() const { return aura->Line()->enabled(); }

    QGrowingCircleEffect* aura = nullptr;
    int moveEnds = 0;
    int hacks = 0;
};

// The growth waits 0.7 s, runs 1 s with Mantis (also with both) and 4 s with Minotaur alone, holds 0.7 s
// and fades.
TEST_F(AuraTest, TheGrowthTakesItsTimeByCritter) {
    struct Case {
        const char* name;
        std::initializer_list<Critter> critters;
        float growTime;
    };
    const Case cases[] = {{"Mantis", {Critter::Mantis}, 1.0f},
                          {"Minotaur", {Critter::Minotaur}, 4.0f},
                          {"both", {Critter::Minotaur, Critter::Mantis}, 1.0f}};
    StartOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Equip(c.critters);
        if (aura != nullptr) {
            aura->gameObject().SetActive(false);
            aura->gameObject().SetActive(true);
        } else {
            Aura();
        }
        StepSeconds(0.65f);
        EXPECT_FALSE(RingShown());
        EXPECT_FLOAT_EQ(aura->Radius(), 0.0f);
        StepSeconds(0.05f + c.growTime / 2.0f + 1.0f / 60.0f);
        EXPECT_TRUE(RingShown());
        EXPECT_NEAR(aura->Radius(), 2.5f, 0.15f); // the middle of an in-out sine
        StepSeconds(c.growTime / 2.0f + 0.05f);
        EXPECT_FLOAT_EQ(aura->Radius(), 5.0f);
        EXPECT_TRUE(aura->Holding());
        StepSeconds(0.6f);
        EXPECT_TRUE(RingShown());
        StepSeconds(0.25f);
        EXPECT_FALSE(aura->Holding());
        EXPECT_FALSE(RingShown());
    }
    EXPECT_EQ(moveEnds, 3);
}

TEST_F(AuraTest, WithoutEitherCritterTheAuraSwitchesItselfOffForTheScene) {
    StartOn();
    Equip({Critter::Blocky});
    Aura();
    EXPECT_FALSE(aura->enabled());
    Equip({Critter::Mantis});
    aura->gameObject().SetActive(false);
    aura->gameObject().SetActive(true);
    StepSeconds(1.0f);
    EXPECT_FALSE(aura->enabled());
    EXPECT_EQ(moveEnds, 0);
}

// The coin's point is one row up: two columns over it lies 2.24 blocks away, so the square of radius 2 is
// what first holds it.
TEST_F(AuraTest, ACoinTwoColumnsOverIsTakenWhenTheRadiusReachesTwo) {
    Cell(10, 9).SetCoin();
    Solid(10, 9);
    StartOn();
    Equip({Critter::Mantis});
    std::vector<float> radii;
    PlayerManager::OnSingleNutPickup.AddCallback(this, [&](bool mantis) {
        EXPECT_TRUE(mantis);
        radii.push_back(aura->Radius());
    });
    Aura();
    float before = 0.0f;
    for (int frame = 0; frame < 120 && radii.empty(); ++frame) {
        before = aura->Radius();
        Step();
    }
    StepSeconds(1.0f);
    PlayerManager::OnSingleNutPickup.RemoveAll(this);
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_GE(radii[0], 2.0f);
    EXPECT_LT(before, 2.0f);
    EXPECT_EQ(Cell(10, 9).Item(), game::BlockItem::None);
}

TEST_F(AuraTest, ATurretInTheRingIsHackedOnceAndAMineIsSwitchedOffWithoutTheEvent) {
    MakeWith<game::QRoutine>("Routines");
    Solid(10, 9, 1, BlockType::FourWayTurret);
    Solid(6, 9, 1, BlockType::Mine);
    StartOn();
    Equip({Critter::Minotaur});
    Aura();
    StepSeconds(0.7f + 4.0f + 0.1f);
    EXPECT_EQ(hacks, 1);
    EXPECT_TRUE(BlockAt(10, 9)->GetComponentInChildren<game::QTurretBlock>()->Frozen());
    EXPECT_TRUE(BlockAt(6, 9)->GetComponentInChildren<game::QMineBlock>()->Disabled);
}

// A hazard cell whose object is not there (out of the view's window, or released) is passed over.
TEST_F(AuraTest, AHazardCellWithoutItsObjectIsSkipped) {
    Solid(10, 9, 1, BlockType::SpinnerTurret);
    StartOn();
    view->ReleaseBlock(10, 9);
    Equip({Critter::Minotaur});
    Aura();
    StepSeconds(0.7f + 4.0f);
    EXPECT_EQ(hacks, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no hazard object at (10, 9)"));
}

TEST_F(AuraTest, APunchTakesTheRingAwayAndASlamLeavesItGrowing) {
    StartOn();
    Equip({Critter::Mantis});
    Aura();
    StepSeconds(0.9f);
    ASSERT_TRUE(aura->Growing());
    player->OnPlayerActionStart.Raise(MoveType::Slam);
    player->OnPlayerActionEnd.Raise(MoveType::Slam);
    EXPECT_TRUE(aura->Growing());
    player->OnPlayerActionStart.Raise(MoveType::Punch);
    EXPECT_FALSE(aura->Growing());
    StepSeconds(0.12f);
    EXPECT_FALSE(RingShown());
    player->OnPlayerActionEnd.Raise(MoveType::Punch);
    StepSeconds(0.65f);
    EXPECT_FALSE(RingShown());
    StepSeconds(0.1f);
    EXPECT_TRUE(RingShown());
    EXPECT_EQ(moveEnds, 2);
}

TEST_F(AuraTest, ADeathTakesTheRingAwayUntilAnActionEnds) {
    StartOn();
    Equip({Critter::Mantis});
    Aura();
    StepSeconds(0.9f);
    PlayerManager::InvokeOnPlayerDeath(game::DeathType::Lava);
    StepSeconds(2.0f);
    EXPECT_FALSE(RingShown());
    EXPECT_FALSE(aura->Growing());
}

TEST_F(AuraTest, ThePauseScreenPausesAndResumesBothLoopSounds) {
    game::QZubAudioManager& audio = Audio();
    StartOn();
    Equip({Critter::Mantis, Critter::Minotaur});
    Aura();
    StepSeconds(0.8f);
    ASSERT_NE(SourceOf(aura->MantisLoopSfx()), nullptr);
    ASSERT_NE(SourceOf(aura->ZapkinLoopSfx()), nullptr);
    EXPECT_EQ(Playing(audio.mantisLoopSFX), 1);
    EXPECT_EQ(Playing(audio.zapkinLoopSFX), 1);
    game::QPauseOverlay::OnPauseChange.Raise(true);
    EXPECT_EQ(Playing(audio.mantisLoopSFX), 0);
    EXPECT_EQ(Playing(audio.zapkinLoopSFX), 0);
    game::QPauseOverlay::OnPauseChange.Raise(false);
    EXPECT_EQ(Playing(audio.mantisLoopSFX), 1);
    EXPECT_EQ(Playing(audio.zapkinLoopSFX), 1);
    EXPECT_TRUE(log.Contains("event heard"));
}

TEST_F(AuraTest, TheRingIsAClosedCircleOfTheRadiusStartingTwentyDegreesFromTheTop) {
    StartOn();
    Equip({Critter::Mantis});
    Aura();
    StepSeconds(0.7f + 0.5f);
    const engine::LineRenderer& ring = *aura->Line();
    ASSERT_EQ(ring.positionCount(), 181);
    EXPECT_FLOAT_EQ(ring.startWidth(), 15.0f);
    EXPECT_FLOAT_EQ(ring.endWidth(), 15.0f);
    const float size = aura->Radius() * kBlock;
    const float a = 20.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(ring.GetPosition(0).x, size * std::sin(a), 0.01f);
    EXPECT_NEAR(ring.GetPosition(0).y, size * std::cos(a), 0.01f);
    EXPECT_NEAR(ring.GetPosition(45).x, size * std::cos(a), 0.01f); // 110 degrees: a quarter turn on
    EXPECT_NEAR(ring.GetPosition(180).x, ring.GetPosition(0).x, 0.01f);
    EXPECT_NEAR(ring.GetPosition(180).y, ring.GetPosition(0).y, 0.01f);
}

// An action end heard without its start restarts the growth over a running one; the running growth's loop
// sound must stop then, or nothing would ever stop it.
TEST_F(AuraTest, ARestartOverARunningGrowthStopsItsLoopSound) {
    game::QZubAudioManager& audio = Audio();
    StartOn();
    Equip({Critter::Mantis});
    Aura();
    StepSeconds(0.8f);
    const engine::AudioSource* first = SourceOf(aura->MantisLoopSfx());
    ASSERT_NE(first, nullptr);
    player->OnPlayerActionEnd.Raise(MoveType::Jump);
    StepSeconds(0.2f);
    EXPECT_EQ(Playing(audio.mantisLoopSFX), 0);
    StepSeconds(0.6f);
    EXPECT_EQ(Playing(audio.mantisLoopSFX), 1);
    StepSeconds(1.0f + 0.7f + 0.2f);
    EXPECT_EQ(Playing(audio.mantisLoopSFX), 0);
}

// Two resets within the ring's fade: the second starts from a half-faded ring, which must still get its own
// colours back.
TEST_F(AuraTest, TwoQuickResetsGiveTheRingItsOwnColoursBack) {
    StartOn();
    Equip({Critter::Mantis});
    Aura();
    StepSeconds(0.9f);
    PlayerManager::InvokeOnPlayerDeath(game::DeathType::Lava);
    StepSeconds(0.05f);
    PlayerManager::InvokeOnPlayerDeath(game::DeathType::Lava);
    StepSeconds(0.2f);
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(aura->Line()->startColor(), kRing);
    EXPECT_EQ(aura->Line()->endColor(), kRing);
}

// Enabled before any player exists: no player handlers, and its growth stops at its first update.
TEST_F(AuraTest, AnAuraWithoutAPlayerWaitsQuietly) {
    Equip({Critter::Mantis});
    Aura();
    StepSeconds(0.8f);
    EXPECT_FALSE(aura->Growing());
    EXPECT_FALSE(RingShown());
    aura->gameObject().SetActive(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace
