/*
 * Builds three canvases for a run in code: the counters with the mission banner, the goals panel
 * and the pause screen. Each builder makes its objects with the small helpers, adds the components
 * and hands them pointers to the parts they will drive. Presses reach the goals panel and the
 * pause screen through a guarded call. MakeRunDisplay has to register its sprites and its chime
 * before it builds the banner, which loads the chime by name. The goal rows of the other two
 * screens use the unlit star that it registers.
 */
#include "game/content/scenes/RunDisplayLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/i18n/Localize.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/InterfaceContent.h"
#include "game/content/UiLayout.h"
#include "game/content/feedback/SoundSynth.h"
#include "game/ui/QBaseUI.h"
#include "game/ui/QCoinUI.h"
#include "game/ui/QGoalCanvas.h"
#include "game/ui/QKeyUI.h"
#include "game/ui/QMissionUI.h"
#include "game/ui/QPauseOverlay.h"
#include "game/ui/QScoreUI.h"
#include "game/ui/QStarUI.h"

#include <array>
#include <functional>
#include <string>

namespace game::content {

namespace {

using engine::Color;

// Above the world, under the screens that can open over a run.
constexpr int GoalsOrder = 110;
constexpr int DisplayOrder = 120;
// Above the counters, so the dim covers them and their pause button too.
constexpr int PauseOrder = 140;

// These names are the only link between registered art, the images and the fields of the screens.
// MakeResultsScreen spells out "UI/Icons/Star" by itself, so a rename here has to be made there
// too.
constexpr const char* StarOnSprite = "UI/Icons/Star";
constexpr const char* StarOffSprite = "UI/Icons/StarOff";
constexpr const char* MusicOnSprite = "UI/Icons/MusicOn";
constexpr const char* MusicOffSprite = "UI/Icons/MusicOff";
constexpr const char* SoundOnSprite = "UI/Icons/SoundOn";
constexpr const char* SoundOffSprite = "UI/Icons/SoundOff";
constexpr const char* KeySprite = "UI/Icons/Key";
constexpr const char* StarEarnedClip = "Audio/starEarned";

// Ink is for text on light faces, the Paper panels and the pause button; Cream is for the counters
// and the dark goals panel.
const Color Ink = Color::FromBytes(50, 40, 30);
const Color Paper = Color::FromBytes(250, 244, 228);
const Color Cream = Color::FromBytes(255, 250, 235);
const Color Shade{0, 0, 0, 0.3f};

// Registered with the scene that shows them, so the run display needs nothing else to be drawn.
void RegisterRunDisplayArt() {
    using engine::SpriteCatalogue;
    using engine::SpriteShape;
    SpriteCatalogue::Register(StarOffSprite, {{100, 100}, Color::FromBytes(150, 145, 135), SpriteShape::Circle});
    SpriteCatalogue::Register(MusicOnSprite, {{150, 150}, Color::FromBytes(110, 200, 120), SpriteShape::Circle});
    SpriteCatalogue::Register(MusicOffSprite, {{150, 150}, Color::FromBytes(150, 145, 135), SpriteShape::Circle,
                                               false, engine::SpriteMark::Cross});
    SpriteCatalogue::Register(SoundOnSprite, {{150, 150}, Color::FromBytes(110, 170, 230), SpriteShape::Circle});
    SpriteCatalogue::Register(SoundOffSprite, {{150, 150}, Color::FromBytes(150, 145, 135), SpriteShape::Circle,
                                               false, engine::SpriteMark::Cross});
    SoundSynth chime(0.45);
    // The second tone is a fifth above the first: 880 times 1.5 is 1320.
    chime.Tone(0, 0.12, 880, Wave::Triangle, 0.5f).Tone(0.1, 0.35, 1320, Wave::Triangle, 0.45f, 6);
    // MakeMissionBanner loads the clip by this same path, so it must be registered before the
    // banner is built.
    engine::Resources::Register<engine::AudioClip>(StarEarnedClip, chime.Build("starEarned"));
    SpriteCatalogue::Register(KeySprite, {{110, 110}, Color::FromBytes(250, 200, 60), SpriteShape::Rectangle, false,
                                          engine::SpriteMark::Keyhole});
}

// A box of that size around a point of the parent's centre; texts come stretched over their parent.
engine::RectTransform& Place(engine::GameObject& object, float x, float y, float width, float height) {
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    // Both anchors are pinned to one point because with stretched anchors the size would be added
    // to the parent's size instead of being the size itself.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({x, y});
    return rect;
}

// Anchored to the top edge of the parent; y counts down from it.
engine::RectTransform& PlaceFromTop(engine::GameObject& object, float x, float y, float width, float height) {
    engine::RectTransform& rect = Place(object, x, y, width, height);
    // Only the anchors change after Place, so the position is now read from the top edge. Callers
    // pass a negative y: -110 with a height of 110 puts the box from 55 to 165 below the edge.
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    return rect;
}

engine::Image& MakeImage(const std::string& name, engine::Transform& parent, const Color& color,
                         const std::string& sprite = {}) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    if (!sprite.empty()) {
        image.SetSprite(sprite);
    }
    return image;
}

// A shade behind a counter, so its light figures read over a pale sky too.
void MakePlate(engine::Transform& counter, float width, float height) {
    Place(MakeImage("Plate", counter, Shade).gameObject(), 0, 0, width, height);
}

engine::Text& MakeText(const std::string& name, engine::Transform& parent, const std::string& term, float size,
                       const Color& color, bool localized = true) {
    engine::Text& text = MakeTermText(name, parent, term, size, localized);
    text.SetColor(color);
    return text;
}

// A plain text, written by its component rather than by a term.
engine::Text& MakeNumber(const std::string& name, engine::Transform& parent, float size) {
    engine::Text& text = MakeText(name, parent, "", size, Cream, false);
    return text;
}

// Screen is deduced from both arguments, so the action has to be declared in the screen's own
// class: a pointer to an inherited method has the base's type and would not compile. The screen is
// held as a Ref that is tested at each press, so a press after the screen is gone does nothing.
template <class Screen> std::function<void()> Call(Screen& screen, void (Screen::*action)()) {
    engine::Ref<Screen> target = &screen;
    return [target, action] {
        if (target) {
            ((*target).*action)();
        }
    };
}

// A goal row: its star first, then its text, as the row filler reads them.
engine::RectTransform& MakeGoalRow(const std::string& name, engine::Transform& parent, float y, const Color& ink) {
    engine::GameObject& row = engine::GameObject::Create(name, &parent);
    engine::RectTransform& rect = Place(row, 0, y, 900, 150);
    // The star spans -430 to -330 and the text -310 to 450, the row's right edge. That leaves 20
    // clear between them, and a long goal wraps within the row.
    Place(MakeImage("Star", row.transform(), Color::White(), StarOffSprite).gameObject(), -380, 0, 100, 100);
    engine::Text& text = MakeText("Goal", row.transform(), "-", 44, ink);
    Place(text.gameObject(), 70, 0, 760, 150);
    text.SetAlignment(engine::TextAlignment::MiddleLeft());
    text.SetWrap(true);
    text.gameObject().AddComponent<engine::LocalizeParams>();
    return rect;
}

// Rows are 150 tall and 200 apart, so they fill -275 to 275 with 50 between them, and a group has
// to leave that height free. The array order becomes the first, second and third mission in both
// screens.
std::array<engine::RectTransform*, 3> MakeGoalRows(engine::Transform& group, const Color& ink) {
    return {&MakeGoalRow("Goal 1", group, 200, ink), &MakeGoalRow("Goal 2", group, 0, ink),
            &MakeGoalRow("Goal 3", group, -200, ink)};
}

// The nut ends at -35, where the box of the figures begins. The "Max" text hangs below the plate:
// its box runs from -100 to -50 and the plate ends at -52. The glow is 20 wider and 16 taller than
// the plate, so it shows as a rim around it.
void MakeCoinCounter(engine::Transform& display) {
    engine::GameObject& counter = engine::GameObject::Create("Coin Counter", &display);
    PlaceFromTop(counter, -380, -110, 260, 110);
    MakePlate(counter.transform(), 250, 104);
    Place(MakeImage("Nut", counter.transform(), Color::White(), NutIconSprite).gameObject(), -80, 0, 90, 90);
    engine::Text& balance = MakeNumber("Coins", counter.transform(), 64);
    Place(balance.gameObject(), 50, 0, 170, 110);
    engine::Text& max = MakeText("Max", counter.transform(), "Counters/NutsFull", 36, Color::FromBytes(255, 210, 80));
    Place(max.gameObject(), 50, -75, 170, 50);
    engine::Image& glow = MakeImage("Max Glow", counter.transform(), Color{1, 0.85f, 0.3f, 0.35f});
    Place(glow.gameObject(), 0, 0, 270, 120);
    auto& coins = counter.AddComponent<QCoinUI>();
    coins.tm = &balance;
    coins.maxText = &max;
    coins.maxPfx = &glow.gameObject();
}

// The key sits under the coin counter: its top edge is 215 below the display's top, and the box of
// the "Max" text ends at 210.
void MakeKeyCounter(engine::Transform& display) {
    engine::Image& key = MakeImage("Key", display, Color::White(), KeySprite);
    PlaceFromTop(key.gameObject(), -460, -260, 90, 90);
    key.gameObject().AddComponent<QKeyUI>().image = &key;
}

void MakeScoreCounter(engine::Transform& display) {
    engine::Text& score = MakeNumber("Score", display, 120);
    PlaceFromTop(score.gameObject(), 0, -170, 400, 160);
    display.gameObject().AddComponent<QScoreUI>().tm = &score;
}

// Returned because MakeMissionBanner stores it as the banner's starCountUI, so the star counter
// has to be built before the banner.
QStarUI& MakeStarCounter(engine::Transform& display) {
    engine::GameObject& counter = engine::GameObject::Create("Star Counter", &display);
    PlaceFromTop(counter, 220, -110, 220, 110);
    MakePlate(counter.transform(), 210, 104);
    Place(MakeImage("Star", counter.transform(), Color::White(), StarOnSprite).gameObject(), -55, 0, 90, 90);
    engine::Text& stars = MakeNumber("Stars", counter.transform(), 64);
    Place(stars.gameObject(), 55, 0, 120, 110);
    auto& star = display.gameObject().AddComponent<QStarUI>();
    star.tm = &stars;
    return star;
}

// The pause screen is looked up at each press and not captured, so this button can be built before
// that screen exists, and a press with no pause screen does nothing.
void MakePauseButton(engine::Transform& display) {
    engine::GameObject& object = engine::GameObject::Create("Pause", &display);
    PlaceFromTop(object, 440, -110, 130, 130);
    // The face is made without MakeImage, which would turn off the raycast target the button needs
    // to be pressed.
    auto& face = object.AddComponent<engine::Image>();
    face.SetColor(Color::FromBytes(245, 190, 60));
    auto& button = object.AddComponent<engine::Button>();
    button.SetTargetGraphic(&face);
    button.onClick.AddListener([] {
        if (QPauseOverlay* pause = QPauseOverlay::Instance.Get()) {
            pause->Pause();
        }
    });
    MakeText("Label", object.transform(), "II", 64, Ink, false);
}

// The banner rises into a window under the counters; below the window's edge it is clipped away.
void MakeMissionBanner(engine::Transform& display, QStarUI& stars) {
    engine::GameObject& window = engine::GameObject::Create("Banner Window", &display);
    PlaceFromTop(window, 0, -420, 1000, 260);
    window.AddComponent<engine::RectMask2D>();
    engine::GameObject& banner = engine::GameObject::Create("Mission Banner", &window.transform());
    engine::RectTransform& rect = Place(banner, 0, QMissionUI::bannerOffscreenYPos, 960, 130);
    // With anchor and pivot both on the bottom edge, a y of 0 rests the banner on the window's
    // lower edge, and at -130, minus its height, it is wholly clipped.
    // QMissionUI::bannerOffscreenYPos is measured on this scale, so a taller banner needs a lower
    // value to stay hidden.
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetPivot({0.5f, 0});
    engine::Image& plate = banner.AddComponent<engine::Image>();
    plate.SetColor(Paper);
    plate.SetRaycastTarget(false);
    engine::Text& name = MakeText("Mission Name", banner.transform(), "-", 40, Ink);
    Place(name.gameObject(), 60, 0, 780, 130);
    name.SetWrap(true);
    // The banner shows no progress; the goal texts' progress place reads as a space.
    name.gameObject().AddComponent<engine::LocalizeParams>().SetParameterValue("COMPLETION", " ", false);
    engine::Image& star = MakeImage("Star", banner.transform(), Color::White(), StarOnSprite);
    Place(star.gameObject(), -400, 0, 100, 100);
    auto& ui = banner.AddComponent<QMissionUI>();
    ui.missionName = &name;
    ui.starImage = &star;
    ui.starCountUI = &stars;
    ui.starEarnedSound = engine::Resources::Load<engine::AudioClip>(StarEarnedClip);
}

} // namespace

void MakeRunDisplay() {
    RegisterRunDisplayArt();
    engine::GameObject& display = MakeInterfaceCanvas("Run Display", DisplayOrder);
    MakeCoinCounter(display.transform());
    MakeKeyCounter(display.transform());
    MakeScoreCounter(display.transform());
    QStarUI& stars = MakeStarCounter(display.transform());
    MakePauseButton(display.transform());
    MakeMissionBanner(display.transform(), stars);
}

QGoalCanvas& MakeGoalsPanel() {
    engine::GameObject& root = MakeInterfaceCanvas("Goals Panel", GoalsOrder);
    engine::Image& backing = MakeFullScreenImage("Backing", root.transform(), Color{0.05f, 0.04f, 0.1f, 0.85f});
    engine::Text& header = MakeText("Header", root.transform(), "Goals/Header", 96, Cream);
    Place(header.gameObject(), 0, 520, 900, 160);
    engine::GameObject& group = engine::GameObject::Create("Goals", &root.transform());
    Place(group, 0, 60, 1000, 700);
    const auto rows = MakeGoalRows(group.transform(), Cream);
    // The rows and this text share the centre (0, 60), so they would lie on top of each other if
    // both were shown. The panel gets pointers to both.
    engine::Text& allComplete = MakeText("All Complete", root.transform(), "Goals/AllComplete", 64, Cream);
    Place(allComplete.gameObject(), 0, 60, 900, 400);
    allComplete.SetWrap(true);

    // Added before the button, because the press handler needs the component it will call.
    auto& panel = root.AddComponent<QGoalCanvas>();
    engine::Button& play = MakeButton("Play", root.transform(), "Menus/Play", 0, -560, Call(panel, &QGoalCanvas::OnPlay));
    panel.canvas = root.GetComponent<engine::Canvas>();
    panel.missionGroup = &group;
    panel.allCompleteText = &allComplete;
    panel.goalHeaderText = &header;
    panel.firstMission = rows[0];
    panel.secondMission = rows[1];
    panel.thirdMission = rows[2];
    panel.backing = &backing;
    panel.playButton = &engine::EnsureRectTransform(play.gameObject());
    panel.starOff = StarOffSprite;
    panel.starOn = StarOnSprite;
    return panel;
}

QPauseOverlay& MakePauseScreen() {
    engine::GameObject& root = MakeScreenCanvas("Pause Screen", PauseOrder);
    engine::Image& dim = MakeFullScreenImage("Background", root.transform(), Color{0, 0, 0, 0.65f});
    dim.SetRaycastTarget(true); // the run beneath takes no touches while paused
    engine::GameObject& panel = engine::GameObject::Create("Panel", &root.transform());
    engine::RectTransform& panelRect = Place(panel, 0, 0, 1000, 1500);
    panel.AddComponent<engine::Image>().SetColor(Paper);
    Place(MakeText("Title", panel.transform(), "Pause/Title", 96, Ink).gameObject(), 0, 620, 900, 160);

    engine::GameObject& group = engine::GameObject::Create("Goals", &panel.transform());
    Place(group, 0, 250, 1000, 600);
    const auto rows = MakeGoalRows(group.transform(), Ink);
    engine::GameObject& allComplete = engine::GameObject::Create("All Complete", &panel.transform());
    Place(allComplete, 0, 250, 900, 500);
    MakeText("Text", allComplete.transform(), "Goals/AllComplete", 56, Ink).SetWrap(true);
    // It lies over the same area as the rows, so the screen starts with the rows alone.
    allComplete.SetActive(false);

    auto& pause = root.AddComponent<QPauseOverlay>();
    MakeButton("Resume", panel.transform(), "Pause/Resume", 0, -180, Call(pause, &QPauseOverlay::Resume));
    // The buttons here are given no size by MakeButton's arguments, so Place runs afterwards to
    // set one and also replaces the 0, 0. Restart then spans -415 to -15 and Quit 15 to 415.
    engine::Button& restart =
        MakeButton("Restart", panel.transform(), "Pause/Restart", 0, 0, Call(pause, &QPauseOverlay::Restart));
    Place(restart.gameObject(), -215, -370, 400, 150);
    engine::Button& quit = MakeButton("Quit", panel.transform(), "Pause/Quit", 0, 0, Call(pause, &QPauseOverlay::Quit));
    Place(quit.gameObject(), 215, -370, 400, 150);
    engine::Button& music =
        MakeButton("Music", panel.transform(), "Pause/Music", -150, -580, Call(pause, &QPauseOverlay::ToggleMusicMute));
    engine::Button& sound =
        MakeButton("Sound", panel.transform(), "Pause/Sound", 150, -580, Call(pause, &QPauseOverlay::ToggleSfxMute));
    // The two mute buttons become square pictures: a white face lets the sprite's own colours
    // show, and the label moves below. Its box runs from -135 to -75, and the button's lower edge
    // is at -75. Both lookups are used without a test, so MakeButton has to go on giving a button
    // its image and its text child.
    for (engine::Button* button : {&music, &sound}) {
        Place(button->gameObject(), button == &music ? -150 : 150, -580, 150, 150);
        button->GetComponent<engine::Image>()->SetColor(Color::White());
        engine::Text* label = button->GetComponentInChildren<engine::Text>();
        Place(label->gameObject(), 0, -105, 240, 60);
        label->SetFontSize(36);
    }
    engine::Button& debug = MakeButton("Debug", panel.transform(), "DEV", 400, -700, Call(pause, &QPauseOverlay::LaunchDebug), false);
    Place(debug.gameObject(), 400, -700, 120, 60);
    debug.GetComponentInChildren<engine::Text>()->SetFontSize(30);

    pause.bg = &dim;
    pause.container = &panelRect;
    pause.musicButton = &music;
    pause.sfxButton = &sound;
    pause.enabledMusic = MusicOnSprite;
    pause.disabledMusic = MusicOffSprite;
    pause.enabledSfx = SoundOnSprite;
    pause.disabledSfx = SoundOffSprite;
    pause.missionGroup = &group;
    pause.allCompleteGroup = &allComplete;
    pause.firstMission = rows[0];
    pause.secondMission = rows[1];
    pause.thirdMission = rows[2];
    pause.starOff = StarOffSprite;
    pause.starOn = StarOnSprite;
    // Switched off last, once the overlay has all its parts, so that nothing is missing when it is
    // woken.
    root.SetActive(false);
    return pause;
}

} // namespace game::content
