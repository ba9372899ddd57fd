#pragma once

namespace engine {

// The clocks of the current app. All read 0 (and setters do nothing) when no app exists.
class Time {
public:
    // A frame time is clamped to this before it is scaled.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr float kFixedDeltaTime = 0.02f;

    // Frame time × engine time scale; inside a physics step, the fixed step (0.02 s of scaled time).
    static float deltaTime();
    // The clamped frame time, not scaled.
    static float unscaledDeltaTime();
    // The frame time as given, neither clamped nor scaled: the step of the real-time clock, which real-time
    // fades and tweens that ignore the time scale run on, so that a stall does not slow them down.
    static float realDeltaTime();
    // Scaled and unscaled time since start-up (sums of the two frame times above).
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    // Real time since the app started: the sum of the frame times as given, not clamped or scaled.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // Frames begun since start-up (1 during the first frame).
    static int frameCount();

    static float timeScale();
    // Negative values are taken as 0.
    static void SetTimeScale(float scale);

    // The frame rate the front end aims for; -1 means its own default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static bool inFixedTimeStep();
};

} // namespace engine
