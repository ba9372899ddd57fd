/*
 * Runs the game in a window, offscreen for one PNG, or with no drawing at all. Each way builds a
 * GameSession, boots it, and then repeats the same path: input goes into an InputMapper, RunFrame
 * consumes it, and where a picture is wanted Draw turns the session's captured frame into commands
 * for the SdlCanvas. The window loop takes its frame times from the real clock through a
 * FramePacer, while the other two use a fixed step and play the taps and keys of the options by
 * frame number. Input and drawing share one letter-box mapping, so a click lands on what is seen
 * there.
 */
#include "Runner.h"

#include "GameSession.h"
#include "SdlAudio.h"
#include "SdlCanvas.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/frontend/DrawCommands.h"
#include "engine/frontend/FramePacer.h"
#include "engine/frontend/InputMapper.h"
#include "engine/frontend/LetterBox.h"
#include "engine/input/Screen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace desktop {
namespace {

using engine::frontend::InputMapper;
using engine::frontend::Key;

// A fixed step keeps scripted runs independent of the machine's speed: 120 frames are 2 seconds of
// game time.
constexpr float kScriptedFrameTime = 1.0f / 60;

engine::Vector2 EngineScreen() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// The platform's back key counts as Escape; keys outside the key map give nothing and are ignored
// by HandleEvent.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_a:
        return Key::A;
    case SDLK_d:
        return Key::D;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_s:
        return Key::S;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    default:
        return std::nullopt;
    }
}

// The window's drawing surface and how window points map onto it (they differ on high-density screens).
struct Surface {
    int width = 0;
    int height = 0;
    float pointScaleX = 1;
    float pointScaleY = 1;
};

// A 540x960 window with a 1080x1920 output gives scales of 2. If the output size cannot be read,
// the window size stands in and the scales become 1. A window of zero size keeps the default
// scales, which avoids dividing by zero.
Surface SurfaceOf(SDL_Window* window, SDL_Renderer* renderer) {
    Surface surface;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(renderer, &surface.width, &surface.height) != 0) {
        surface.width = windowWidth;
        surface.height = windowHeight;
    }
    if (windowWidth > 0 && windowHeight > 0) {
        surface.pointScaleX = static_cast<float>(surface.width) / static_cast<float>(windowWidth);
        surface.pointScaleY = static_cast<float>(surface.height) / static_cast<float>(windowHeight);
    }
    return surface;
}

engine::frontend::ViewMapping MappingFor(const Surface& surface) {
    return {engine::frontend::FitLetterBox(surface.width, surface.height), EngineScreen()};
}

// One window event into the input mapper; false when the window asks to close.
bool HandleEvent(const SDL_Event& event, const Surface& surface, InputMapper& input, bool& minimized) {
    // Mouse events come in window points, but the mapper works in surface pixels.
    const auto point = [&](float x, float y) {
        return engine::Vector2{x * surface.pointScaleX, y * surface.pointScaleY};
    };
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a finger as a mouse. Those events carry SDL_TOUCH_MOUSEID and are
        // skipped here and below, or one touch would count twice, since the finger events are
        // handled too.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            input.MouseDown(point(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            input.MouseMove(point(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            input.MouseUp(point(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch positions come as fractions of the window.
        const engine::Vector2 at{event.tfinger.x * static_cast<float>(surface.width),
                                 event.tfinger.y * static_cast<float>(surface.height)};
        // The id keeps several fingers apart from press to release.
        const std::int64_t finger = event.tfinger.fingerId;
        if (event.type == SDL_FINGERDOWN) {
            input.FingerDown(finger, at);
        } else if (event.type == SDL_FINGERMOTION) {
            input.FingerMove(finger, at);
        } else {
            input.FingerUp(finger, at);
        }
        break;
    }
    case SDL_KEYDOWN:
        if (const std::optional<Key> key = KeyOf(event.key.keysym.sym)) {
            // Held keys make SDL send repeated key-down events; the flag lets the mapper tell them
            // from a fresh press.
            input.KeyDown(*key, (event.key.keysym.mod & KMOD_SHIFT) != 0, event.key.repeat != 0);
        }
        break;
    case SDL_KEYUP:
        if (const std::optional<Key> key = KeyOf(event.key.keysym.sym)) {
            input.KeyUp(*key);
        }
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input.FocusChanged(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            input.FocusChanged(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // The state goes to two places: the caller's flag stops drawing and changes how the
            // loop waits, and the mapper is told as well.
            minimized = true;
            input.MinimizedChanged(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized = false;
            input.MinimizedChanged(false);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return true;
}

// Shows the session's last captured frame, so a frame must have been captured first. The drawer
// and the list come from the caller, which lets the window loop reuse them from frame to frame.
void Draw(GameSession& session, SDL_Renderer* renderer, SdlCanvas& canvas, const Surface& surface,
          engine::frontend::FrameDrawer& drawer, engine::frontend::DrawCommandList& list) {
    drawer.Build(session.renderFrame(), MappingFor(surface), list);
    canvas.Draw(list);
    SDL_RenderPresent(renderer);
}

// Plays the scripted taps and keys that fall on this frame.
void PlayScript(const Options& options, int frame, const Surface& surface, InputMapper& input) {
    for (const ScriptedTap& tap : options.taps) {
        // Script positions are window points and are scaled like real mouse events.
        const engine::Vector2 at{tap.x * surface.pointScaleX, tap.y * surface.pointScaleY};
        // A tap at frame 12 presses at 12 and releases at 13. Frames count from 0 in the caller's
        // loop and do not include those Boot ran.
        if (tap.frame == frame) {
            input.MouseDown(at);
        } else if (tap.frame + 1 == frame) {
            input.MouseUp(at);
        }
    }
    for (const ScriptedKey& key : options.keys) {
        for (const Key k : key.keys) {
            // A key at frame 10 goes down at 10 and comes up at 12, so it is held through two
            // frames.
            if (key.frame == frame) {
                input.KeyDown(k, key.shift, false);
            } else if (key.frame + 2 == frame) {
                input.KeyUp(k);
            }
        }
    }
}

// The file is written only if reading the pixels succeeded, and the temporary surface is freed
// either way.
bool SavePng(SDL_Renderer* renderer, const Surface& surface, const std::string& path) {
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, surface.width, surface.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (pixels == nullptr) {
        return false;
    }
    bool saved =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) == 0 &&
        IMG_SavePNG(pixels, path.c_str()) == 0;
    SDL_FreeSurface(pixels);
    return saved;
}

// Owns the window and renderer and releases them in reverse order of creation. The null checks let
// a Video that OpenVideo left half-built be destroyed as well.
struct Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;

    ~Video() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// On failure, whatever was already made stays in the Video, whose destructor cleans it up.
bool OpenVideo(const Options& options, Video& video) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error(engine::Format("No display: {0}", SDL_GetError()));
        return false;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    video.window = SDL_CreateWindow("blockclimb", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (video.window == nullptr) {
        engine::Log::Error(engine::Format("No window: {0}", SDL_GetError()));
        return false;
    }
    video.renderer =
        SDL_CreateRenderer(video.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing when no accelerated renderer with vsync can be had.
    if (video.renderer == nullptr) {
        video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (video.renderer == nullptr) {
        engine::Log::Error(engine::Format("No renderer: {0}", SDL_GetError()));
        return false;
    }
    SDL_RendererInfo info{};
    // Asks what the renderer really does, not what was requested, because the main loop relies on
    // Present waiting when this is true.
    video.vsync =
        SDL_GetRendererInfo(video.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

} // namespace

int RunWindow(const Options& options) {
    // Declared first so that it is destroyed last: the canvas below holds textures that belong to
    // this renderer.
    Video video;
    if (!OpenVideo(options, video)) {
        std::fputs("blockclimb: no display is available. A picture of the game can be made without one:\n"
                   "  blockclimb --screenshot /tmp/blockclimb.png --frames 120\n",
                   stderr);
        return 1;
    }
    GameSession session(options);
    auto mixer = std::make_shared<engine::frontend::Mixer>(48000);
    SdlAudio audio(mixer);
    // The mixer is connected before its callback starts and before Boot loads a scene. Without a
    // device neither happens, and the game goes on.
    if (audio.open()) {
        session.UseMixer(mixer);
        audio.Play();
    }
    if (!session.Boot()) {
        return 1;
    }
    SdlCanvas canvas(video.renderer);
    engine::frontend::FrameDrawer drawer;
    engine::frontend::DrawCommandList list;
    InputMapper input;
    engine::frontend::FramePacer pacer(engine::Time::targetFrameRate());
    bool minimized = false;
    bool open = true;
    // The clock starts after Boot, so loading time does not count towards the first frame.
    auto last = std::chrono::steady_clock::now();
    while (open && !session.finished()) {
        Surface surface = SurfaceOf(video.window, video.renderer);
        input.SetMapping(MappingFor(surface));
        SDL_Event event;
        // A minimised window waits for its events instead of spinning.
        if (minimized && SDL_WaitEventTimeout(&event, 100) != 0) {
            open = HandleEvent(event, surface, input, minimized);
        }
        // Stops at a close request, leaving later events unread.
        while (open && SDL_PollEvent(&event) != 0) {
            open = HandleEvent(event, surface, input, minimized);
        }
        if (!open) {
            // The pass still goes on to the frames below after a close, and the loop ends
            // afterwards.
            session.RequestQuit();
        }
        // The events may have resized the window, so size and mapping are taken again before
        // anything is run or drawn.
        surface = SurfaceOf(video.window, video.renderer);
        input.SetMapping(MappingFor(surface));

        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // The target rate is read on each pass because the game may change it while running.
        pacer.SetRate(engine::Time::targetFrameRate());
        // A minimised window is not presented, so nothing would wait for the display; it is paced
        // by the sleep below instead.
        const bool vsync = video.vsync && !minimized;
        const std::vector<float>& frames = pacer.Advance(elapsed, vsync);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // One pass may owe no frame or several. Only the last is captured, since the earlier
            // ones would be drawn over unseen: with three frames, just the one at index 2.
            session.RunFrame(frames[i], input, !minimized && i + 1 == frames.size());
        }
        if (!frames.empty() && !minimized) {
            Draw(session, video.renderer, canvas, surface, drawer, list);
        }
        if (!vsync) {
            // Without vsync the loop must sleep by itself or it would spin. The cast drops
            // fractions, so 16.6 ms asks for 16, and the next pass makes up the remainder.
            SDL_Delay(static_cast<Uint32>(pacer.SecondsUntilNextFrame() * 1000));
        }
    }
    return 0;
}

int RunScreenshot(const Options& options) {
    // A software renderer drawing into memory: no display and no video driver is needed, and the picture is
    // the same one a window shows.
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (renderer == nullptr) {
        engine::Log::Error(engine::Format("No offscreen renderer: {0}", SDL_GetError()));
        // SDL_FreeSurface accepts null, so this also covers a target that could not be made.
        SDL_FreeSurface(target);
        return 1;
    }
    // The lambda's scope ends the session and the canvas, with its textures, before the renderer
    // and target are destroyed below, whichever return is taken.
    const int code = [&] {
        GameSession session(options);
        if (!session.Boot()) {
            return 1;
        }
        SdlCanvas canvas(renderer);
        canvas.FillDirectlyInto(target);
        InputMapper input;
        // Image pixels and script points are the same here, so both scales are 1.
        const Surface surface{options.width, options.height, 1, 1};
        input.SetMapping(MappingFor(surface));
        for (int frame = 0; frame < options.frames && !session.finished(); ++frame) {
            PlayScript(options, frame, surface, input);
            // Only the final frame is captured: with 120 frames, the one numbered 119.
            session.RunFrame(kScriptedFrameTime, input, frame + 1 == options.frames);
        }
        // With no frames the loop captures nothing, so the state that Boot left is taken instead.
        if (options.frames == 0) {
            session.CaptureNow();
        }
        engine::frontend::FrameDrawer drawer;
        engine::frontend::DrawCommandList list;
        Draw(session, renderer, canvas, surface, drawer, list);
        if (!SavePng(renderer, surface, options.screenshot)) {
            engine::Log::Error(engine::Format("The screenshot \"{0}\" was not written: {1}",
                                              options.screenshot, SDL_GetError()));
            return 1;
        }
        std::printf("blockclimb: %d frames, %zu draw commands, screenshot %s (%dx%d)\n", session.framesRun(),
                    list.commands.size(), options.screenshot.c_str(), surface.width, surface.height);
        return 0;
    }();
    // The renderer draws into the target, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return code;
}

int RunHeadless(const Options& options) {
    GameSession session(options);
    if (!session.Boot()) {
        return 1;
    }
    InputMapper input;
    // Nothing is drawn, yet scripted taps still need a picture size to be mapped into the game.
    input.SetMapping({engine::frontend::FitLetterBox(options.width, options.height), EngineScreen()});
    const Surface surface{options.width, options.height, 1, 1};
    for (int frame = 0; frame < options.frames && !session.finished(); ++frame) {
        PlayScript(options, frame, surface, input);
        session.RunFrame(kScriptedFrameTime, input, false);
    }
    std::printf("blockclimb: %d frames headless\n", session.framesRun());
    return 0;
}

} // namespace desktop
