#include "apps/headless/Autoplay.h"
#include "apps/headless/HeadlessOptions.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/FileStore.h"
#include "engine/store/KeyValueStore.h"
#include "game/content/Content.h"
#include "game/content/scenes/SceneBuilders.h"

#include <chrono>
#include <cstdio>

// Runs the game without a window: boots a scene, steps frames of a fixed frame time and reports.
int main(int argc, char** argv) {
    if (headless::WantsAutoplay(argc, argv)) {
        return headless::RunAutoplay(argc, argv);
    }
    headless::Options options;
    if (!headless::Parse(argc, argv, options)) {
        headless::PrintUsage();
        return 2;
    }
    engine::Log::Info("blockclimb headless runner " BLOCKCLIMB_VERSION);
    engine::Store::Install(engine::FileStore::OpenDefault());
    engine::App app;
    engine::Random::SeedLaunch(options.seed);
    game::content::RegisterContent();
    game::content::LoadTerms();
    if (!app.LoadSceneNow(options.scene)) {
        return 1;
    }

    const auto began = std::chrono::steady_clock::now();
    int frames = options.frames;
    if (options.acceptAgreement && frames > 0) {
        app.RunFrames(1, options.frameTime);
        --frames;
        game::content::PressAgreementAccept();
    }
    app.RunFrames(frames, options.frameTime);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    const std::size_t objects = app.objectCount();
    std::printf("blockclimb headless: scene \"%s\", %d frames of %.4f s: %.3f s of game time in %.3f s "
                "(%zu objects)\n",
                engine::SceneManager::GetActiveScene().name().c_str(), engine::Time::frameCount(),
                static_cast<double>(options.frameTime), engine::Time::timeAsDouble(), took, objects);
    // The one way out: destroy hooks run, so a save still due is written.
    app.Shutdown();
    return 0;
}
