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
#include <string>
#include <vector>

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

// A coin's point is one row above its block and the reach is measured from the block the player stands on,
// while the square scanned is trunc(r) around the body cell. From (8, 9): one column over, the point is 1.41
// blocks away but the square first holds it at r = 1; two over, 2.24 away, at r = 2; three over and three
// up, the square holds it at r = 3 but the point is 5 blocks away, so r = 4.
TEST_F(AuraTest, ACoinIsTakenWhenBothTheSquareAndTheReachHoldIt) {
    struct Case {
        int x;
        int y;
        float radius;
    };
    const Case cases[] = {{9, 9, 1.0f}, {10, 9, 2.0f}, {11, 12, 4.0f}};
    for (const Case& c : cases) {
        Cell(c.x, c.y).SetCoin();
        Solid(c.x, c.y);
    }
    StartOn();
    Equip({Critter::Mantis});
    int pickups = 0;
    PlayerManager::OnSingleNutPickup.AddCallback(this, [&](bool mantis) {
        EXPECT_TRUE(mantis);
        ++pickups;
    });
    Aura();
    std::vector<float> before(std::size(cases), 0.0f);
    std::vector<float> taken(std::size(cases), -1.0f);
    for (int frame = 0; frame < 180; ++frame) {
        const float last = aura->Radius();
        Step();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (taken[i] < 0.0f && Cell(cases[i].x, cases[i].y).Item() == game::BlockItem::None) {
                taken[i] = aura->Radius();
                before[i] = last;
            }
        }
    }
    PlayerManager::OnSingleNutPickup.RemoveAll(this);
    EXPECT_EQ(pickups, 3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "coin at (" << cases[i].x << ", " << cases[i].y << ")");
        EXPECT_GE(taken[i], cases[i].radius);
        EXPECT_LT(before[i], cases[i].radius);
    }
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

// Each critter does only its own work: Mantis leaves the mine alone and Minotaur the coin.
TEST_F(AuraTest, EachCritterTouchesOnlyItsOwnCells) {
    struct Case {
        const char* name;
        Critter critter;
        float growTime;
        bool coinTaken;
        bool mineOff;
    };
    const Case cases[] = {{"Mantis", Critter::Mantis, 1.0f, true, false},
                          {"Minotaur", Critter::Minotaur, 4.0f, false, true}};
    MakeWith<game::QRoutine>("Routines");
    Solid(10, 9, 1, BlockType::Mine);
    StartOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cell(7, 9).SetCoin();
        Solid(7, 9);
        Equip({c.critter});
        if (aura != nullptr) {
            aura->gameObject().SetActive(false);
            aura->gameObject().SetActive(true);
        } else {
            Aura();
        }
        StepSeconds(0.7f + c.growTime + 0.1f);
        EXPECT_EQ(Cell(7, 9).Item() == game::BlockItem::None, c.coinTaken);
        EXPECT_EQ(BlockAt(10, 9)->GetComponentInChildren<game::QMineBlock>()->Disabled, c.mineOff);
    }
}

// A hazard cell whose object is not there (out of the view's window, or released), or whose object is not
// a hazard (the record changed under a plain block), is passed over.
TEST_F(AuraTest, AHazardCellWithoutItsHazardObjectIsSkipped) {
    struct Case {
        const char* name;
        int x;
        BlockType type;
    };
    const Case cases[] = {{"released", 10, BlockType::SpinnerTurret}, {"a plain block", 6, BlockType::Mine}};
    Solid(10, 9, 1, BlockType::SpinnerTurret);
    Solid(6, 9);
    StartOn();
    view->ReleaseBlock(10, 9);
    Cell(6, 9).SetType(BlockType::Mine);
    Equip({Critter::Minotaur});
    Aura();
    StepSeconds(0.7f + 4.0f);
    EXPECT_EQ(hacks, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "no hazard object at (" + std::to_string(c.x) + ", 9)"));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The hold after a full growth is game time: a pause holds the full ring on screen.
TEST_F(AuraTest, TheHoldStandsStillWhileTheGameIsPaused) {
    StartOn();
    Equip({Critter::Mantis});
    Aura();
    StepSeconds(0.7f + 1.0f + 0.1f);
    ASSERT_TRUE(aura->Holding());
    const int holder = 0;
    game::KXTime::Pause(&holder);
    StepSeconds(2.0f);
    EXPECT_TRUE(aura->Holding());
    EXPECT_TRUE(RingShown());
    game::KXTime::UnPause(&holder);
    StepSeconds(0.5f);
    EXPECT_TRUE(RingShown());
    StepSeconds(0.3f);
    EXPECT_FALSE(aura->Holding());
    EXPECT_FALSE(RingShown());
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

// Enabled before any player exists: no player handlers, so a player made later is not heard, and its growth
// stops at its first update. The pause pair of the scene's start is heard quietly.
TEST_F(AuraTest, AnAuraWithoutAPlayerWaitsQuietly) {
    Equip({Critter::Mantis});
    Aura();
    game::QPauseOverlay::OnPauseChange.Raise(true);
    game::QPauseOverlay::OnPauseChange.Raise(false);
    StepSeconds(0.8f);
    EXPECT_FALSE(aura->Growing());
    EXPECT_FALSE(RingShown());
    StartOn();
    player->OnPlayerActionEnd.Raise(MoveType::Jump);
    EXPECT_EQ(moveEnds, 1);
    aura->gameObject().SetActive(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace
