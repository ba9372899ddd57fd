#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioSource;
using engine::GameObject;

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        listener = &GameObject::Create("camera").AddComponent<engine::AudioListener>();
        app.RunFrames(3, 0.25f); // let the clock run, so it is not 0
    }

    AudioSource& MakeSource(const std::string& name, double length) {
        auto& source = GameObject::Create(name).AddComponent<AudioSource>();
        source.SetClip(engine::AudioClip::Create(name, length));
        return source;
    }
    engine::NullAudioDevice& device() { return *app.GetSystem<engine::AudioSystem>().nullDevice(); }

    engine::App app;
    engine::AudioListener* listener = nullptr;
};

TEST_F(AudioTest, StartsScheduledInOneFrameKeepTheirExactOffsets) {
    AudioSource& intro = MakeSource("title intro", 8.333333);
    AudioSource& loop = MakeSource("title loop", 20);
    loop.SetLoop(true);
    const double now = engine::AudioSettings::dspTime();
    EXPECT_DOUBLE_EQ(now, 0.75);
    intro.PlayScheduled(now + 0.3);
    loop.PlayScheduled(now + 8.633333);
    EXPECT_TRUE(intro.isPlaying());
    EXPECT_TRUE(loop.isPlaying()) << "scheduled sources count as playing";
    EXPECT_TRUE(device().starts().empty()) << "the device hears of them at the frame's drawing step";

    app.Frame(1.0f / 60);
    ASSERT_EQ(device().starts().size(), 2u);
    const auto& first = device().starts()[0];
    const auto& second = device().starts()[1];
    EXPECT_EQ(first.clip, "title intro");
    EXPECT_EQ(second.clip, "title loop");
    EXPECT_TRUE(second.loop);
    EXPECT_FALSE(second.spatial);
    EXPECT_EQ(second.dspTime - first.dspTime, (now + 8.633333) - (now + 0.3));
    EXPECT_EQ(first.dspTime, now + 0.3);

    // The intro is heard for 8.333333 s from its start, 0.3 s from the call.
    app.RunFrames(34, 0.25f); // clock 0.75 + 1/60 + 8.5
    EXPECT_TRUE(intro.isPlaying());
    app.RunFrames(1, 0.25f);
    EXPECT_FALSE(intro.isPlaying());
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_EQ(device().stops().size(), 1u) << "the device is told the intro is over";
}

TEST_F(AudioTest, OneShotsEndAfterTheirLengthOverPitchAndPausesHoldThem) {
    AudioSource& jump = MakeSource("jump", 1.5);
    jump.SetPitch(2);
    jump.Play();
    app.RunFrames(1, 0.25f);
    jump.Pause();
    EXPECT_FALSE(jump.isPlaying()) << "a paused source does not count as playing";
    app.RunFrames(8, 0.25f);
    EXPECT_TRUE(device().IsPaused(device().starts().back().voice));
    jump.UnPause();
    app.RunFrames(1, 0.25f);
    EXPECT_TRUE(jump.isPlaying());
    app.RunFrames(1, 0.25f); // 0.75 s heard: the clip at pitch 2 is over
    EXPECT_FALSE(jump.isPlaying());

    AudioSource& hum = MakeSource("hum", 1.0);
    hum.Play();
    engine::AudioListener::SetPause(true);
    app.RunFrames(20, 0.25f);
    EXPECT_TRUE(hum.isPlaying()) << "the global pause holds every sound";
    EXPECT_TRUE(device().globallyPaused());
    engine::AudioListener::SetPause(false);
    app.RunFrames(5, 0.25f);
    EXPECT_FALSE(hum.isPlaying());
}

TEST_F(AudioTest, AThreeDSourceFadesLinearlyToSilenceAtItsMaximumDistance) {
    AudioSource& mine = MakeSource("mine tick", 10);
    mine.SetVolume(0.8f);
    mine.SetSpatialBlend(1);
    mine.SetRolloffMode(engine::AudioRolloffMode::Linear);
    mine.SetMaxDistance(960);
    mine.transform().SetPosition({480, 0, 0});
    listener->transform().SetPosition({0, 0, -10}); // depth does not count
    mine.Play();
    app.Frame(0.02f);
    const auto voice = device().starts().back().voice;
    EXPECT_TRUE(device().starts().back().spatial);
    EXPECT_FLOAT_EQ(device().starts().back().gain, 0.4f);
    EXPECT_FLOAT_EQ(device().starts().back().volume, 0.8f);

    listener->transform().SetPosition({240, 0, 0});
    app.Frame(0.02f);
    EXPECT_FLOAT_EQ(device().GainOf(voice), 0.6f);
    listener->transform().SetPosition({480, 2000, 0});
    app.Frame(0.02f);
    EXPECT_FLOAT_EQ(device().GainOf(voice), 0);
    mine.SetSpatialBlend(0);
    app.Frame(0.02f);
    EXPECT_FLOAT_EQ(device().GainOf(voice), 0.8f) << "a 2D source ignores distance";
    mine.SetMute(true);
    app.Frame(0.02f);
    EXPECT_FLOAT_EQ(device().GainOf(voice), 0);
    mine.SetMute(false);
    listener->SetEnabled(false); // hidden for a full-screen video
    app.Frame(0.02f);
    EXPECT_FLOAT_EQ(device().GainOf(voice), 0) << "nothing is heard without a listener";
}

TEST_F(AudioTest, StoppingDisablingAndDestroyingSilenceTheVoice) {
    AudioSource& a = MakeSource("a", 5);
    a.Play();
    a.Stop();
    app.Frame(0.02f);
    EXPECT_TRUE(device().starts().empty()) << "started and stopped within one frame: never heard";

    a.Play();
    app.Frame(0.02f);
    const auto first = device().starts().back().voice;
    a.Play(); // a restart is a new voice
    app.Frame(0.02f);
    const auto second = device().starts().back().voice;
    EXPECT_NE(first, second);
    EXPECT_EQ(device().stops(), (std::vector<engine::VoiceId>{first}));

    a.gameObject().SetActive(false);
    EXPECT_FALSE(a.isPlaying());
    app.Frame(0.02f);
    EXPECT_EQ(device().stops().back(), second);

    {
        engine::ScopedLogCapture capture;
        a.Play();
        EXPECT_FALSE(a.isPlaying());
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "disabled audio source"));
    }
    a.gameObject().SetActive(true);
    a.Play();
    app.Frame(0.02f);
    const auto third = device().starts().back().voice;
    engine::Destroy(a.gameObject());
    app.Frame(0.02f); // freed at this frame's end
    app.Frame(0.02f);
    EXPECT_EQ(device().stops().back(), third);

    AudioSource& silent = GameObject::Create("no clip").AddComponent<AudioSource>();
    engine::ScopedLogCapture capture;
    silent.Play();
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no clip"));
}

// A device that counts its own samples, as a sound card's callback would.
class CountingDevice final : public engine::AudioDevice {
public:
    explicit CountingDevice(double* seconds) : seconds_(seconds) {}
    void Start(const engine::VoiceStart& start) override { starts.push_back(start.dspTime); }
    void Stop(engine::VoiceId) override {}
    void SetPaused(engine::VoiceId, bool) override {}
    void SetGain(engine::VoiceId, float, float) override {}
    void SetGlobalPause(bool) override {}
    double SampleClock() const override { return *seconds_; }
    std::vector<double> starts;

private:
    double* seconds_;
};

TEST_F(AudioTest, TheClockFollowsADeviceSampleClockAndNeverGoesBack) {
    auto& system = app.GetSystem<engine::AudioSystem>();
    double played = 100; // the device had run before the game took it
    auto owned = std::make_unique<CountingDevice>(&played);
    CountingDevice& counting = *owned;
    system.SetDevice(std::move(owned));
    EXPECT_DOUBLE_EQ(engine::AudioSettings::dspTime(), 0.75) << "taking the device moves the clock nowhere";

    app.Frame(0.25f); // real time runs on, the device has played nothing yet
    EXPECT_DOUBLE_EQ(engine::AudioSettings::dspTime(), 0.75);
    played = 100.5;
    EXPECT_DOUBLE_EQ(engine::AudioSettings::dspTime(), 1.25);
    MakeSource("jump", 1).PlayScheduled(1.5);
    app.Frame(0.01f);
    EXPECT_EQ(counting.starts, (std::vector<double>{1.5}));

    played = 90; // a device that restarts its count
    EXPECT_DOUBLE_EQ(engine::AudioSettings::dspTime(), 1.25);
    system.SetDevice(nullptr); // back on real time, from where the clock stood
    EXPECT_DOUBLE_EQ(engine::AudioSettings::dspTime(), 1.25);
    app.Frame(0.5f);
    EXPECT_DOUBLE_EQ(engine::AudioSettings::dspTime(), 1.75);
}

} // namespace
