#pragma once

#include <vector>

namespace engine::frontend {

// Decides the frames a window runs for the real time that passed. Under vsync each presented picture is
// one frame of the measured time. Otherwise frames are fixed steps of the target rate; after a stall of
// more than kMaxCatchUp the lost time is handed over as one measured frame (the engine clamps it, its
// real-time clock stays true) instead of a spiral of catch-up steps.
class FramePacer {
public:
    static constexpr double kMaxCatchUp = 0.25;

    explicit FramePacer(int framesPerSecond = 60) { SetRate(framesPerSecond); }
    // A rate below 1 means 60.
    void SetRate(int framesPerSecond);
    double step() const { return step_; }

    // The frame times to run now, for the seconds elapsed since the last call.
    const std::vector<float>& Advance(double elapsed, bool vsync);
    // How long until the next fixed step is due.
    double SecondsUntilNextFrame() const;
    void Reset() { pending_ = 0; }

private:
    double step_ = 1.0 / 60;
    double pending_ = 0;
    std::vector<float> frames_;
};

} // namespace engine::frontend
