#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        engine::SpriteCatalogue::Clear();
        engine::SpriteCatalogue::Register("block", {{192, 192}, engine::Color(0.5f, 1, 1, 1)});
        engine::SpriteCatalogue::Register("coin",
                                          {{64, 64}, engine::Color::White(), engine::SpriteShape::Circle});
    }
    void TearDown() override {
        engine::SpriteCatalogue::Clear();
        engine::Screen::SetSize(1080, 1920);
    }

    engine::Camera& MakeCamera(const std::string& name, const std::string& tag, Vector3 position) {
        GameObject& object = GameObject::Create(name);
        object.SetTag(tag);
        object.transform().SetPosition(position);
        return object.AddComponent<engine::Camera>();
    }

    engine::SpriteRenderer& MakeSprite(const std::string& name, const std::string& sprite, Vector3 position,
                                       const std::string& layer = "Default", int order = 0) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(sprite);
        renderer.SetSortingLayerName(layer);
        renderer.SetSortingOrder(order);
        return renderer;
    }

    static std::vector<std::string> Names(const std::vector<engine::DrawItem>& items) {
        std::vector<std::string> names;
        for (const auto& item : items) {
            names.push_back(item.name);
        }
        return names;
    }

    engine::App app;
};

TEST_F(RenderTest, EachCameraDrawsItsVisibleRenderersBackToFront) {
    engine::Camera& main = MakeCamera("Main Camera", "MainCamera", {540, 960, -10});
    main.SetCullingMask(~engine::LayerMask::MaskOf(5));
    engine::Camera& ui = MakeCamera("UI Camera", "UICamera", {0, 0, -10});
    ui.SetCullingMask(engine::LayerMask::MaskOf(5));
    ui.SetDepth(1);

    MakeSprite("player", "block", {540, 500}, "Player");
    MakeSprite("low hill", "block", {100, 200}, "Foreground", -50);
    MakeSprite("high hill", "block", {300, 1800}, "Foreground", -1000);
    MakeSprite("block a", "block", {192, 192}, "Blocks");
    MakeSprite("block b", "block", {384, 192}, "Blocks");
    MakeSprite("sky", "block", {540, 960}, "Background", 500);
    MakeSprite("off screen", "block", {540, 5000}, "Blocks");
    MakeSprite("hidden", "block", {540, 960}, "Blocks").SetEnabled(false);
    MakeSprite("inactive", "block", {540, 960}, "Blocks").gameObject().SetActive(false);
    MakeSprite("no sprite", "", {540, 960}, "Blocks");
    engine::SpriteRenderer& flash = MakeSprite("portal flash", "coin", {0, 0}, "UI");
    flash.gameObject().SetLayer(5);
    MakeSprite("edge", "block", {540, 1920 + 96 + 960 - 960}, "Effects"); // touching the top of the view

    const engine::RenderFrame frame = app.GetSystem<engine::RenderSystem>().BuildFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].name, "Main Camera");
    EXPECT_EQ(Names(frame.cameras[0].items), (std::vector<std::string>{"sky", "block a", "block b", "edge",
                                                                       "player", "high hill", "low hill"}));
    EXPECT_EQ(frame.cameras[1].name, "UI Camera");
    EXPECT_EQ(Names(frame.cameras[1].items), (std::vector<std::string>{"portal flash"}));
    EXPECT_EQ(engine::Camera::main(), &main);
    EXPECT_EQ(engine::Camera::allCameras(), (std::vector<engine::Camera*>{&main, &ui}));

    main.SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    EXPECT_EQ(app.GetSystem<engine::RenderSystem>().BuildFrame().cameras.size(), 1u);
}

TEST_F(RenderTest, TheSinkGetsOneFramePerFrameAtTheDrawingStep) {
    MakeCamera("Main Camera", "MainCamera", {540, 960, -10});
    engine::SpriteRenderer& sprite = MakeSprite("coin", "coin", {540, 960}, "Effects");
    std::vector<std::size_t> counts;
    app.GetSystem<engine::RenderSystem>().SetSink(
        [&](const engine::RenderFrame& frame) { counts.push_back(frame.cameras.at(0).items.size()); });
    app.Frame(0.02f);
    engine::Destroy(sprite.gameObject()); // gone at the end of the frame, so still drawn this frame
    app.Frame(0.02f);
    app.Frame(0.02f);
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 0}));
}

TEST_F(RenderTest, CameraConversionsFollowItsObjectAndTheScreen) {
    engine::Camera& camera = MakeCamera("Main Camera", "MainCamera", {540, 960, -10});
    EXPECT_EQ(camera.WorldToScreenPoint({540, 960, 0}), (Vector3{540, 960, 10}));
    camera.transform().SetPosition({540, 19200, -10});
    EXPECT_EQ(camera.ViewportToWorldPoint({0, 0, 0}).y, 19200 - 960);

    engine::Screen::SetSize(540, 960); // half the pixels: the same view, smaller on screen
    EXPECT_EQ(camera.pixelHeight(), 960);
    EXPECT_EQ(camera.WorldToScreenPoint({540, 19200, 0}), (Vector3{270, 480, 10}));
    camera.SetRect({0, 0.5f, 1, 0.5f});
    EXPECT_EQ(camera.pixelRect(), (engine::Rect{0, 480, 540, 480}));
    EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 480.0f);
    EXPECT_EQ(camera.WorldToScreenPoint({540, 19200, 0}), (Vector3{270, 720, 10}));
    const Vector3 back = camera.ScreenToWorldPoint({270, 720, 10});
    EXPECT_EQ(back, (Vector3{540, 19200, 0}));
}

TEST_F(RenderTest, SpriteBoundsAndDrawItemsFollowTheTransformAndTint) {
    engine::SpriteRenderer& sprite = MakeSprite("block", "block", {192, 384});
    EXPECT_EQ(sprite.bounds(), (engine::Bounds{{192, 384, 0}, {192, 192, 0}}));
    sprite.transform().SetLocalScale({-0.5f, 2, 1});
    sprite.transform().SetLocalEulerAngles({0, 0, 90});
    const engine::Bounds turned = sprite.bounds();
    EXPECT_NEAR(turned.size.x, 384, 1e-3);
    EXPECT_NEAR(turned.size.y, 96, 1e-3);
    sprite.SetColor(engine::Color(1, 0.5f, 1, 0.25f));
    sprite.SetFlipX(true);

    engine::DrawItem item;
    ASSERT_TRUE(sprite.BuildDrawItem(item));
    EXPECT_EQ(item.kind, engine::DrawKind::Sprite);
    EXPECT_EQ(item.sprite, "block");
    EXPECT_EQ(item.size, (engine::Vector2{96, 384}));
    EXPECT_FLOAT_EQ(item.rotation, 90);
    EXPECT_FALSE(item.flipX) << "the flip and the mirrored scale cancel";
    EXPECT_EQ(item.color, engine::Color(0.5f, 0.5f, 1, 0.25f)) << "sprite colour times tint";

    sprite.SetSprite("Zub2_W7_Block3");
    ASSERT_TRUE(sprite.BuildDrawItem(item));
    EXPECT_TRUE(item.placeholder);

    // A sprite is its object's mesh renderer.
    EXPECT_EQ(sprite.gameObject().GetComponent<engine::MeshRenderer>(), &sprite);
    engine::HasColor& tinted = sprite;
    tinted.SetColor(engine::Color::Red());
    EXPECT_EQ(sprite.GetColor(), engine::Color::Red());
}

TEST_F(RenderTest, MeshBoundsScaleWithTheObject) {
    GameObject& lava = GameObject::Create("lava");
    GameObject& art = GameObject::Create("art", &lava.transform());
    art.transform().SetLocalScale({1, 3, 1});
    auto& mesh = art.AddComponent<engine::MeshRenderer>();
    mesh.SetLocalBounds({{0, 50, 0}, {1080, 400, 0}});
    lava.transform().SetPosition({540, -1000, 0});
    EXPECT_EQ(lava.GetComponentInChildren<engine::MeshRenderer>(), &mesh);
    EXPECT_FLOAT_EQ(mesh.bounds().size.y, 1200);
    EXPECT_FLOAT_EQ(mesh.bounds().center.y, -1000 + 150);
}

TEST_F(RenderTest, RenderersSharingAMaterialSeeOneValue) {
    auto material = engine::Material::Create("Character", {{"_Blink", 0}});
    auto& a = MakeSprite("a", "block", {});
    auto& b = MakeSprite("b", "block", {});
    a.SetSharedMaterial(material);
    b.SetSharedMaterial(material);
    a.sharedMaterial()->SetFloat("_Blink", 1);
    EXPECT_EQ(b.sharedMaterial()->GetFloat("_Blink"), 1);

    auto plain = engine::Material::Create("Plain");
    plain->SetFloat("_Blink", 1); // the look has no such value: nothing changes
    EXPECT_FALSE(plain->HasProperty("_Blink"));
    EXPECT_EQ(plain->GetFloat("_Blink"), 0);
}

TEST_F(RenderTest, LinesInLocalSpaceFollowTheirObject) {
    GameObject& aura = GameObject::Create("aura");
    aura.transform().SetPosition({1000, 2000, 0});
    auto& line = aura.AddComponent<engine::LineRenderer>();
    line.SetUseWorldSpace(false);
    line.SetPositionCount(3);
    line.SetPosition(0, {0, 192, 0});
    line.SetPosition(1, {192, 0, 0});
    line.SetPosition(2, {0, -192, 0});
    line.SetStartWidth(15);
    line.SetEndWidth(15);
    line.SetStartColor(engine::Color::White().WithAlpha(0));
    engine::DrawItem item;
    ASSERT_TRUE(line.BuildDrawItem(item));
    EXPECT_EQ(item.points, (std::vector<Vector3>{{1000, 2192, 0}, {1192, 2000, 0}, {1000, 1808, 0}}));
    EXPECT_EQ(item.startColor.a, 0);
    EXPECT_FLOAT_EQ(line.bounds().size.y, 384 + 15);
    {
        engine::ScopedLogCapture capture;
        line.SetPosition(3, {});
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "SetPosition(3)"));
    }
}

TEST_F(RenderTest, ParticlesPlayOnActivationUntilEmittedAndDead) {
    GameObject& burst = GameObject::Create("burst");
    burst.SetActive(false);
    auto& particles = burst.AddComponent<engine::ParticleSystem>();
    particles.SetDuration(0.5f);
    particles.SetStartLifetime(0.3f);
    EXPECT_FALSE(particles.isPlaying());

    burst.SetActive(true); // taken from a pool
    EXPECT_TRUE(particles.isPlaying());
    app.RunFrames(20, 0.02f); // 0.4 s
    EXPECT_TRUE(particles.isEmitting());
    app.RunFrames(10, 0.02f); // 0.6 s: done emitting, particles still out
    EXPECT_FALSE(particles.isEmitting());
    EXPECT_TRUE(particles.isPlaying());
    app.RunFrames(11, 0.02f); // 0.82 s
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_FALSE(particles.IsAlive());

    burst.SetActive(false);
    burst.SetActive(true);
    EXPECT_TRUE(particles.isPlaying()) << "each activation plays again";
    particles.Stop();
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_TRUE(particles.IsAlive()) << "stopping leaves the particles out";
    burst.SetActive(false);
    EXPECT_FALSE(particles.IsAlive()) << "deactivation clears";

    particles.SetLoop(true);
    burst.SetActive(true);
    app.RunFrames(200, 0.02f);
    EXPECT_TRUE(particles.isPlaying()) << "a loop plays until stopped";
}

} // namespace
