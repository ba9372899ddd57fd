/*
 * Splits elapsed time into frame times; outside vsync, pending_ carries what is left over from one
 * call to the next.
 */
#include "engine/frontend/FramePacer.h"

#include <algorithm>

namespace engine::frontend {

void FramePacer::SetRate(int framesPerSecond) {
    step_ = 1.0 / (framesPerSecond >= 1 ? framesPerSecond : 60);
}

const std::vector<float>& FramePacer::Advance(double elapsed, bool vsync) {
    frames_.clear();
    elapsed = std::max(0.0, elapsed);
    if (vsync) {
        frames_.push_back(static_cast<float>(elapsed));
        return frames_;
    }
    pending_ += elapsed;
    if (pending_ > kMaxCatchUp) {
        frames_.push_back(static_cast<float>(pending_));
        pending_ = 0;
        return frames_;
    }
    // At 60 per second, 0.04 s gives two steps of about 0.0167 and leaves about 0.0067 pending.
    while (pending_ >= step_) {
        frames_.push_back(static_cast<float>(step_));
        pending_ -= step_;
    }
    return frames_;
}

double FramePacer::SecondsUntilNextFrame() const {
    return std::max(0.0, step_ - pending_);
}

} // namespace engine::frontend
