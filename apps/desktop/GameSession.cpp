/*
 * Prepares the store and random seeds, builds the engine's App with the game content, and advances
 * it one frame at a time. Construction comes first, then Boot loads the opening scene, and after
 * that RunFrame hands over the input and steps the App. A hook on the App's Draw step stores the
 * built render frame in the session, but only while RunFrame has raised the capture flag, so
 * frames that will not be shown skip that work.
 */
#include "GameSession.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/store/FileStore.h"
#include "engine/store/KeyValueStore.h"
#include "game/content/Content.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/framework/QDebugManager.h"

#include <filesystem>

namespace desktop {
namespace {

constexpr const char* kFirstScene = "GDPR";
constexpr const char* kStandInScene = "Empty";

// The folder override has to come before DataFolder is read. If the folder cannot be made, the
// function returns before a FileStore is installed.
void OpenStore(const Options& options) {
    if (!options.dataDir.empty()) {
        engine::Application::SetDataFolder(options.dataDir);
    }
    const std::filesystem::path folder = engine::Application::DataFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error(
            engine::Format("Data folder \"{0}\" cannot be made ({1}); the profile is kept in memory only",
                           folder.string(), error.message()));
        return;
    }
    engine::Store::Install(std::make_unique<engine::FileStore>(folder));
}

} // namespace

GameSession::GameSession(const Options& options) : options_(options) {
    OpenStore(options_);
    if (options_.seed) {
        game::DebugSwitches switches;
        // ParseOptions accepts seeds from 1 to 2147483647, so the value fits a signed int
        // unchanged.
        switches.WorldGenSeed = static_cast<int>(*options_.seed);
        debug_ = std::make_unique<game::QDebugManager>(switches);
    }
    engine::Random::SeedLaunch(options_.seed);
    app_ = std::make_unique<engine::App>();
    game::content::RegisterContent();
    game::content::LoadTerms();
    drawHook_ = app_->AddStepHook(engine::FrameStep::Draw, [this] {
        if (capture_) {
            Capture();
        }
    });
}

// The hook's lambda holds this session, so it is removed first. The App is shut down and destroyed
// before Save, so anything stored on the way out is still written.
GameSession::~GameSession() {
    app_->RemoveStepHook(drawHook_);
    app_->Shutdown();
    app_.reset();
    engine::Store::Current().Save();
}

bool GameSession::Boot() {
    std::string first = kFirstScene;
    if (!engine::SceneManager::Exists(first)) {
        engine::Log::Warning(
            engine::Format("No scene \"{0}\" is registered; starting an empty scene", first));
        engine::SceneManager::Register(kStandInScene, [](engine::Scene&) {});
        first = kStandInScene;
    }
    if (!app_->LoadSceneNow(first)) {
        return false;
    }
    engine::frontend::InputMapper none;
    if (options_.acceptAgreement) {
        // As a player would: the agreement screen's accept button, once the first frame has shown it.
        RunFrame(1.0f / 60, none, false);
        game::content::PressAgreementAccept();
    }
    if (!options_.scene.empty()) {
        // The asked scene comes once a frame has made the start-up managers.
        RunFrame(1.0f / 60, none, false);
        // An unknown asked scene is logged but not fatal; only the first scene decides Boot's
        // result.
        if (!app_->LoadSceneNow(options_.scene)) {
            engine::Log::Error(
                engine::Format("--scene \"{0}\" is not a scene; staying in \"{1}\"", options_.scene, first));
        }
    }
    // The frames run here count in framesRun_: with both an accepted agreement and an asked scene,
    // a run of 120 frames reports 122.
    return true;
}

void GameSession::UseMixer(std::shared_ptr<engine::frontend::Mixer> mixer) {
    engine::frontend::UseMixer(app_->GetSystem<engine::AudioSystem>(), std::move(mixer));
}

void GameSession::RunFrame(float frameTime, engine::frontend::InputMapper& input, bool draw) {
    input.BeginFrame();
    // Actions are applied before Frame so that this very frame sees them.
    feed_.Apply(input.TakeActions(), *app_);
    capture_ = draw;
    app_->Frame(frameTime);
    capture_ = false;
    ++framesRun_;
}

void GameSession::RequestQuit() {
    engine::Application::Quit();
}

bool GameSession::finished() const {
    return app_->quitRequested() || engine::Application::QuitRequested();
}

void GameSession::Capture() {
    renderFrame_ = app_->GetSystem<engine::RenderSystem>().BuildFrame();
}

void GameSession::CaptureNow() {
    Capture();
}

} // namespace desktop
