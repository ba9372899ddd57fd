#pragma once

namespace engine {

// The play state of one sound source against the audio clock. A source counts as playing from the moment
// it is started, also while its scheduled start still lies ahead; paused it does not count as playing, and
// a sound that does not loop stops by itself once its length, divided by the pitch, has been heard.
class Playback {
public:
    enum class State { Stopped, Playing, Paused };

    // Starts (or restarts) from the beginning of the clip at that time of the audio clock.
    void Start(double dspTime);
    void Stop();
    void Pause();
    void UnPause();

    // The audio clock moved from `from` to `to`. Returns true when the sound ended during the move.
    bool Advance(double from, double to, bool globallyPaused, double clipLength, float pitch, bool loop);

    State state() const { return state_; }
    bool isPlaying() const { return state_ == State::Playing; }
    double scheduledStart() const { return start_; }
    // How far into the clip the sound is, in seconds of the clip.
    double position() const { return position_; }

private:
    State state_ = State::Stopped;
    double start_ = 0;
    double position_ = 0;
};

enum class AudioRolloffMode { Logarithmic, Linear };

// How loud a source is heard at a distance from the listener: a 2D source (blend 0) always fully, a 3D one
// (blend 1) linearly quieter to silence at its maximum distance, or for logarithmic roll-off falling with
// the inverse of the distance past one unit. Blends in between mix the two.
float SpatialGain(float spatialBlend, AudioRolloffMode mode, float maxDistance, float distance);

} // namespace engine
