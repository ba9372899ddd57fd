#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "support/Headless.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::tween::Ease;
using engine::tween::RotateMode;
using engine::tween::Tween;
using engine::tween::TweenManager;

constexpr float kTenth = 0.1f;

// A tinted component, as a sprite or an image would be.
class Tint : public engine::Component, public engine::HasColor {
public:
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    Color color = Color::White();
};

// Something with an anchored position, as an interface rectangle has.
// A tween target must say when it dies; this one lives as long as the test.
struct Panel {
    Vector2 anchored;
    std::shared_ptr<int> life = std::make_shared<int>(0);
    Vector2 anchoredPosition() const { return anchored; }
    void SetAnchoredPosition(const Vector2& v) { anchored = v; }
    std::weak_ptr<const void> LifeToken() const { return life; }
};

// Notes, in LateUpdate, the x its object stands at, to show tweens advance between Update and LateUpdate.
class Watcher : public engine::Component {
public:
    std::string* notes = nullptr;
    void Update() override {
        if (!started) {
            started = true;
            engine::tween::DOMoveX(transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
        }
    }
    void LateUpdate() override { *notes += std::to_string(static_cast<int>(transform().position().x)) + " "; }
    bool started = false;
};

class Waiter : public engine::Component {
public:
    std::string* notes = nullptr;
    engine::Routine Run(Tween tween) {
        *notes += "wait ";
        co_await tween;
        *notes += "resumed ";
    }
};

class TweenFrameTest : public support::HeadlessTest {};

TEST_F(TweenFrameTest, TweensAdvanceInTheFramesAnimationStepOnTheEngineClock) {
    std::string notes;
    auto& watcher = MakeWith<Watcher>("mover");
    watcher.notes = &notes;
    Step(1, kTenth); // the tween made in Update already takes this frame's time
    Step(1, kTenth);
    EXPECT_EQ(notes, "1 2 ");
    engine::Time::SetTimeScale(0.5f);
    Step(2, kTenth);
    EXPECT_NEAR(watcher.transform().position().x, 3.0f, 1e-4f);
    engine::Time::SetTimeScale(0.0f);
    Step(3, kTenth);
    EXPECT_NEAR(watcher.transform().position().x, 3.0f, 1e-4f);
}

TEST_F(TweenFrameTest, UnscaledTweensRunWhileTheEngineIsStopped) {
    auto& object = Make("fade");
    auto& tint = object.AddComponent<Tint>();
    engine::tween::DOFade(tint, 0.0f, 0.5f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    engine::Time::SetTimeScale(0.0f);
    Step(2, kTenth);
    EXPECT_NEAR(tint.color.a, 0.6f, 1e-4f);
    engine::tween::DOColor(tint, Color(0.2f, 0.2f, 0.2f, 1.0f), 1.0f).Complete();
    EXPECT_EQ(tint.color, Color(0.2f, 0.2f, 0.2f, 1.0f));
}

TEST_F(TweenFrameTest, RealTimeFadesKeepRealTimeThroughAStall) {
    auto& tint = Make("cover").AddComponent<Tint>();
    engine::tween::DOFade(tint, 0.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    auto& scaled = Make("scaled").AddComponent<Tint>();
    engine::tween::DOFade(scaled, 0.0f, 1.0f).SetEase(Ease::Linear);
    Step(1, 0.75f); // a stall: the engine's frame is clamped to a third of a second, real time is not
    EXPECT_NEAR(tint.color.a, 0.25f, 1e-4f);
    EXPECT_NEAR(scaled.color.a, 2.0f / 3.0f, 1e-4f);
}

TEST_F(TweenFrameTest, TweensOfADestroyedObjectEndSilentlyAndKillsReachEveryBase) {
    auto& object = Make("doomed");
    auto& tint = object.AddComponent<Tint>();
    int completes = 0;
    const Tween move =
        engine::tween::DOMove(object.transform(), {100, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    const Tween fade = engine::tween::DOFade(tint, 0.0f, 1.0f).OnComplete([&] { ++completes; });
    engine::tween::DOScale(object.transform(), 2.0f, 1.0f);
    Step(1, kTenth);
    EXPECT_EQ(engine::tween::KillTweensOf(object.transform()), 2u) << "the move and the scale";
    EXPECT_EQ(engine::tween::KillTweensOf(static_cast<engine::Component&>(tint)), 1u) << "made as a tint";
    EXPECT_FALSE(fade.IsActive());

    auto& other = Make("other");
    const Tween late =
        engine::tween::DOMove(other.transform(), {100, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    Step(1, kTenth);
    engine::Destroy(other);
    Step(1, kTenth); // destroyed at the end of this frame
    Step(1, kTenth);
    EXPECT_FALSE(late.IsActive());
    late.Complete();
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(move.IsComplete());
}

TEST_F(TweenFrameTest, ARoutineResumesWhenItsTweenEnds) {
    std::string notes;
    auto& waiter = MakeWith<Waiter>("waiter");
    waiter.notes = &notes;
    const Tween tween = engine::tween::DOLocalMoveY(waiter.transform(), 5.0f, 0.25f);
    waiter.StartRoutine(waiter.Run(tween));
    EXPECT_EQ(notes, "wait ");
    Step(2, kTenth);
    EXPECT_EQ(notes, "wait ");
    Step(2, kTenth);
    EXPECT_EQ(notes, "wait resumed ");
    EXPECT_FLOAT_EQ(waiter.transform().localPosition().y, 5.0f);
}

TEST_F(TweenFrameTest, TurnsTakeTheShortWayUnlessToldToGoAround) {
    auto& object = Make("turner");
    object.transform().SetLocalEulerAngles({0, 0, 350});
    engine::tween::DOLocalRotate(object.transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
    Step(2, 0.25f); // frames are at most a third of a second
    EXPECT_NEAR(object.transform().localEulerAngles().z, 360.0f, 1e-3f);
    Step(2, 0.25f); // frames are at most a third of a second
    EXPECT_NEAR(object.transform().localEulerAngles().z, 370.0f, 1e-3f);

    object.transform().SetLocalEulerAngles({0, 0, 0});
    engine::tween::DOLocalRotate(object.transform(), 720.0f, 1.0f, RotateMode::Beyond360)
        .SetEase(Ease::Linear);
    Step(2, 0.25f); // frames are at most a third of a second
    EXPECT_NEAR(object.transform().localEulerAngles().z, 360.0f, 1e-3f);
    engine::tween::DORotate(object.transform(), 90.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Step(2, 0.25f); // frames are at most a third of a second
    // The relative turn began at 540, where the first stood a frame later, and as the later tween it wins.
    EXPECT_NEAR(object.transform().localEulerAngles().z, 585.0f, 1e-3f);
}

TEST_F(TweenFrameTest, ARelativeMoveCompletedOnTheSpotMovesAtOnce) {
    auto& object = Make("copy");
    object.transform().SetLocalPosition({0, 0, 0});
    engine::tween::DOLocalMoveY(object.transform(), -1000.0f, 1.0f).SetRelative().Complete();
    EXPECT_EQ(object.transform().localPosition(), Vector3(0, -1000, 0));
    engine::tween::DOScale(object.transform(), 0.75f, 0.0f);
    EXPECT_EQ(object.transform().localScale(), Vector3(1, 1, 1))
        << "a zero-length tween waits for the next update";
    Step(1, kTenth);
    EXPECT_EQ(object.transform().localScale(), Vector3(0.75f, 0.75f, 0.75f));
}

TEST_F(TweenFrameTest, ShakesPunchesAndJumpsOfATransformEndWhereTheyShould) {
    auto& block = Make("block");
    block.transform().SetLocalPosition({192, 384, 0});
    engine::tween::DOShakePosition(block.transform(), 0.25f, Vector3(10, 0, 0), 10, 0.0f, false, true);
    engine::tween::DOShakeRotation(block.transform(), 0.25f, Vector3(0, 0, 10), 20, 90.0f, true);
    engine::tween::DOPunchScale(block.transform(), {0.3f, 0.3f, 0.3f}, 0.75f, 10, 1.0f);
    Step(1, kTenth);
    EXPECT_NE(block.transform().localPosition(), Vector3(192, 384, 0));
    EXPECT_EQ(block.transform().localPosition().y, 384.0f);
    Step(10, kTenth);
    EXPECT_EQ(block.transform().localPosition(), Vector3(192, 384, 0));
    EXPECT_EQ(block.transform().localEulerAngles().z, 0.0f);
    EXPECT_EQ(block.transform().localScale(), Vector3(1, 1, 1));

    engine::tween::DOJump(block.transform(), {384, 384, 0}, 120.0f, 1, 0.3f).SetEase(Ease::Linear);
    Step(1, 0.15f);
    EXPECT_NEAR(block.transform().position().y, 384.0f + 120.0f, 1e-3f);
    Step(1, 0.15f);
    EXPECT_EQ(block.transform().position(), Vector3(384, 384, 0));
}

TEST_F(TweenFrameTest, PropertiesOfAnyShapePlugIn) {
    Panel panel;
    engine::tween::DOAnchorPosY(panel, 1000.0f, 0.25f).SetRelative().SetEase(Ease::OutQuad);
    Step(1, 0.25f);
    EXPECT_EQ(panel.anchored, Vector2(0, 1000));
    EXPECT_EQ(engine::tween::KillTweensOf(panel), 0u);
    engine::tween::DOAnchorPos(panel, {5, 5}, 1.0f);
    EXPECT_EQ(engine::tween::KillTweensOf(panel), 1u);
}

TEST_F(TweenFrameTest, EachAppHasItsOwnTweens) {
    auto& object = Make("mover");
    engine::tween::DOMoveX(object.transform(), 10.0f, 1.0f);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
    {
        engine::App other;
        EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
    }
    app.MakeCurrent();
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 1u);
}

} // namespace
