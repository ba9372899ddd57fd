#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class AudioSystem;
}

namespace engine::frontend {

// The sound a clip makes: its samples, its rate and channels, and its length in frames (a clip may be
// longer than its samples; the rest is silence).
struct ClipSound {
    std::shared_ptr<const std::vector<float>> samples;
    int frequency = 48000;
    int channels = 1;
    std::int64_t lengthFrames = 0;
};

// A short tone in place of a clip that has no samples yet; its pitch follows from the clip's name, so
// each sound is told apart by ear.
ClipSound ToneFor(const std::string& name, double lengthSeconds, int frequency);

// Mixes the engine's voices into interleaved stereo floats on the audio device's thread. The engine tells
// it what to play from the main thread (as an AudioDevice); Mix runs on the device's thread. Voices are
// resampled for their pitch, scaled by their gain, held while paused or under the global pause, and a
// scheduled start begins at its sample of the mixer's clock.
class Mixer final : public AudioDevice {
public:
    explicit Mixer(int sampleRate = 48000);

    int sampleRate() const { return sampleRate_; }
    // The audio clock time that sample 0 stands for; starts are placed against it.
    void SetClockOrigin(double dspTime);
    // The time of the next sample to be mixed, on the audio clock.
    double Clock() const;
    std::int64_t samplesMixed() const;
    std::size_t voiceCount() const;

    void Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain, float pitch) override;
    void SetGlobalPause(bool paused) override;
    // The seconds of sound mixed so far (the global pause included), which the audio clock follows.
    double SampleClock() const override;

    // Fills frames × 2 floats.
    void Mix(float* out, int frames);

private:
    struct Voice {
        ClipSound sound;
        std::int64_t startSample = 0; // on the mixer's clock
        double position = 0;          // in frames of the clip
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };

    ClipSound SoundOf(const AudioClipRef& clip);
    // Adds one voice's part of the buffer; false once it has ended.
    bool MixVoice(Voice& voice, float* out, int frames, std::int64_t firstSample) const;

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::map<VoiceId, Voice> voices_;
    std::map<std::string, ClipSound> tones_; // made on the main thread, once per clip name
    std::int64_t samplesMixed_ = 0;
    double clockOrigin_ = 0;
    bool globallyPaused_ = false;
};

// Makes the mixer, shared with the device's thread, the audio system's device: from now on the audio clock
// follows the mixer's samples, and the mixer places scheduled starts on that same clock. Hook it up while
// the device is paused, so no samples are mixed in between.
void UseMixer(AudioSystem& audio, std::shared_ptr<Mixer> mixer);

} // namespace engine::frontend
