/*
 * Checks the game's sound calls against a null audio device that plays nothing but records each
 * start with its clip, pitch, volume, position and device time. The fixture fills a sound manager
 * with named clips and, where a test needs music or ambience, registers a Forest record for it to
 * find. Tests make a call, step so that the start reaches the device, and then look up the record
 * by clip name or read the volume of a music channel. Channel 0 carries the main music, channel 1
 * the secret room music and channel 2 the ambience.
 */
#include "engine/core/Resources.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/runtime/EnvironmentManager.h"
#include "tests/game/feedback/FeedbackFixture.h"

#include <algorithm>

namespace feedback_test {
namespace {

using game::QAudioManager;
using game::QZubAudioManager;

class SoundVocabularyTest : public FeedbackTest {
protected:
    // The crystal and jump sets hold more than one clip so that picking from them costs a random
    // draw. Nothing is stepped here: tests that depend on the environment's record step after this
    // call.
    QZubAudioManager& MakeVocabulary() {
        auto& audio = Make("Audio").AddComponent<QZubAudioManager>();
        audio.crystalHitSFX = {Clip("crystal1"), Clip("crystal2")};
        audio.playerJumpSFX = {Clip("jump1"), Clip("jump2"), Clip("jump3")};
        audio.resultsScoreTick = Clip("tick", 0.05);
        audio.playerDeathSFX = Clip("death", 0.6);
        audio.secretRoomMusic = Clip("secret", 8);
        audio.enemyDeathSFX = Clip("enemyDeath");
        audio.playerProjectileHitSFX = Clip("hit");
        return audio;
    }

    // Call this before the manager's first step. The record is looked up by the end of that step,
    // as the missing-record test shows, so one registered later could be missed.
    void RegisterForestAudio() {
        auto record = std::make_shared<game::EnvironmentAudio>();
        record->GameplayMusic = Clip("forestMusic", 8);
        record->Ambience = Clip("forestAmbience", 4);
        record->DeathSting = Clip("forestSting", 1);
        record->TurretOneShot = Clip("forestTurret", 0.3);
        engine::Resources::Register(game::EnvironmentAudio::PathFor(game::Environment::Forest), record);
    }

    // Returns the first start of the clip, or null if it never started. The pointer leads into the
    // device's own list, so fetch it after the last step and do not keep it across further starts.
    const engine::NullAudioDevice::StartRecord* StartOf(const std::string& clip) {
        const auto& starts = device().starts();
        const auto found = std::find_if(starts.begin(), starts.end(), [&](const auto& s) { return s.clip == clip; });
        return found == starts.end() ? nullptr : &*found;
    }

    // Keeps the order in which the ticks started, which lets a test compare the whole climb at
    // once.
    std::vector<float> TickPitches() {
        std::vector<float> pitches;
        for (const auto& start : device().starts()) {
            if (start.clip == "tick") {
                pitches.push_back(start.pitch);
            }
        }
        return pitches;
    }
};

// A muted game must generate the same worlds, so the clip picks draw on the shared generator either way.
TEST_F(SoundVocabularyTest, ClipPicksDrawOnceOnTheSharedGeneratorWhetherOrNotTheGameIsMuted) {
    auto& audio = MakeVocabulary();
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "heard");
        QAudioManager::SfxMuted = muted;
        // Each pass gets a fresh generator with the same seed, so the draw count starts from zero
        // both times and the muted pass is held to the same numbers as the heard one.
        game::ScopedSharedRandom seeded(game::SeededRandom(7));
        auto& shared = game::Zub2RandomUtilities::SharedRandom();
        audio.PlayCrystalHitSFX();
        EXPECT_EQ(shared.Draws(), 1u);
        audio.PlayPlayerJumpSFX();
        EXPECT_EQ(shared.Draws(), 2u);
        // A set of one clip makes no draw, as a list pick of one element does not.
        audio.playerJumpSFX.resize(1);
        audio.PlayPlayerJumpSFX();
        EXPECT_EQ(shared.Draws(), 2u);
        // Puts the three clips back for the muted pass. With a single clip left in the set, its
        // first jump would make no draw and the expected count of 2 would not be reached.
        audio.playerJumpSFX = {Clip("jump1"), Clip("jump2"), Clip("jump3")};
    }
}

TEST_F(SoundVocabularyTest, ScoreTicksClimbInPitchAreThrottledAndFallBackAfterAPause) {
    auto& audio = MakeVocabulary();
    audio.PlayResultsScoreTickSFX();
    audio.PlayResultsScoreTickSFX(); // within 0.1 s: dropped
    // Just longer than the 0.1 s throttle, so the next tick is let through, and soon enough after
    // the last one for the pitch to go on climbing.
    RunSeconds(0.125f);
    audio.PlayResultsScoreTickSFX();
    RunSeconds(0.125f);
    audio.PlayResultsScoreTickSFX();
    RunSeconds(1.0f);
    audio.PlayResultsScoreTickSFX();
    Step();
    // Five calls give four starts. The dropped call does not raise the pitch, so the third call
    // plays at 0.87 and the fourth at 0.89. The one-second gap then brings the fifth back to 0.85.
    const std::vector<float> expected = {0.85f, 0.87f, 0.89f, 0.85f};
    const auto pitches = TickPitches();
    ASSERT_EQ(pitches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(pitches[i], expected[i], 1e-5f) << "tick " << i;
    }
}

TEST_F(SoundVocabularyTest, DimAndRestoreTouchOnlyBusyChannelsAndBringEachBackToItsOwnLevel) {
    RegisterForestAudio();
    auto& audio = MakeVocabulary();
    Step();
    audio.StartMusic();
    audio.StartAmbience();
    audio.DimMusicAndAmbience();
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(QAudioManager::GetMusic(0)->Source()->volume(), 0.2f);
    EXPECT_FLOAT_EQ(QAudioManager::GetMusic(2)->Source()->volume(), 0.04f);
    // The secret room music has not started, so dimming must not bring its channel into being.
    EXPECT_EQ(QAudioManager::GetMusic(1), nullptr);
    audio.StartSecretRoomMusic();
    // The second dim finds channel 0 already down at 0.2, yet restoring must bring it to 1.0. The
    // level to return to therefore cannot be whatever the volume was when the dim was called.
    // Channel 1 has a level of its own, 0.7, and must not be raised to 1.0 with the others.
    audio.DimMusicAndAmbience();
    audio.RestoreMusicAndAmbience();
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(QAudioManager::GetMusic(0)->Source()->volume(), 1.0f);
    EXPECT_FLOAT_EQ(QAudioManager::GetMusic(1)->Source()->volume(), 0.7f);
    EXPECT_FLOAT_EQ(QAudioManager::GetMusic(2)->Source()->volume(), 1.0f);
}

TEST_F(SoundVocabularyTest, StoppingAndPausingLeaveTheOtherChannelsAlone) {
    RegisterForestAudio();
    auto& audio = MakeVocabulary();
    Step();
    audio.StartMusic();
    audio.StartAmbience();
    // With true, channel 0 stops inside the call itself, with no step in between, while the
    // ambience is still playing at that point. The same call with false sets channel 0 playing
    // again.
    audio.PauseMainMusicAndAmbience(5.0f, true);
    EXPECT_FALSE(QAudioManager::GetMusic(0)->Source()->isPlaying());
    EXPECT_TRUE(QAudioManager::GetMusic(2)->Source()->isPlaying());
    audio.PauseMainMusicAndAmbience(5.0f, false);
    EXPECT_TRUE(QAudioManager::GetMusic(0)->Source()->isPlaying());
    // The main music is stopped by itself first, so the joint stop meets one channel that has
    // already ended and must still fade out the other. Half a second is twice the 0.25 s fade.
    QAudioManager::GetMusic(0)->Stop();
    audio.StopMainMusicAndAmbience(0.25f);
    RunSeconds(0.5f);
    EXPECT_EQ(QAudioManager::GetMusic(0), nullptr);
    EXPECT_EQ(QAudioManager::GetMusic(2), nullptr);
}

TEST_F(SoundVocabularyTest, TheDeathSoundAndItsStingKeepTheirOffsets) {
    RegisterForestAudio();
    auto& audio = MakeVocabulary();
    Step();
    audio.PlayPlayerDeathSFX(0.2f);
    Step();
    const auto* death = StartOf("death");
    const auto* sting = StartOf("forestSting");
    ASSERT_NE(death, nullptr);
    ASSERT_NE(sting, nullptr);
    // Both starts are on record after a single step although they lie 0.25 s apart, so the sting
    // is scheduled ahead on the device clock. The tolerance of 1e-9 s leaves no room for a frame
    // of drift.
    EXPECT_NEAR(sting->dspTime - death->dspTime, 0.25, 1e-9);
    EXPECT_NEAR(death->volume, 0.8f, 1e-6f);
}

TEST_F(SoundVocabularyTest, AnEnemyDeathIsTwoWorldSoundsAtOnePlaceATenthOfASecondApart) {
    auto& audio = MakeVocabulary();
    audio.PlayEnemyDeathSFX({384, 960, 0});
    Step();
    const auto* death = StartOf("enemyDeath");
    const auto* hit = StartOf("hit");
    ASSERT_NE(death, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(death->spatial && hit->spatial);
    // The two positions are compared with each other and not with the argument, so the test does
    // not fix how world coordinates are passed to the device.
    EXPECT_EQ(death->position, hit->position);
    EXPECT_NEAR(hit->dspTime - death->dspTime, 0.1, 1e-9);
}

TEST_F(SoundVocabularyTest, AMissingEnvironmentRecordSilencesMusicStingAndTurretWithOneLogLine) {
    // Set before the manager's first step, so the lookup is made for an environment that has no
    // record.
    game::EnvironmentManager::Environment = game::Environment::Underground;
    auto& audio = MakeVocabulary();
    Step();
    EXPECT_EQ(audio.EnvAudio(), nullptr);
    EXPECT_TRUE(log.Contains("Audio/UndergroundEnvironmentAudio"));
    // Counted after the failed lookup, so the warnings already logged are left out and the calls
    // below must not add another.
    const std::size_t warnings = log.Count(engine::LogLevel::Warning);
    audio.StartMusic();
    audio.PlayNewBestSting();
    audio.PlayTurretOneShot({0, 0, 0});
    audio.PlayPlayerDeathSFX(0);
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), warnings);
    EXPECT_EQ(QAudioManager::GetMusic(0), nullptr);
    ASSERT_EQ(device().starts().size(), 1u); // the death sound alone
    EXPECT_EQ(device().starts()[0].clip, "death");
}

} // namespace
} // namespace feedback_test
