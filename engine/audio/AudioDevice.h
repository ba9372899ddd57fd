#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <vector>

namespace engine {

using VoiceId = std::uint64_t;

// One sound to start: what, when on the audio clock, and how it is heard right now.
struct VoiceStart {
    VoiceId voice = 0;
    AudioClipRef clip;
    double dspTime = 0;
    float volume = 1; // the source's own volume
    float gain = 1;   // what reaches the speaker: volume, mute, distance and listener
    float pitch = 1;
    bool loop = false;
    bool spatial = false; // 3D
    Vector3 position;
};

// Where the engine's sounds go. The engine keeps the state of every source and tells the device what
// changed once per frame, after the frame's game code ran; the device only makes (or pretends to make)
// the sound. Starts carry their exact time on the audio clock.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Start(const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetGain(VoiceId voice, float gain, float pitch) = 0;
    virtual void SetGlobalPause(bool paused) = 0;
    // The device's own clock, for the audio clock to follow: the seconds of sound it has played (samples
    // played over the sample rate), or a negative value for a device without one. Read on the main thread;
    // a device that counts on its audio thread keeps the count atomic.
    virtual double SampleClock() const { return -1; }
};

// A device that makes no sound and remembers what it was told, for tests and headless runs.
class NullAudioDevice final : public AudioDevice {
public:
    struct StartRecord {
        VoiceId voice = 0;
        std::string clip;
        double dspTime = 0;
        float volume = 1;
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool spatial = false;
        Vector3 position;
    };

    void Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain, float pitch) override;
    void SetGlobalPause(bool paused) override { globallyPaused_ = paused; }

    const std::vector<StartRecord>& starts() const { return starts_; }
    const std::vector<VoiceId>& stops() const { return stops_; }
    // The voice's latest gain as told by a start or a change; -1 for a voice never started.
    float GainOf(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    bool globallyPaused() const { return globallyPaused_; }
    void Clear();

private:
    struct VoiceState {
        VoiceId voice;
        float gain;
        bool paused;
    };
    VoiceState* Find(VoiceId voice);
    const VoiceState* Find(VoiceId voice) const;

    std::vector<StartRecord> starts_;
    std::vector<VoiceId> stops_;
    std::vector<VoiceState> voices_;
    bool globallyPaused_ = false;
};

} // namespace engine
