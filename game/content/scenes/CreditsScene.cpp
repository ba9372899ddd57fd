/*
 * Builds the credits scene: a backdrop, a roll that fills the canvas and a button to leave. The
 * roll does not get finished lines but templates, two heading styles, a plain line and two logos
 * drawn from coloured images, which sit under an inactive shelf. BuildCreditsScene makes the
 * canvas first, since the roll, the shelf and the button are all its children, and the button ends
 * the credits through the roll.
 */
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/CreditsContent.h"
#include "game/content/UiLayout.h"
#include "game/content/feedback/GameSounds.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/ui/QCreditTextScroll.h"
#include "game/ui/QCreditsScene.h"

#include <array>
#include <string>

namespace game::content {

namespace {

using engine::Color;
using engine::Vector2;

constexpr int kCreditsOrder = 10;
constexpr float kScrollSpeed = 0.07f; // about 135 canvas units a second on a 9:16 screen
const Color kNight = Color::FromBytes(34, 28, 58);
const Color kHeading1 = Color::FromBytes(250, 205, 90);
const Color kHeading2 = Color::FromBytes(140, 200, 250);
const Color kLine = Color::FromBytes(235, 232, 245);

// Creates the child and sizes it in one step; without a position it stays at its anchor point.
engine::RectTransform& Rect(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 at = {}) {
    engine::RectTransform& rect = engine::EnsureRectTransform(engine::GameObject::Create(name, &parent));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// Parts are decoration only, so they ignore raycasts and cannot take a press meant for the exit
// button.
engine::Image& Part(const std::string& name, engine::Transform& parent, Vector2 size, Vector2 at, const Color& color,
                    const char* sprite = "") {
    engine::Image& image = Rect(name, parent, size, at).gameObject().AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    return image;
}

// A line of the roll: a centred, wrapping text whose term the roll sets.
engine::GameObject& TextTemplate(const std::string& name, engine::Transform& parent, float fontSize, const Color& color) {
    // The box is a fifth taller than the font size, so a 40 unit line gets a height of 48. Its
    // width of 900 is where longer text wraps.
    engine::RectTransform& rect = Rect(name, parent, {900, fontSize * 1.2f});
    engine::Text& text = rect.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetAlignment(engine::TextAlignment::MiddleCenter());
    text.SetRaycastTarget(false);
    rect.gameObject().AddComponent<engine::Localize>().SetTerm(std::string(engine::Localize::kNoTerm));
    return rect.gameObject();
}

// The game's mark: a stair of blocks with a climber on its way up, and the name beneath.
engine::GameObject& GameLogoTemplate(engine::Transform& parent) {
    engine::Image& plate = Part("Game Logo", parent, {620, 480}, {}, Color::FromBytes(58, 50, 96));
    engine::Transform& at = plate.transform();
    // One colour per row, counted from the bottom. The stair's loop reaches row 3 at most, so a
    // taller stair needs more entries here.
    const std::array<Color, 4> rows{Color::FromBytes(214, 160, 90), Color::FromBytes(96, 170, 90),
                                    Color::FromBytes(120, 110, 150), Color::FromBytes(214, 160, 90)};
    for (int column = 0; column < 4; ++column) {
        // Each column is one block taller than the one before, 1 + 2 + 3 + 4 = 10 blocks in all.
        // Columns stand at x -165, -55, 55 and 165, and rows rise from y -100 in steps of 85,
        // which leaves 5 between blocks of 80.
        for (int row = 0; row <= column; ++row) {
            Part("Block", at, {80, 80}, {-165.0f + 110.0f * static_cast<float>(column), -100.0f + 85.0f * static_cast<float>(row)},
                 rows[static_cast<std::size_t>(row)]);
        }
    }
    // Stands on the third column: its top block is centred at y 70 and ends at 110, and the
    // climber, 60 high and centred at 140, begins there. Moving the stair means moving this too.
    Part("Climber", at, {60, 60}, {55, 140}, kHeading1, CreditsDiscSprite);
    engine::RectTransform& name = Rect("Name", at, {600, 80}, {0, -190});
    engine::Text& text = name.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(64);
    text.SetColor(kLine);
    text.SetAlignment(engine::TextAlignment::MiddleCenter());
    text.SetRaycastTarget(false);
    name.gameObject().AddComponent<engine::Localize>().SetTerm("Menus/Title");
    return plate.gameObject();
}

// The team's mark: a disc holding one block and a rising dot.
engine::GameObject& TeamLogoTemplate(engine::Transform& parent) {
    engine::RectTransform& root = Rect("Team Logo", parent, {260, 260});
    engine::Image& disc = root.gameObject().AddComponent<engine::Image>();
    disc.SetSprite(CreditsDiscSprite);
    disc.SetColor(Color::FromBytes(60, 150, 160));
    disc.SetRaycastTarget(false);
    // Block and dot both fit inside the disc's radius of 130; the block's farthest corner, at
    // (-75, -80), is about 110 from the centre.
    Part("Block", root, {110, 110}, {-20, -25}, Color::FromBytes(240, 230, 210));
    Part("Dot", root, {50, 50}, {55, 55}, kHeading1, CreditsDiscSprite);
    return root.gameObject();
}

// The templates hang under one shelf so that switching off that single object hides them all,
// while the roll keeps its pointers to them.
void MakeTemplates(engine::Transform& canvas, QCreditTextScroll& roll) {
    engine::GameObject& shelf = engine::GameObject::Create("Templates", &canvas);
    engine::EnsureRectTransform(shelf);
    roll.header1Template = &TextTemplate("Heading 1", shelf.transform(), 64, kHeading1);
    roll.header2Template = &TextTemplate("Heading 2", shelf.transform(), 52, kHeading2);
    roll.normalTextTemplate = &TextTemplate("Line", shelf.transform(), 40, kLine);
    roll.gameLogoTemplate = &GameLogoTemplate(shelf.transform());
    roll.devLogosTemplate = &TeamLogoTemplate(shelf.transform());
    // The roll credits no one else's logo, so those two stay empty.
    shelf.SetActive(false);
}

} // namespace

void BuildCreditsScene(engine::Scene&) {
    AddPersistentManagers();
    engine::GameObject& canvas = MakeScreenCanvas("Credits Canvas", kCreditsOrder);
    MakeFullScreenImage("Backdrop", canvas.transform(), kNight).SetRaycastTarget(false);

    engine::GameObject& scroller = engine::GameObject::Create("Credits Roll", &canvas.transform());
    engine::RectTransform& area = engine::EnsureRectTransform(scroller);
    // Anchors at opposite corners with no size delta make the area match the canvas, whatever the
    // screen's shape.
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    QCreditTextScroll& roll = scroller.AddComponent<QCreditTextScroll>();
    roll.scrollSpeed = kScrollSpeed;
    // Needs RegisterGameSounds to have run; an unknown name gives no clip, only a log line.
    roll.creditsMusic = GameSound("creditsMusic");
    scroller.AddComponent<QCreditsScene>();
    MakeTemplates(canvas.transform(), roll);

    // The handler holds a Ref and tests it before use, so a press does nothing once the roll is
    // gone.
    const engine::Ref<QCreditTextScroll> leaving = &roll;
    engine::Button& exit = MakeButton("Exit Button", canvas.transform(), "Menus/Back", -340, 850, [leaving] {
        if (leaving) {
            leaving->ExitCredits();
        }
    });
    // Overrides the size MakeButton chose; the position passed above stays.
    engine::EnsureRectTransform(exit.gameObject()).SetSizeDelta({320, 110});
}

} // namespace game::content
