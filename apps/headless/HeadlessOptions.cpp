#include "apps/headless/HeadlessOptions.h"

#include "engine/core/Random.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace headless {

void PrintUsage() {
    std::puts("usage: blockclimb-headless [--frames N] [--frame-time SECONDS] [--scene NAME] [--seed S] "
              "[--accept-agreement]");
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--frame-time" && hasValue) {
            options.frameTime = static_cast<float>(std::atof(argv[++i]));
        } else if (arg == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (arg == "--accept-agreement") {
            options.acceptAgreement = true;
        } else if (arg == "--seed" && hasValue) {
            options.seed = engine::Random::ParseSeed(argv[++i]);
            if (!options.seed) {
                return false;
            }
        } else {
            return false;
        }
    }
    return options.frames >= 0 && options.frameTime >= 0;
}

} // namespace headless
