#include "SdlCanvas.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/frontend/DrawCommands.h"
#include "engine/frontend/LetterBox.h"
#include "engine/frontend/Mixer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/content/Content.h"
#include "game/progression/PlayerManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using engine::frontend::DrawCommandList;
using engine::frontend::FitLetterBox;
using engine::frontend::FrameDrawer;
using engine::frontend::ViewMapping;

// An offscreen 540 x 960 software renderer, as the screenshots use.
struct Offscreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Offscreen() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// Builds the frame's lists, turns them into commands and submits them to the software renderer.
void DrawOneFrame(benchmark::State& state) {
    Offscreen offscreen;
    desktop::SdlCanvas canvas(offscreen.renderer);
    canvas.FillDirectlyInto(offscreen.surface);
    FrameDrawer drawer;
    DrawCommandList list;
    const ViewMapping view(FitLetterBox(540, 960), {1080, 1920});
    std::size_t triangles = 0;
    // Where the time goes: the engine's draw lists, their commands, and the renderer's pixels.
    using Clock = std::chrono::steady_clock;
    Clock::duration lists{};
    Clock::duration commands{};
    Clock::duration pixels{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const engine::RenderFrame frame =
            engine::App::Current()->GetSystem<engine::RenderSystem>().BuildFrame();
        const Clock::time_point built = Clock::now();
        drawer.Build(frame, view, list);
        const Clock::time_point listed = Clock::now();
        canvas.Draw(list);
        pixels += Clock::now() - listed;
        commands += listed - built;
        lists += built - start;
        triangles = list.triangleCount();
    }
    const auto perFrameMs = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    };
    state.counters["lists_ms"] = perFrameMs(lists);
    state.counters["commands_ms"] = perFrameMs(commands);
    state.counters["pixels_ms"] = perFrameMs(pixels);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["rects"] = static_cast<double>(list.rects.size());
}

// The gameplay scene of the largest world, booted as the game boots it, with its interface on top.
void GameplayFrame(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::ScopedMemoryStore store;
    engine::Store::Current().SetInt("SEEN_GDPR", 1);
    engine::App app;
    game::content::RegisterContent();
    game::PlayerManager::World = 5;
    if (!app.LoadSceneNow("Gameplay")) {
        state.SkipWithError("no gameplay scene");
        return;
    }
    app.RunFrames(120, 1.0f / 60);
    DrawOneFrame(state);
}
BENCHMARK(GameplayFrame)->Unit(benchmark::kMillisecond);

// A full window of block objects (13 x 21 cells, each with a mark) under a panel of counters and texts:
// what a busy gameplay view asks of the drawing, whatever the scene holds.
void BlockWindowFrame(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    engine::App app;
    const engine::SpriteMark marks[] = {engine::SpriteMark::None,  engine::SpriteMark::Crack,
                                        engine::SpriteMark::Cross, engine::SpriteMark::Barrel,
                                        engine::SpriteMark::Glass, engine::SpriteMark::Ring};
    for (int i = 0; i < 6; ++i) {
        engine::SpriteInfo info;
        info.color = engine::Color{0.3f + 0.1f * i, 0.5f, 0.4f};
        info.mark = marks[i];
        info.shape = i == 5 ? engine::SpriteShape::Circle : engine::SpriteShape::Rectangle;
        engine::SpriteCatalogue::Register(engine::Format("bench/{0}", i), info);
    }
    engine::GameObject& eye = engine::GameObject::Create("Camera");
    eye.transform().SetPosition({0, 0, -10});
    eye.AddComponent<engine::Camera>().SetOrthographicSize(21 * 192 / 2.0f);
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 13; ++x) {
            engine::GameObject& block = engine::GameObject::Create("block");
            block.transform().SetPosition({(x - 6) * 192.0f, (y - 10) * 192.0f, 0});
            block.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Format("bench/{0}", (x + y) % 6));
        }
    }
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < 8; ++i) {
        engine::GameObject& panel = engine::GameObject::Create("panel", &canvas.transform());
        engine::RectTransform& rect = engine::EnsureRectTransform(panel);
        rect.SetSizeDelta({400, 90});
        rect.SetAnchoredPosition({0, -800.0f + 200 * i});
        panel.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.4f});
        engine::GameObject& label = engine::GameObject::Create("label", &panel.transform());
        engine::EnsureRectTransform(label).SetSizeDelta({400, 90});
        label.AddComponent<engine::Text>().SetText(engine::Format("Counter {0}: 12345", i));
    }
    app.RunFrames(2, 1.0f / 60);
    DrawOneFrame(state);
}
BENCHMARK(BlockWindowFrame)->Unit(benchmark::kMillisecond);

// One 10 ms buffer (480 frames at 48 kHz) of 32 voices, some resampled, some looping.
void MixThirtyTwoVoices(benchmark::State& state) {
    engine::frontend::Mixer mixer(48000);
    const auto clip = engine::AudioClip::FromSamples("bench", std::vector<float>(48000, 0.01f), 48000, 1);
    for (engine::VoiceId voice = 1; voice <= 32; ++voice) {
        engine::VoiceStart start;
        start.voice = voice;
        start.clip = clip;
        start.gain = 0.5f;
        start.pitch = 0.75f + 0.05f * static_cast<float>(voice % 10);
        start.loop = true;
        mixer.Start(start);
    }
    std::vector<float> buffer(2 * 480);
    for (auto _ : state) {
        mixer.Mix(buffer.data(), 480);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(MixThirtyTwoVoices)->Unit(benchmark::kMicrosecond);

} // namespace
