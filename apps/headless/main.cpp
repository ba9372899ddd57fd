#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// Runs the game without a window: loads a scene, steps frames of a fixed frame time and reports.
namespace {

struct Options {
    int frames = 600;
    float frameTime = 1.0f / 60.0f;
    std::string scene = "Empty";
    std::optional<std::uint32_t> seed;
};

void PrintUsage() {
    std::puts("usage: blockclimb-headless [--frames N] [--frame-time SECONDS] [--scene NAME] [--seed S]");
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

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    engine::Log::Info("blockclimb headless runner " BLOCKCLIMB_VERSION);
    engine::App app;
    engine::Random::SeedLaunch(options.seed);
    engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    if (!app.LoadSceneNow(options.scene)) {
        return 1;
    }

    const auto began = std::chrono::steady_clock::now();
    app.RunFrames(options.frames, options.frameTime);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    const std::size_t objects = app.engine().world.objectCount();
    std::printf("blockclimb headless: scene \"%s\", %d frames of %.4f s: %.3f s of game time in %.3f s "
                "(%zu objects)\n",
                engine::SceneManager::GetActiveScene().name().c_str(), engine::Time::frameCount(),
                static_cast<double>(options.frameTime), engine::Time::timeAsDouble(), took, objects);
    return 0;
}
