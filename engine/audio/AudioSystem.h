#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Vector.h"

#include <memory>
#include <vector>

namespace engine {

class App;
class AudioListener;
class AudioSource;

// The sound of one app: its sources and listeners, the audio clock and the device. At the frame's input
// step the clock's advance is applied to every source (sounds that ran out stop); at the drawing step, after
// the frame's game code, the device is told what changed: starts (with their exact clock times), stops,
// pauses and gains.
class AudioSystem {
public:
    explicit AudioSystem(App& app);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio clock in seconds. It runs with real time, or follows the device's sample clock when the
    // device has one; it never goes back, also when the device changes.
    double dspTime() const;
    // A null device until the front end brings its own.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }
    // The null device, or null when another is in use.
    NullAudioDevice* nullDevice();

    bool paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    // The first enabled listener on an active object, or null.
    AudioListener* listener() const;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    VoiceId NewVoice() { return nextVoice_++; }
    void QueueStart(AudioSource& source);
    void QueueStop(VoiceId voice);

    // The clock moved on to the frame's time.
    void AdvanceClock();
    // Tells the device what changed.
    void Flush();

private:
    App& app_;
    int inputHook_ = 0;
    int drawHook_ = 0;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioSource*> pendingStarts_;
    std::vector<VoiceId> pendingStops_;
    VoiceId nextVoice_ = 1;
    double lastClock_ = 0;
    // The clock is base_ plus what its source (device or real time) counted since sourceStart_.
    double base_ = 0;
    double sourceStart_ = 0;
    bool followsDevice_ = false;
    mutable double lastReported_ = 0;
    bool paused_ = false;
    bool devicePaused_ = false;
};

} // namespace engine
