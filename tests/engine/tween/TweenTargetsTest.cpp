#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Vector2;
using engine::tween::Ease;

// The engine's own kinds plug into the tweens by their shape.
static_assert(engine::tween::HasAnchoredPosition<engine::RectTransform>);
static_assert(engine::tween::HasFillAmount<engine::Image>);
static_assert(engine::tween::HasVolume<engine::AudioSource>);
static_assert(engine::tween::HasNormalizedPosition<engine::ScrollRect>);
static_assert(engine::tween::HasHorizontalNormalizedPosition<engine::ScrollRect>);
static_assert(engine::tween::HasVerticalNormalizedPosition<engine::ScrollRect>);

class TweenTargetsTest : public support::HeadlessTest {};

TEST_F(TweenTargetsTest, InterfaceRenderersAndSoundsTween) {
    auto& panel = Make("panel");
    auto& rect = engine::EnsureRectTransform(panel);
    auto& image = panel.AddComponent<engine::Image>();
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& sound = Make("sound").AddComponent<engine::AudioSource>();
    auto& sprite = Make("sprite").AddComponent<engine::SpriteRenderer>();

    engine::tween::DOAnchorPosX(rect, 300.0f, 0.2f).SetEase(Ease::Linear);
    engine::tween::DOFillAmount(image, 0.4f, 0.2f).SetEase(Ease::Linear);
    engine::tween::DOFade(group, 0.0f, 0.2f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    engine::tween::DOVolume(sound, 0.0f, 0.2f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    engine::tween::DOColor(sprite, Color::Black(), 0.2f).SetEase(Ease::Linear);
    Step(2, 0.1f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    EXPECT_FLOAT_EQ(sound.volume(), 0.0f);
    EXPECT_EQ(sprite.GetColor(), Color::Black());
    EXPECT_EQ(engine::tween::KillTweensOf(rect), 0u);
}

TEST_F(TweenTargetsTest, ASkeletonsColourShowsOnTheMeshRendererThatDrawsIt) {
    auto data = std::make_shared<engine::skeleton::SkeletonData>();
    data->animations = {{"Idle", 1.0f, {}}};
    auto& object = Make("lava");
    auto& mesh = object.AddComponent<engine::MeshRenderer>();
    auto& anim = object.AddComponent<engine::skeleton::SkeletonAnimation>(data, "Idle", true);
    engine::tween::DOFade(anim, 0.5f, 0.2f).SetEase(Ease::Linear);
    Step(2, 0.1f);
    EXPECT_FLOAT_EQ(anim.skeleton().GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(mesh.GetColor().a, 0.5f);
}

} // namespace
