#include "engine/core/Log.h"

#include <cstdio>

// Runs the game without a window. Until the frame loop exists it only reports that it started.
int main() {
    engine::Log::Info("blockclimb headless runner " BLOCKCLIMB_VERSION);
    std::puts("blockclimb: headless runner started; nothing to run yet");
    return 0;
}
