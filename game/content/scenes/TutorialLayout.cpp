/*
 * Builds the tutorial's canvas in code and hands its pieces to a QTutorialManager on the same
 * canvas object. MakeTutorial registers the sprites, creates the glows, hands, host and bubble as
 * children of the canvas, and then stores them in the manager. The hands, host and bubble start as
 * inactive groups, while the glows start active with a colour of zero alpha. Place and Shape do
 * the shared work of positioning rectangles and creating images.
 */
#include "game/content/scenes/TutorialLayout.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/UiLayout.h"
#include "game/ui/QTutorialManager.h"

#include <string>

namespace game::content {

namespace {

using engine::Color;
using engine::SpriteMark;
using engine::SpriteShape;

// Above the run's counters and flashes, under the pause and end-of-run screens and the popup.
constexpr int TutorialOrder = 130;

constexpr const char* HeadSprite = "UI/Tutorial/HostHead";
constexpr const char* BodySprite = "UI/Tutorial/HostBody";
constexpr const char* EyeSprite = "UI/Tutorial/Eye";
constexpr const char* ThumbSprite = "UI/Tutorial/Thumb";
constexpr const char* BubbleTailSprite = "UI/Tutorial/BubbleTail";

const Color Ink = Color::FromBytes(40, 34, 30);
const Color Paper = Color::FromBytes(255, 252, 240);
// The last byte is the alpha: at 0 a glow is active yet invisible, so showing it means raising the
// alpha, not activating the object.
const Color GlowColour = Color::FromBytes(255, 236, 150, 0);

void RegisterSprites() {
    const auto add = [](const char* name, const engine::SpriteInfo& info) {
        // A name already in the catalogue keeps its entry, so building the tutorial again, or
        // registering a sprite earlier elsewhere, overwrites nothing.
        if (!engine::SpriteCatalogue::Contains(name)) {
            engine::SpriteCatalogue::Register(name, info);
        }
    };
    // The sizes here equal the widths and heights given to the shapes further down, so change both
    // together to keep the proportions.
    add(HeadSprite, {{200, 200}, Color::FromBytes(120, 200, 150), SpriteShape::Circle, false, SpriteMark::Eyes});
    add(BodySprite, {{220, 170}, Color::FromBytes(70, 150, 110), SpriteShape::Circle});
    add(EyeSprite, {{36, 36}, Ink, SpriteShape::Circle});
    add(ThumbSprite, {{110, 110}, Color::FromBytes(236, 186, 150), SpriteShape::Circle});
    add(BubbleTailSprite, {{70, 70}, Paper, SpriteShape::Circle});
}

// An object with a rectangle anchored at a point of its parent.
engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 pivot, float x,
                             float y, float width, float height) {
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    // Both anchors are the same point, which makes the size delta the plain width and height; with
    // separate anchors it would be added to the stretched size.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({x, y});
    return rect;
}

// Offsets run from the parent's centre to the shape's centre. Callers that pass a sprite also pass
// white, as the colour is in the sprite's entry; without a sprite the colour argument is the whole
// look.
engine::Image& Shape(const std::string& name, engine::Transform& parent, float x, float y, float width,
                     float height, const Color& colour, const char* sprite = nullptr) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, x, y, width, height);
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    if (sprite != nullptr) {
        image.SetSprite(sprite);
    }
    return image;
}

// Rests 248 units in from the right edge; a slide of its own width to the right takes it off screen.
engine::GameObject& MakeHost(engine::Transform& canvas) {
    engine::GameObject& host = engine::GameObject::Create("Host", &canvas);
    Place(host, {1, 0.5f}, {0.5f, 0.5f}, QTutorialManager::LessonHostX, QTutorialManager::LessonHostY, 300, 360);
    // Built from back to front: the body spans y -165 to 5 and the head -40 to 160, so they
    // overlap by 45 units, and the eyes and cap come after the head.
    Shape("Body", host.transform(), 0, -80, 220, 170, Color::White(), BodySprite);
    Shape("Head", host.transform(), 0, 60, 200, 200, Color::White(), HeadSprite);
    Shape("Left Eye", host.transform(), -40, 70, 36, 36, Color::White(), EyeSprite);
    Shape("Right Eye", host.transform(), 40, 70, 36, 36, Color::White(), EyeSprite);
    Shape("Cap", host.transform(), 10, 160, 150, 40, Color::FromBytes(235, 120, 70));
    // Deactivating the parent hides all its shapes, so one switch on the host shows or hides the
    // whole figure.
    host.SetActive(false);
    return host;
}

// Left of the host's head, its tail pointing at the host.
engine::GameObject& MakeBubble(engine::Transform& canvas, engine::Text*& text) {
    engine::GameObject& bubble = engine::GameObject::Create("Speech Bubble", &canvas);
    Place(bubble, {1, 0.5f}, {0.5f, 0.5f}, -680, 620, 600, 300);
    engine::Image& face = bubble.AddComponent<engine::Image>();
    face.SetColor(Paper);
    face.SetRaycastTarget(false);
    // Half the bubble's width is 300, so the tail is centred on its right edge and 35 of its 70
    // units stick out towards the host.
    Shape("Tail", bubble.transform(), 300, -60, 70, 70, Color::White(), BubbleTailSprite);
    // The text is returned through the reference parameter because the manager needs it as well as
    // the bubble; the dash only fills it until a real line is set.
    text = &MakeTermText("Text", bubble.transform(), "-", 46);
    text->SetColor(Ink);
    engine::RectTransform& rect = engine::EnsureRectTransform(text->gameObject());
    // On stretched anchors a negative size is taken off the parent's: 600 by 300 leaves 540 by 250
    // for the text.
    rect.SetSizeDelta({-60, -50}); // a margin inside the bubble
    bubble.SetActive(false);
    return bubble;
}

// A phone held upright by two thumbs, one on each half of the screen.
engine::GameObject& MakeHands(engine::Transform& canvas) {
    engine::GameObject& hands = engine::GameObject::Create("Hands On Device", &canvas);
    Place(hands, {0.5f, 0}, {0.5f, 0.5f}, 0, 380, 640, 440);
    Shape("Device", hands.transform(), 0, 0, 300, 440, Color::FromBytes(50, 50, 60));
    Shape("Screen", hands.transform(), 0, 10, 260, 370, Color::FromBytes(150, 200, 235));
    // Leaves two halves of 128 units each in the 260 unit wide screen. The thumbs reach from 55 to
    // 165 units off the middle, so each hangs 15 units over the device's edge at 150.
    Shape("Divider", hands.transform(), 0, 10, 4, 370, Color::FromBytes(90, 130, 170));
    Shape("Left Thumb", hands.transform(), -110, -60, 110, 110, Color::White(), ThumbSprite);
    Shape("Right Thumb", hands.transform(), 110, -60, 110, 110, Color::White(), ThumbSprite);
    hands.SetActive(false);
    return hands;
}

engine::Image& MakeGlow(const std::string& name, engine::Transform& canvas, float side) {
    engine::GameObject& glow = engine::GameObject::Create(name, &canvas);
    engine::RectTransform& rect = engine::EnsureRectTransform(glow);
    // The side, 0 for left and 1 for right, serves as both anchor and pivot, so the strip stays
    // flush with its edge and its 140 units extend inwards. The anchors span the full height,
    // hence the height delta of 0.
    rect.SetAnchors({side, 0}, {side, 1});
    rect.SetPivot({side, 0.5f});
    rect.SetSizeDelta({140, 0});
    rect.SetAnchoredPosition({0, 0});
    engine::Image& image = glow.AddComponent<engine::Image>();
    image.SetColor(GlowColour);
    image.SetRaycastTarget(false);
    return image;
}

} // namespace

QTutorialManager& MakeTutorial() {
    // Must come first, as the shapes below refer to these sprites by name.
    RegisterSprites();
    engine::GameObject& canvas = MakeInterfaceCanvas("Tutorial", TutorialOrder);
    engine::Transform& root = canvas.transform();
    engine::Image& left = MakeGlow("Left Glow", root, 0);
    engine::Image& right = MakeGlow("Right Glow", root, 1);
    engine::GameObject& hands = MakeHands(root);
    engine::GameObject& host = MakeHost(root);
    engine::Text* text = nullptr;
    engine::GameObject& bubble = MakeBubble(root, text);

    auto& tutorial = canvas.AddComponent<QTutorialManager>();
    // The fields are filled after AddComponent returns, so anything the manager runs while being
    // added cannot rely on them yet.
    tutorial.host = &host;
    tutorial.speechBubble = &bubble;
    tutorial.bubbleText = text;
    tutorial.handsOnDevice = &hands;
    tutorial.leftGlow = &left;
    tutorial.rightGlow = &right;
    return tutorial;
}

} // namespace game::content
