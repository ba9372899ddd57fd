#include "engine/audio/Playback.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::Playback;

// Steps the audio clock in frames of dt from `from` for `frames` frames; returns the clock after.
double RunFrames(Playback& p, double from, double dt, int frames, double length, float pitch, bool loop,
                 bool globallyPaused = false) {
    double now = from;
    for (int i = 0; i < frames; ++i) {
        p.Advance(now, now + dt, globallyPaused, length, pitch, loop);
        now += dt;
    }
    return now;
}

TEST(PlaybackTest, AScheduledSoundPlaysFromTheCallUntilItsLengthOverPitchHasPassedItsStart) {
    Playback p;
    p.Start(10.5); // now is 10, the sound begins half a second later
    EXPECT_TRUE(p.isPlaying()) << "a scheduled start already counts as playing";
    EXPECT_FALSE(p.Advance(10, 10.5, false, 1.0, 2, false));
    EXPECT_EQ(p.position(), 0) << "nothing heard before the start";
    EXPECT_FALSE(p.Advance(10.5, 10.9, false, 1.0, 2, false));
    EXPECT_TRUE(p.isPlaying());
    EXPECT_TRUE(p.Advance(10.9, 11.0, false, 1.0, 2, false)) << "1 s of clip at pitch 2 lasts 0.5 s";
    EXPECT_FALSE(p.isPlaying());
}

TEST(PlaybackTest, PausingHoldsThePositionAndDoesNotCountAsPlaying) {
    Playback p;
    p.Start(0);
    double now = RunFrames(p, 0, 0.125, 3, 1.0, 1, false);
    p.Pause();
    EXPECT_FALSE(p.isPlaying());
    now = RunFrames(p, now, 0.125, 20, 1.0, 1, false);
    EXPECT_EQ(p.position(), 0.375);
    p.UnPause();
    now = RunFrames(p, now, 0.125, 4, 1.0, 1, false);
    EXPECT_TRUE(p.isPlaying());
    RunFrames(p, now, 0.125, 1, 1.0, 1, false);
    EXPECT_FALSE(p.isPlaying());
}

TEST(PlaybackTest, TheGlobalPauseFreezesEverySoundAndLoopsNeverEnd) {
    Playback oneShot;
    oneShot.Start(0);
    double now = RunFrames(oneShot, 0, 0.25, 8, 1.0, 1, false, true);
    EXPECT_TRUE(oneShot.isPlaying());
    EXPECT_EQ(oneShot.position(), 0);
    RunFrames(oneShot, now, 0.25, 4, 1.0, 1, false);
    EXPECT_FALSE(oneShot.isPlaying());

    Playback loop;
    loop.Start(0);
    RunFrames(loop, 0, 0.1, 1000, 0.3, 1.5f, true);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_LT(loop.position(), 0.3);

    Playback held;
    held.Start(0);
    RunFrames(held, 0, 0.1, 100, 0.3, 0, false);
    EXPECT_TRUE(held.isPlaying()) << "pitch 0 never reaches the end";
}

TEST(SpatialGainTest, LinearRollOffFallsToSilenceAtTheMaximumDistance) {
    struct Case {
        float blend;
        engine::AudioRolloffMode mode;
        float maxDistance;
        float distance;
        float gain;
    };
    using engine::AudioRolloffMode;
    const Case cases[] = {
        {0, AudioRolloffMode::Linear, 960, 5000, 1}, // 2D: distance does not matter
        {1, AudioRolloffMode::Linear, 960, 0, 1},
        {1, AudioRolloffMode::Linear, 960, 480, 0.5f},
        {1, AudioRolloffMode::Linear, 960, 720, 0.25f},
        {1, AudioRolloffMode::Linear, 960, 960, 0},
        {1, AudioRolloffMode::Linear, 960, 2000, 0},
        {1, AudioRolloffMode::Linear, 0, 0, 0},           // no reach at all
        {0.5f, AudioRolloffMode::Linear, 960, 960, 0.5f}, // half 2D
        {1, AudioRolloffMode::Logarithmic, 500, 0.5f, 1},
        {1, AudioRolloffMode::Logarithmic, 500, 4, 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::SpatialGain(c.blend, c.mode, c.maxDistance, c.distance), c.gain, 1e-6)
            << "blend " << c.blend << " max " << c.maxDistance << " distance " << c.distance;
    }
}

TEST(AudioClipTest, LengthFollowsTheSamplesAndBadFormatsStaySilent) {
    const auto clip = engine::AudioClip::FromSamples("tick", std::vector<float>(44100, 0.0f), 22050, 2);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    engine::ScopedLogCapture capture;
    const auto bad = engine::AudioClip::FromSamples("broken", std::vector<float>(10, 0.0f), 0);
    EXPECT_EQ(bad->length(), 0);
    EXPECT_FALSE(bad->HasSamples());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "broken"));
}

} // namespace
