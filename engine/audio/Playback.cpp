#include "engine/audio/Playback.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Playback::Start(double dspTime) {
    state_ = State::Playing;
    start_ = dspTime;
    position_ = 0;
}

void Playback::Stop() {
    state_ = State::Stopped;
    position_ = 0;
}

void Playback::Pause() {
    if (state_ == State::Playing) {
        state_ = State::Paused;
    }
}

void Playback::UnPause() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
    }
}

bool Playback::Advance(double from, double to, bool globallyPaused, double clipLength, float pitch,
                       bool loop) {
    if (state_ != State::Playing || globallyPaused) {
        return false;
    }
    const double heardFrom = std::max(from, start_);
    if (to <= heardFrom) {
        return false;
    }
    position_ += (to - heardFrom) * std::abs(pitch);
    if (loop) {
        if (clipLength > 0) {
            position_ = std::fmod(position_, clipLength);
        }
        return false;
    }
    if (position_ < clipLength) {
        return false; // a pitch of 0 holds the sound where it is
    }
    state_ = State::Stopped;
    position_ = 0;
    return true;
}

float SpatialGain(float spatialBlend, AudioRolloffMode mode, float maxDistance, float distance) {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const float d = std::max(distance, 0.0f);
    float attenuation = 0;
    if (mode == AudioRolloffMode::Linear) {
        attenuation = maxDistance > 0 ? std::clamp(1 - d / maxDistance, 0.0f, 1.0f) : 0;
    } else {
        attenuation = d <= 1 ? 1 : 1 / d;
    }
    return (1 - blend) + blend * attenuation;
}

} // namespace engine
