#pragma once

#include "Options.h"
#include "engine/core/App.h"
#include "engine/frontend/InputMapper.h"
#include "engine/frontend/Mixer.h"
#include "engine/render/RenderSystem.h"

#include <memory>
#include <vector>

namespace game {
class QDebugManager;
}

namespace desktop {

// The game as the desktop runs it: the app with its store, seeds and first scene, stepped one frame at a
// time with the frame's input, keeping what the last drawn frame showed.
class GameSession {
public:
    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the first scene (and the asked one after it); false when the game cannot start.
    bool Boot();
    void UseMixer(std::shared_ptr<engine::frontend::Mixer> mixer);

    // Applies the input, runs one frame and, when asked, keeps what it draws.
    void RunFrame(float frameTime, engine::frontend::InputMapper& input, bool draw);
    // The window closed: the game's own quit path ends the run.
    void RequestQuit();
    bool finished() const;

    const engine::RenderFrame& renderFrame() const { return renderFrame_; }
    // Takes the draw lists from the current state, outside a frame.
    void CaptureNow();
    engine::App& app() { return *app_; }
    int framesRun() const { return framesRun_; }

private:
    void Capture();

    Options options_;
    std::unique_ptr<game::QDebugManager> debug_;
    std::unique_ptr<engine::App> app_;
    int drawHook_ = 0;
    bool capture_ = false;
    int framesRun_ = 0;
    engine::frontend::InputFeed feed_;
    engine::RenderFrame renderFrame_;
};

} // namespace desktop
