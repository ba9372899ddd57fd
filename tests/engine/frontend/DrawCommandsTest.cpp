#include "engine/frontend/DrawCommands.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::frontend::DrawCommand;
using engine::frontend::DrawCommandList;
using engine::frontend::FitLetterBox;
using engine::frontend::FrameDrawer;
using engine::frontend::ViewMapping;

class DrawCommandsTest : public ::testing::Test {
protected:
    DrawCommandsTest() {
        engine::SpriteCatalogue::Register("test/block", {{192, 192}, Color{0.2f, 0.6f, 0.3f}});
        engine::GameObject& eye = engine::GameObject::Create("Camera");
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<engine::Camera>();
        camera->SetBackgroundColor(Color{0.1f, 0.2f, 0.3f});
    }
    ~DrawCommandsTest() override { engine::SpriteCatalogue::Clear(); }

    engine::SpriteRenderer& Sprite(const std::string& sprite, engine::Vector3 at = {}) {
        engine::GameObject& object = engine::GameObject::Create(sprite);
        object.transform().SetPosition(at);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(sprite);
        return renderer;
    }

    DrawCommandList Draw(int windowWidth, int windowHeight) {
        DrawCommandList list;
        drawer.Build(app.GetSystem<engine::RenderSystem>().BuildFrame(),
                     ViewMapping(FitLetterBox(windowWidth, windowHeight), {1080, 1920}), list);
        return list;
    }

    // Every corner drawn, of triangles and of filled rectangles, with its colour.
    static std::vector<engine::frontend::Vertex> Corners(const DrawCommandList& list) {
        std::vector<engine::frontend::Vertex> corners = list.vertices;
        for (const engine::frontend::FilledRect& r : list.rects) {
            corners.push_back({r.x, r.y, r.r, r.g, r.b, r.a});
            corners.push_back({r.x + r.width, r.y + r.height, r.r, r.g, r.b, r.a});
        }
        return corners;
    }

    static std::size_t Count(const DrawCommandList& list, DrawCommand::Kind kind) {
        return static_cast<std::size_t>(std::count_if(list.commands.begin(), list.commands.end(),
                                                      [&](const DrawCommand& c) { return c.kind == kind; }));
    }

    engine::ScopedLogCapture log;
    engine::App app;
    engine::Camera* camera = nullptr;
    FrameDrawer drawer;
};

TEST_F(DrawCommandsTest, TheCameraClearsItsPartOfTheBoxAndASpriteDrawsInItsPlace) {
    Sprite("test/block");
    const DrawCommandList list = Draw(1000, 960);
    ASSERT_GE(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Clip);
    EXPECT_EQ(list.commands[0].rect, (engine::frontend::WindowRect{230, 0, 540, 960}));
    const DrawCommand& fill = list.commands[1];
    EXPECT_EQ(fill.kind, DrawCommand::Kind::Fill);
    EXPECT_EQ(fill.color, (Color{0.1f, 0.2f, 0.3f}));
    // A 192-unit block at the centre of a 1920-unit high view is 96 window pixels high at the window centre.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    bool sawFill = false;
    for (const engine::frontend::Vertex& v : Corners(list)) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
        sawFill = sawFill || (v.r == 51 && v.g == 153 && v.b == 77);
    }
    EXPECT_NEAR(x0, 500 - 48, 0.5);
    EXPECT_NEAR(x1, 500 + 48, 0.5);
    EXPECT_NEAR(y0, 480 - 48, 0.5);
    EXPECT_NEAR(y1, 480 + 48, 0.5);
    EXPECT_TRUE(sawFill) << "the sprite's own colour fills it inside its darker outline";
}

TEST_F(DrawCommandsTest, NothingIsDrawnOutsideTheLetterBoxAtAnyWindowSize) {
    Sprite("test/block", {500, 900, 0}); // reaches past the view's edge
    for (const auto& [w, h] : {std::pair{540, 960}, {1000, 960}, {540, 1200}, {1, 1}, {3, 2}, {0, 0}}) {
        const DrawCommandList list = Draw(w, h);
        const engine::frontend::LetterBox box = FitLetterBox(w, h);
        if (box.empty()) {
            EXPECT_TRUE(list.commands.empty()) << w << "x" << h;
            continue;
        }
        ASSERT_FALSE(list.commands.empty());
        EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Clip) << "the first command bounds everything";
        for (const DrawCommand& c : list.commands) {
            if (c.kind == DrawCommand::Kind::Clip || c.kind == DrawCommand::Kind::Fill) {
                EXPECT_GE(c.rect.x, box.x) << w << "x" << h;
                EXPECT_GE(c.rect.y, box.y) << w << "x" << h;
                EXPECT_LE(c.rect.x + c.rect.width, box.x + box.width) << w << "x" << h;
                EXPECT_LE(c.rect.y + c.rect.height, box.y + box.height) << w << "x" << h;
            }
        }
    }
}

TEST_F(DrawCommandsTest, AnUnknownSpriteIsACrossedOutPlaceholderLoggedOnce) {
    Sprite("test/nothing-like-this");
    Draw(540, 960);
    const DrawCommandList list = Draw(540, 960);
    EXPECT_GT(list.triangleCount() + list.rects.size(), 4u);
    EXPECT_GT(Count(list, DrawCommand::Kind::Glyph), 0u) << "the placeholder shows the missing name";
    std::size_t lines = 0;
    for (const engine::LogEntry& entry : log.sink().Entries()) {
        lines += entry.message.find("test/nothing-like-this") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
}

TEST_F(DrawCommandsTest, ARendererWhoseMaterialBlinksIsDrawnLit) {
    auto& sprite = Sprite("test/block");
    auto material = engine::Material::Create("Blink", {{"_Blink", 0}});
    sprite.SetSharedMaterial(material);
    const auto brightest = [&] {
        int best = 0;
        for (const engine::frontend::Vertex& v : Corners(Draw(540, 960))) {
            best = std::max(best, v.r + v.g + v.b);
        }
        return best;
    };
    const int normal = brightest();
    material->SetFloat("_Blink", 1);
    EXPECT_GT(brightest(), normal + 100);
}

// Window pixels covered by filled rectangles of exactly that colour.
float AreaOf(const DrawCommandList& list, const Color& color) {
    const auto byte = [](float c) { return static_cast<std::uint8_t>(std::lround(c * 255)); };
    float area = 0;
    for (const engine::frontend::FilledRect& r : list.rects) {
        if (r.r == byte(color.r) && r.g == byte(color.g) && r.b == byte(color.b) && r.a == byte(color.a)) {
            area += r.width * r.height;
        }
    }
    return area;
}

TEST_F(DrawCommandsTest, SeeThroughShapesAreFilledAsRowsThatCoverTheWholeShape) {
    // A half-clear ellipse of 400 x 200 units (200 x 100 pixels) and a 600 x 200 canvas image (300 x 100).
    engine::SpriteCatalogue::Register("test/cloud", {{400, 200}, Color{0.8f, 0.6f, 0.4f, 0.5f}, engine::SpriteShape::Circle});
    Sprite("test/cloud", {0, 400, 0});
    engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    engine::GameObject& veil = engine::GameObject::Create("Veil", &canvasObject.transform());
    engine::EnsureRectTransform(veil).SetSizeDelta({600, 200});
    veil.AddComponent<engine::Image>().SetColor({0.1f, 0.2f, 0.3f, 0.3f});
    const DrawCommandList list = Draw(540, 960);

    struct Case {
        const char* shape;
        Color color;
        float area;
    };
    const Case cases[] = {
        {"the ellipse's rim colour covers the ellipse", Color{0.36f, 0.27f, 0.18f, 0.5f}, std::numbers::pi_v<float> * 100 * 50},
        {"the image covers its rectangle", Color{0.1f, 0.2f, 0.3f, 0.3f}, 300 * 100},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AreaOf(list, c.color), c.area, c.area * 0.03f) << c.shape;
    }
    for (const DrawCommand& command : list.commands) {
        EXPECT_TRUE(command.kind != DrawCommand::Kind::Triangles || command.opaque) << "no blended triangles";
    }
    const auto veilRects = std::count_if(list.rects.begin(), list.rects.end(),
                                         [](const engine::frontend::FilledRect& r) { return r.a == 77; });
    EXPECT_EQ(veilRects, 1) << "rows of one span join: the image is one rectangle, not a hundred rows";
}

TEST_F(DrawCommandsTest, InterfaceTextsBecomeGlyphsOnTopOfTheWorld) {
    Sprite("test/block");
    engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    engine::GameObject& label = engine::GameObject::Create("Label", &canvasObject.transform());
    engine::RectTransform& rect = engine::EnsureRectTransform(label);
    rect.SetSizeDelta({600, 200});
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("Hi <color=#FF0000>you</color>");
    const DrawCommandList list = Draw(540, 960);
    std::vector<std::string> glyphs;
    bool red = false;
    for (const DrawCommand& c : list.commands) {
        if (c.kind == DrawCommand::Kind::Glyph) {
            glyphs.push_back(c.text);
            red = red || (c.text == "y" && c.color.r == 1 && c.color.g == 0);
            EXPECT_NEAR(c.pixelSize, 36 * 0.5f, 0.01) << "the canvas size in window pixels";
        }
    }
    EXPECT_EQ(glyphs, (std::vector<std::string>{"H", "i", "y", "o", "u"}));
    EXPECT_TRUE(red) << "rich-text colours carry through";
    EXPECT_EQ(list.commands.back().kind, DrawCommand::Kind::Glyph) << "the interface goes last";
}

} // namespace
