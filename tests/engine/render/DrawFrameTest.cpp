#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/DeviceDisplay.h"
#include "engine/platform/MoviePlayback.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RewardedAdSdk.h"
#include "engine/platform/StandInPanels.h"
#include "engine/platform/WebView.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Headless.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Color;
using engine::DrawStep;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class DrawFrameTest : public support::HeadlessTest {
protected:
    void SetUp() override {
        engine::SpriteCatalogue::Clear();
        engine::SpriteCatalogue::Register("block", {{192, 192}, Color(0.5f, 1, 1, 1)});
    }
    void TearDown() override {
        engine::SpriteCatalogue::Clear();
        engine::PlatformServices::Reset();
        engine::ActivityIndicator::Stop();
    }

    engine::Camera& MakeCamera(const std::string& name, Vector3 position, float depth = 0) {
        GameObject& object = Make(name);
        object.transform().SetPosition(position);
        auto& camera = object.AddComponent<engine::Camera>();
        camera.SetDepth(depth);
        return camera;
    }

    engine::SpriteRenderer& MakeSprite(const std::string& name, Vector3 position, const std::string& layer,
                                       int order = 0) {
        GameObject& object = Make(name);
        object.transform().SetPosition(position);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite("block");
        renderer.SetSortingLayerName(layer);
        renderer.SetSortingOrder(order);
        return renderer;
    }

    // A rectangle under `parent`, placed by its lower left corner in the parent's rectangle.
    GameObject& Box(const std::string& name, engine::Transform& parent, Vector2 lowerLeft, Vector2 size) {
        GameObject& object = Make(name, &parent);
        engine::RectTransform& rect = engine::EnsureRectTransform(object);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(lowerLeft);
        return object;
    }

    engine::RenderFrame BuildFrame() { return app.GetSystem<engine::RenderSystem>().BuildFrame(); }

    // What each camera draws, in order, by object name; then the overlay items.
    static std::vector<std::vector<std::string>> Order(const engine::RenderFrame& frame) {
        std::vector<std::vector<std::string>> order;
        for (const engine::CameraFrame& camera : frame.cameras) {
            std::vector<std::string> names;
            for (const DrawStep& step : camera.steps) {
                names.push_back(step.source == DrawStep::Source::World ? camera.items[step.index].name
                                                                       : frame.ui[step.index].name);
            }
            order.push_back(std::move(names));
        }
        std::vector<std::string> overlay;
        for (const engine::UiDrawItem& item : frame.ui) {
            if (item.overlay()) {
                overlay.push_back(item.name);
            }
        }
        order.push_back(std::move(overlay));
        return order;
    }
};

std::shared_ptr<const engine::skeleton::SkeletonData> BadgeData() {
    using namespace engine::skeleton;
    auto data = std::make_shared<SkeletonData>();
    data->name = "badge";
    data->slots = {SlotData{"body", Color(1, 0, 0, 1), "body"}, SlotData{"hat", Color::White(), ""},
                   SlotData{"eye", Color::White(), "eye"}};
    auto skin = std::make_shared<Skin>("default");
    auto body = std::make_shared<RegionAttachment>("body", "block", 100.0f, 50.0f);
    body->x = 10;
    body->UpdateOffset();
    auto eye = std::make_shared<RegionAttachment>("eye", "pupil", 20.0f, 10.0f);
    eye->rotation = 90;
    eye->color = Color(1, 1, 1, 0.5f);
    eye->UpdateOffset();
    skin->SetAttachment(0, "body", body);
    skin->SetAttachment(2, "eye", eye);
    data->skins = {skin};
    data->animations = {Animation{"idle", 1.0f, {}}, Animation{"wave", 4.0f, {}}};
    return data;
}

engine::skeleton::SkeletonAnimation& AddSkeleton(GameObject& object) {
    object.AddComponent<engine::MeshRenderer>();
    return object.AddComponent<engine::skeleton::SkeletonAnimation>(BadgeData(), "idle", true);
}

TEST_F(DrawFrameTest, ItemsCarryTheirMaterialFloatsAndCamerasTheirClearMode) {
    MakeCamera("Main Camera", {540, 960, -10});
    MakeCamera("Overlay Camera", {540, 960, -10}, 1).SetClearFlags(engine::CameraClearFlags::Depth);
    auto blink = engine::Material::Create("Blink", {{"_Blink", 0}});
    MakeSprite("lit", {540, 960, 0}, "Player").SetSharedMaterial(blink);
    MakeSprite("plain", {540, 960, 0}, "Blocks");
    blink->SetFloat("_Blink", 1);

    const engine::RenderFrame frame = BuildFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(frame.cameras[1].clearFlags, engine::CameraClearFlags::Depth);
    const auto& items = frame.cameras[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].name, "lit");
    EXPECT_EQ(items[1].material, "Blink");
    EXPECT_EQ(items[1].MaterialFloat("_Blink"), 1);
    EXPECT_EQ(items[0].MaterialFloat("_Blink", -1), -1) << "no material: the fallback";
}

TEST_F(DrawFrameTest, SkeletonsDrawAsTheirVisibleSlotsAttachments) {
    MakeCamera("Main Camera", {540, 960, -10});
    GameObject& badge = Make("badge");
    badge.transform().SetPosition({540, 960, 0});
    badge.transform().SetLocalScale({2, 2, 1});
    auto& skeleton = AddSkeleton(badge);
    skeleton.skeleton().SetColor(Color(1, 1, 1, 0.5f));
    skeleton.state().SetAnimation(1, "wave", false);
    Step(15, 0.1f);

    const engine::RenderFrame frame = BuildFrame();
    ASSERT_EQ(frame.cameras.at(0).items.size(), 1u);
    const engine::DrawItem& item = frame.cameras[0].items[0];
    EXPECT_EQ(item.kind, engine::DrawKind::Skeleton);
    ASSERT_EQ(item.attachments.size(), 2u) << "the empty hat slot draws nothing";
    const engine::DrawAttachment& body = item.attachments[0];
    EXPECT_EQ(body.slot, "body");
    EXPECT_EQ(body.sprite, "block");
    EXPECT_EQ(body.corners[0], (Vector3{460, 910, 0})); // (10 - 50, -25) at scale 2 from the object
    EXPECT_EQ(body.corners[2], (Vector3{660, 1010, 0}));
    EXPECT_EQ(body.color, Color(0.5f, 0, 0, 0.5f)) << "sprite × skeleton × slot";
    const engine::DrawAttachment& eye = item.attachments[1];
    EXPECT_EQ(eye.attachment, "eye");
    EXPECT_TRUE(eye.placeholder) << "an unknown sprite shows its placeholder";
    EXPECT_NEAR(eye.corners[0].x, 550, 1e-3f); // turned a quarter: the lower left is at (5, -10)
    EXPECT_NEAR(eye.corners[0].y, 940, 1e-3f);
    EXPECT_FLOAT_EQ(eye.color.a, 0.25f);

    ASSERT_EQ(item.tracks.size(), 2u);
    EXPECT_EQ(item.tracks[0].clip, "idle");
    EXPECT_NEAR(item.tracks[0].time, 0.5f, 1e-4f);
    EXPECT_NEAR(item.tracks[0].trackTime, 1.5f, 1e-4f);
    EXPECT_TRUE(item.tracks[0].loop);
    EXPECT_EQ(item.tracks[1].track, 1);
    EXPECT_EQ(item.tracks[1].clip, "wave");
    EXPECT_FLOAT_EQ(item.tracks[1].duration, 4.0f);
}

// Camera-mode and world-space canvases sort among their camera's world items; overlays come after all.
TEST_F(DrawFrameTest, OneStepBuildsBothListsByOneSortRule) {
    engine::Camera& main = MakeCamera("Main Camera", {540, 960, -10});
    main.SetCullingMask(~engine::LayerMask::MaskOf(5));
    engine::Camera& uiCamera = MakeCamera("UI Camera", {5000, 960, -10}, 1);
    uiCamera.SetCullingMask(engine::LayerMask::MaskOf(5));
    uiCamera.SetClearFlags(engine::CameraClearFlags::Nothing);

    MakeSprite("front", {540, 960, 0}, "Foreground");
    MakeSprite("block", {540, 960, 0}, "Blocks");
    MakeSprite("sky", {540, 960, 0}, "Background");
    MakeSprite("flash", {5000, 960, 0}, "UI", 10).gameObject().SetLayer(5);

    GameObject& titleObject = Make("Title");
    auto& title = titleObject.AddComponent<engine::Canvas>();
    title.SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    title.SetWorldCamera(&main);
    title.SetSortingLayerName("Blocks");
    title.SetSortingOrder(5);
    Box("logo", titleObject.transform(), {0, 0}, {100, 100}).AddComponent<engine::Image>();
    AddSkeleton(Box("logo skeleton", titleObject.transform(), {500, 500}, {10, 10}));

    GameObject& goalsObject = Make("Goals");
    goalsObject.SetLayer(5);
    auto& goals = goalsObject.AddComponent<engine::Canvas>();
    goals.SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    goals.SetWorldCamera(&uiCamera);
    goals.SetSortingLayerName("UI");
    auto& goalsRect = static_cast<engine::RectTransform&>(goalsObject.transform());
    goalsRect.SetSizeDelta({200, 100});
    goalsRect.SetPosition({5000, 960, 0});
    Box("panel", goalsObject.transform(), {0, 0}, {200, 100}).AddComponent<engine::Image>();

    GameObject& hudObject = Make("Hud");
    hudObject.AddComponent<engine::Canvas>();
    Box("coins", hudObject.transform(), {0, 1800}, {100, 100}).AddComponent<engine::Image>();

    std::vector<engine::RenderFrame> frames;
    app.GetSystem<engine::RenderSystem>().SetSink([&](const engine::RenderFrame& f) { frames.push_back(f); });
    Step();
    ASSERT_EQ(frames.size(), 1u);
    const engine::RenderFrame& frame = frames[0];
    EXPECT_EQ(Order(frame),
              (std::vector<std::vector<std::string>>{
                  {"sky", "block", "logo", "logo skeleton", "front"}, {"panel", "flash"}, {"coins"}}));
    EXPECT_EQ(frame.cameras[1].clearFlags, engine::CameraClearFlags::Nothing);

    const engine::UiDrawItem& panel = frame.ui[frame.cameras[1].steps[0].index];
    EXPECT_EQ(panel.camera.Get(), &uiCamera);
    EXPECT_EQ(panel.canvas.Get(), &goals);
    EXPECT_EQ(panel.outline.at(0), (Vector2{440, 910})) << "the game's rectangle, through the drawing camera";
    const engine::UiDrawItem& skeleton = frame.ui[frame.cameras[0].steps[3].index];
    EXPECT_EQ(skeleton.kind, engine::UiDrawKind::Skeleton);
    EXPECT_EQ(skeleton.attachments.size(), 2u);
    EXPECT_EQ(skeleton.tracks.at(0).clip, "idle");

    // A world-space canvas seen by two cameras is drawn by both.
    main.SetCullingMask(engine::LayerMask::kAllLayers);
    const auto again = Order(BuildFrame());
    EXPECT_EQ(again[0],
              (std::vector<std::string>{"sky", "block", "logo", "logo skeleton", "front", "panel"}));
}

TEST_F(DrawFrameTest, WorldSpaceCanvasesTakeTouchesThroughTheirCamera) {
    engine::Camera& main = MakeCamera("Main Camera", {540, 960, -10});
    main.gameObject().SetTag("MainCamera");
    engine::Camera& side = MakeCamera("Side Camera", {5000, 960, -10}, 1);
    GameObject& alertObject = Make("Alert");
    auto& alert = alertObject.AddComponent<engine::Canvas>();
    alert.SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    auto& rect = static_cast<engine::RectTransform&>(alertObject.transform());
    rect.SetSizeDelta({200, 100});
    rect.SetPosition({5000, 960, 0});
    Box("button", alertObject.transform(), {0, 0}, {200, 100}).AddComponent<engine::Image>();

    const auto hitAt = [](Vector2 screen) {
        const auto hits = engine::EventSystem::RaycastAll(screen);
        return hits.empty() ? std::string("-") : hits.front().gameObject->name();
    };
    EXPECT_EQ(hitAt({450, 920}), "-") << "through the main camera the point is far from the alert";
    main.transform().SetPosition({5000, 960, -10});
    EXPECT_EQ(hitAt({450, 920}), "button") << "without a camera of its own, through the main camera";
    main.transform().SetPosition({540, 960, -10});
    alert.SetWorldCamera(&side);
    EXPECT_EQ(hitAt({450, 920}), "button");
    EXPECT_EQ(hitAt({200, 920}), "-");
}

TEST_F(DrawFrameTest, StandInPanelsComeLastAndTheAdsCloseButtonTakesItsClick) {
    using namespace std::chrono_literals;
    engine::SimulatedRewardedAdSdk::Options options;
    options.loadDelay = 1ms;
    options.videoLength = 60s;
    auto owned = std::make_unique<engine::SimulatedRewardedAdSdk>(options);
    engine::SimulatedRewardedAdSdk& ads = *owned;
    engine::PlatformServices::SetAds(std::move(owned));
    bool closed = false;
    ads.SetCallbacks({{}, {}, [&] { closed = true; }, {}});
    ads.Initialize("app");
    ads.LoadRewardedVideo({}, "unit");
    for (int i = 0; i < 300 && !ads.IsLoaded(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(ads.IsLoaded());
    ads.Show();

    engine::PlatformServices::SetMovies(std::make_unique<engine::TitleCardPlayback>(2.0f));
    engine::PlatformServices::Movies().Play("intro.mp4");
    engine::ActivityIndicator::Start(engine::ActivityIndicatorStyle::Small);
    auto& view = MakeWith<engine::WebView>("agreements");
    view.SetFrame({100, 200, 800, 1200});
    view.Show();
    GameObject& hudObject = Make("Hud");
    hudObject.AddComponent<engine::Canvas>();
    Box("coins", hudObject.transform(), {0, 0}, {100, 100}).AddComponent<engine::Image>();

    const std::vector<engine::UiDrawItem> items = engine::BuildUiDrawList();
    std::vector<engine::StandInPanelKind> kinds;
    for (const auto& item : items) {
        if (item.panel) {
            kinds.push_back(item.panel->kind);
        }
    }
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].name, "coins");
    EXPECT_EQ(kinds, (std::vector<engine::StandInPanelKind>{
                         engine::StandInPanelKind::WebView, engine::StandInPanelKind::RewardedAd,
                         engine::StandInPanelKind::MovieCard, engine::StandInPanelKind::ActivityIndicator}));
    const engine::StandInPanel& ad = *items[2].panel;
    EXPECT_EQ(ad.title, "unit");
    EXPECT_EQ(ad.text, "60");
    EXPECT_EQ(items[1].panel->frame, (engine::Rect{100, 200, 800, 1200}));
    EXPECT_EQ(items[3].panel->title, "intro.mp4");
    EXPECT_EQ(items[4].panel->frame.center(), (Vector2{540, 960}));

    engine::PlatformServices::SetMovies(nullptr);
    EXPECT_TRUE(engine::StandInPanels::Click({540, 960})) << "the video takes every touch";
    ASSERT_TRUE(ad.closeButton.has_value());
    EXPECT_TRUE(engine::StandInPanels::Click(ad.closeButton->center()));
    for (int i = 0; i < 300 && !closed; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(closed);
    view.Hide();
    EXPECT_FALSE(engine::StandInPanels::Click({540, 960})) << "the indicator takes no touch";
}

} // namespace
