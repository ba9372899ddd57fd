#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Playback.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// Plays one clip at a time on the audio clock. Play starts at the clock's current time and PlayScheduled
// at a given time; either way the source counts as playing at once (see Playback). A 3D source (spatial
// blend 1) is heard quieter with distance from the listener. Disabling the source or its object stops it.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClipRef& clip() const { return clip_; }
    void SetClip(AudioClipRef clip) { clip_ = std::move(clip); }
    // 0..1; values outside are clamped.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    // 0 is 2D, 1 is fully 3D; values outside are clamped.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // Kept for content; no pitch shift from motion is made.
    float dopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float level) { dopplerLevel_ = level; }
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance) { maxDistance_ = distance; }

    void Play();
    // Starts the clip at that time of the audio clock (AudioSettings::dspTime); a time already past starts
    // at once.
    void PlayScheduled(double dspTime);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playback_.isPlaying(); }
    // Seconds into the clip.
    double time() const { return playback_.position(); }

    // What reaches the speaker now: volume, mute, distance to the listener and whether there is one.
    float Gain() const;

    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem& System();

    AudioClipRef clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    float spatialBlend_ = 0;
    float dopplerLevel_ = 1;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    float maxDistance_ = 500;

    Playback playback_;
    VoiceId voice_ = 0;       // the voice of the current play, 0 when none
    VoiceId deviceVoice_ = 0; // the voice the device was told to start, 0 when none
    bool devicePaused_ = false;
    float deviceGain_ = -1;
    float devicePitch_ = 1;
    AudioSystem* system_ = nullptr;
};

// Hears the sounds. Without an enabled listener on an active object everything is silent.
class AudioListener : public Component {
public:
    ~AudioListener() override;
    // The global pause: every source holds where it is until it is lifted.
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

class AudioSettings {
public:
    // The audio clock of the current app in seconds: it runs with real time and holds still within a frame.
    static double dspTime();
};

} // namespace engine
