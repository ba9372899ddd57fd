#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;

std::shared_ptr<const engine::skeleton::SkeletonData> CreatureData() {
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    data->name = "creature";
    data->slots = {{"body", engine::Color::White(), ""}, {"eyes", engine::Color::White(), ""}};
    data->animations = {
        {"Walk", 0.4f, {{"step", 0.1f}, {"step", 0.3f}}},
        {"Idle", 1.2f, {{"blink", 0.6f}}},
        {"JumpStart", 0.15f, {}},
        {"JumpMiddle", 0.2f, {}},
        {"JumpEnd", 0.25f, {}},
    };
    return data;
}

// One animation step of a busy scene: 5,000 running tweens (moves, scales, turns, fades, jumps and shakes,
// some inside sequences) and 300 skeletons looping and queueing clips with listeners on their notices.
void AnimateStep(benchmark::State& state) {
    engine::App app;
    auto& tweens = engine::tween::TweenManager::Instance();
    auto& skeletons = app.GetSystem<engine::skeleton::SkeletonSystem>();
    const auto data = CreatureData();
    int notices = 0;

    for (int i = 0; i < 1000; ++i) {
        auto& object = engine::GameObject::Create("block");
        auto& t = object.transform();
        const float phase = static_cast<float>(i % 17) * 0.1f;
        engine::tween::DOMoveY(t, 15.0f, 0.4f).SetRelative().SetLoops(-1, LoopType::Yoyo).SetDelay(phase);
        engine::tween::DOScale(t, 1.2f, 0.3f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        engine::tween::DOLocalRotate(t, 360.0f, 2.0f, engine::tween::RotateMode::Beyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
        engine::tween::DOShakePosition(t, 0.25f, 10.0f, 10, 90.0f).SetLoops(-1);
        engine::tween::Sequence::Create()
            .Append(engine::tween::DOLocalMoveX(t, 100.0f, 0.5f).SetEase(Ease::OutQuad))
            .AppendInterval(0.1f)
            .AppendCallback([&notices] { ++notices; })
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 300; ++i) {
        auto& object = engine::GameObject::Create("creature");
        auto& anim =
            object.AddComponent<engine::skeleton::SkeletonAnimation>(data, i % 2 ? "Walk" : "Idle", true);
        anim.state().OnEvent().AddCallback(
            &anim,
            [&notices](engine::skeleton::TrackEntry, const engine::skeleton::AnimationEvent&) { ++notices; });
        anim.state().OnComplete().AddCallback(&anim, [&notices, &anim](engine::skeleton::TrackEntry entry) {
            ++notices;
            if (entry.animationName() == "JumpEnd") {
                anim.state().SetAnimation(0, "Walk", true);
            } else if (notices % 7 == 0) {
                anim.state().SetAnimation(0, "JumpStart", false);
                anim.state().AddAnimation(0, "JumpMiddle", false, 0.0f);
                anim.state().AddAnimation(0, "JumpEnd", false, 0.0f);
            }
        });
    }
    const std::size_t running = tweens.ActiveCount();
    constexpr float kFrame = 1.0f / 60.0f;
    const bool runTweens = state.range(0) != 2;
    const bool runSkeletons = state.range(0) != 1;
    for (auto _ : state) {
        if (runTweens) {
            tweens.Update(kFrame, kFrame);
        }
        if (runSkeletons) {
            skeletons.Advance(kFrame);
        }
    }
    state.counters["tweens"] = static_cast<double>(running);
    state.counters["skeletons"] = static_cast<double>(skeletons.Count());
    benchmark::DoNotOptimize(notices);
}

// 0: the whole step; 1: the tweens alone; 2: the skeletons alone.
BENCHMARK(AnimateStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
