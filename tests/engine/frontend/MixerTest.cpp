#include "engine/frontend/Mixer.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using engine::AudioClip;
using engine::VoiceStart;
using engine::frontend::Mixer;

constexpr int kRate = 48000;

// A clip of constant level, so every heard sample shows.
engine::AudioClipRef Constant(int frames, float level = 0.5f) {
    return AudioClip::FromSamples("constant", std::vector<float>(static_cast<std::size_t>(frames), level),
                                  kRate, 1);
}

VoiceStart Voice(engine::VoiceId id, engine::AudioClipRef clip, double dspTime = 0, float gain = 1,
                 float pitch = 1) {
    VoiceStart start;
    start.voice = id;
    start.clip = std::move(clip);
    start.dspTime = dspTime;
    start.gain = gain;
    start.pitch = pitch;
    return start;
}

std::vector<float> MixFrames(Mixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    mixer.Mix(out.data(), frames);
    return out;
}

// Frames (of the left channel) that are heard.
int HeardFrames(const std::vector<float>& stereo) {
    int heard = 0;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        heard += std::abs(stereo[i]) > 1e-6f ? 1 : 0;
    }
    return heard;
}

int FirstHeardFrame(const std::vector<float>& stereo) {
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        if (std::abs(stereo[i]) > 1e-6f) {
            return static_cast<int>(i / 2);
        }
    }
    return -1;
}

TEST(MixerTest, PitchResamplesSoAClipAtPitchTwoLastsHalfAsLong) {
    struct Case {
        float pitch;
        int heard;
    };
    for (const Case c : {Case{1, 4800}, Case{2, 2400}, Case{0.5f, 9600}}) {
        Mixer mixer(kRate);
        mixer.Start(Voice(1, Constant(4800), 0, 1, c.pitch));
        EXPECT_EQ(HeardFrames(MixFrames(mixer, 12000)), c.heard) << "pitch " << c.pitch;
        EXPECT_EQ(mixer.voiceCount(), 0u) << "an ended voice is let go";
    }
}

TEST(MixerTest, GainScalesAndZeroIsSilent) {
    Mixer mixer(kRate);
    mixer.Start(Voice(1, Constant(1000), 0, 0.5f));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], 0.25f);
    mixer.SetGain(1, 0, 1);
    EXPECT_EQ(HeardFrames(MixFrames(mixer, 500)), 0);

    Mixer silent(kRate);
    silent.Start(Voice(1, Constant(1000), 0, 0));
    EXPECT_EQ(HeardFrames(MixFrames(silent, 2000)), 0);
}

TEST(MixerTest, AScheduledStartBeginsAtItsSample) {
    Mixer mixer(kRate);
    mixer.SetClockOrigin(10.0);
    MixFrames(mixer, 480);                                       // the clock is at 10.01 s
    mixer.Start(Voice(1, Constant(100), 10.0 + 1000.0 / kRate)); // sample 1000
    const std::vector<float> out = MixFrames(mixer, 2000);
    EXPECT_EQ(FirstHeardFrame(out), 1000 - 480);
    EXPECT_EQ(HeardFrames(out), 100);

    Mixer late(kRate);
    MixFrames(late, 480);
    late.Start(Voice(1, Constant(100), 0.001)); // already past: begins at once
    EXPECT_EQ(FirstHeardFrame(MixFrames(late, 200)), 0);
}

TEST(MixerTest, PausesHoldTheVoiceWhereItIs) {
    Mixer mixer(kRate);
    mixer.Start(Voice(1, Constant(1000)));
    EXPECT_EQ(HeardFrames(MixFrames(mixer, 400)), 400);
    mixer.SetPaused(1, true);
    EXPECT_EQ(HeardFrames(MixFrames(mixer, 400)), 0);
    mixer.SetPaused(1, false);
    mixer.SetGlobalPause(true);
    EXPECT_EQ(HeardFrames(MixFrames(mixer, 400)), 0);
    mixer.SetGlobalPause(false);
    EXPECT_EQ(HeardFrames(MixFrames(mixer, 2000)), 600); // the rest of the clip, not more
}

TEST(MixerTest, ALoopWrapsAndAStopEndsIt) {
    Mixer mixer(kRate);
    VoiceStart start = Voice(7, Constant(100));
    start.loop = true;
    mixer.Start(start);
    EXPECT_EQ(HeardFrames(MixFrames(mixer, 1000)), 1000);
    mixer.Stop(7);
    EXPECT_EQ(HeardFrames(MixFrames(mixer, 100)), 0);
}

TEST(MixerTest, AClipWithoutSamplesSoundsAShortToneOfItsOwn) {
    Mixer mixer(kRate);
    mixer.Start(Voice(1, AudioClip::Create("jump", 1.0)));
    const std::vector<float> out = MixFrames(mixer, kRate);
    EXPECT_GT(HeardFrames(out), kRate / 10);
    EXPECT_LT(HeardFrames(out), kRate / 4); // short, then quiet for the clip's length
    const auto a = engine::frontend::ToneFor("jump", 1, kRate);
    const auto b = engine::frontend::ToneFor("land", 1, kRate);
    EXPECT_NE(*a.samples, *b.samples);
    EXPECT_EQ(a.lengthFrames, kRate);
}

// The mixer as the game's device: the audio clock runs on its samples, and a start the game schedules on
// that clock is heard at its very sample.
TEST(MixerClockTest, TheAudioClockFollowsTheMixedSamplesAndScheduledStartsLandOnThem) {
    engine::App app;
    engine::GameObject::Create("camera").AddComponent<engine::AudioListener>();
    app.RunFrames(3, 0.25f); // the clock has run on real time before the device is taken
    auto mixer = std::make_shared<Mixer>(kRate);
    MixFrames(*mixer, 480); // and the device had mixed before the game took it
    const double before = engine::AudioSettings::dspTime();
    engine::frontend::UseMixer(app.GetSystem<engine::AudioSystem>(), mixer);
    EXPECT_DOUBLE_EQ(engine::AudioSettings::dspTime(), before) << "taking the device moves the clock nowhere";

    app.Frame(0.5f); // real time alone no longer moves it
    EXPECT_DOUBLE_EQ(engine::AudioSettings::dspTime(), before);
    MixFrames(*mixer, 4800);
    EXPECT_NEAR(engine::AudioSettings::dspTime(), before + 0.1, 1e-9);

    auto& source = engine::GameObject::Create("sting").AddComponent<engine::AudioSource>();
    source.SetClip(Constant(4800));
    source.PlayScheduled(engine::AudioSettings::dspTime() + 0.05);
    app.Frame(1.0f / 60); // the start reaches the mixer at the frame's drawing step
    EXPECT_EQ(FirstHeardFrame(MixFrames(*mixer, 4800)), 2400);
}

} // namespace
