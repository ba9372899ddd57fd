#pragma once

// The engine's own bookkeeping: the game and the front ends go through the public engine headers.
#ifndef BLOCKCLIMB_ENGINE_INTERNALS
#error "engine/core/detail is internal to the engine; include the public engine headers instead"
#endif

namespace engine::detail {

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float realDeltaTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;

    void Advance(float frameTime);
};

} // namespace engine::detail
