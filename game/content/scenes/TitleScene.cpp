/*
 * Builds the title screen in code: a sky and ground, a logo and six characters made as small
 * skeletons, the buttons, and the options overlay with its three panels. BuildTitleScene sets the
 * order: sprites are registered first, then the camera is made and handed to the screen's canvas,
 * then the overlays are added to the overlay manager. The helpers hold no changing state; they
 * create objects, point the fields of QTitleUI and QOptionsAndSettingsOverlay at them, and bind
 * buttons to methods of those two classes through Call.
 */
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/UiLayout.h"
#include "game/content/feedback/GameSounds.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/content/scenes/LanguageMenuLayout.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/services/LanguageMenu.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOptionsAndSettingsOverlay.h"
#include "game/ui/QOverlayManager.h"
#include "game/ui/QTitleUI.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <tuple>

namespace game::content {

namespace {

using engine::Color;
using engine::SpriteCatalogue;
using engine::SpriteInfo;
using engine::SpriteMark;
using engine::SpriteShape;
using engine::skeleton::SkeletonAnimation;
using engine::skeleton::SkeletonData;

constexpr int TitleOrder = 10;
constexpr int OptionsOrder = 200;
constexpr float CharacterY = -250;
// Bodies are 130 wide, so a step of 170 leaves 40 between neighbours.
constexpr float CharacterStep = 170;
// Has to equal CharacterY, or the characters float above the ground or sink into it.
constexpr float GroundTop = -250;
// Distance from one logo cell to the next; the cell sprite is 4 smaller, 32 units, which leaves a
// thin gap between blocks.
constexpr float LogoCell = 36;

// Clip lengths of our own: a short entrance, then a breath of idle.
constexpr float EnterSeconds = 0.8f;
constexpr float IdleSeconds = 1.6f;

const Color Sky = Color::FromBytes(92, 170, 235);
const Color Ground = Color::FromBytes(150, 100, 60);
const Color Grass = Color::FromBytes(110, 190, 80);
const Color Gold = Color::FromBytes(245, 190, 60);
const Color Ink = Color::FromBytes(40, 30, 20);
const Color Card = Color::FromBytes(250, 244, 228);

// The name keys the sprite and names the skeleton and the object, so it has to be unique; the
// height sizes the sprite and also sets where the body and eyes sit.
struct TitleCharacter {
    const char* name;
    Color color;
    float height;
};

// The six who greet the player, left to right, each a flat body of its own colour.
const std::array<TitleCharacter, 6>& TitleCharacters() {
    // Built at the first call and kept until the program ends, so references to its entries stay
    // valid. MakeTitleScreen pairs entries with the fields of QTitleUI by position, so the order
    // matters.
    static const std::array<TitleCharacter, 6> characters = {{
        {"Pipwick", Color::FromBytes(240, 120, 90), 150},
        {"Host", Color::FromBytes(120, 200, 230), 190},
        {"Ref", Color::FromBytes(250, 250, 245), 175},
        {"Dashel", Color::FromBytes(250, 210, 80), 160},
        {"Vorn", Color::FromBytes(150, 110, 220), 200},
        {"Jory", Color::FromBytes(120, 220, 150), 165},
    }};
    return characters;
}

// Shared by the registration and the skeleton so both use the same key, for example Title/Pipwick.
std::string CharacterSprite(const TitleCharacter& character) {
    return std::string("Title/") + character.name;
}

// Most of these names are repeated as plain text where the sprites are used, so renaming one means
// changing both places.
void RegisterTitleSprites() {
    SpriteCatalogue::Register("Title/LogoPlate", SpriteInfo{{860, 500}, Gold, SpriteShape::Rectangle});
    SpriteCatalogue::Register("Title/LogoCell",
                              SpriteInfo{{LogoCell - 4, LogoCell - 4}, Ground, SpriteShape::Rectangle});
    SpriteCatalogue::Register("Title/Eye", SpriteInfo{{30, 30}, Color::White(), SpriteShape::Rectangle});
    SpriteCatalogue::Register("Title/Pupil", SpriteInfo{{12, 14}, Ink, SpriteShape::Rectangle});
    SpriteCatalogue::Register("Title/LogoBlock", SpriteInfo{{110, 110}, Ground, SpriteShape::Rectangle});
    for (const TitleCharacter& character : TitleCharacters()) {
        SpriteCatalogue::Register(
            CharacterSprite(character),
            SpriteInfo{
                {130, character.height}, character.color, SpriteShape::Rectangle, false, SpriteMark::Eyes});
    }
    SpriteCatalogue::Register("Title/PlayRing",
                              SpriteInfo{{400, 400}, Color(1, 1, 1, 0.45f), SpriteShape::Circle});
    SpriteCatalogue::Register("Title/PlayButton", SpriteInfo{{320, 320}, Gold, SpriteShape::Circle});
    SpriteCatalogue::Register("Options/MusicOn",
                              SpriteInfo{{90, 90}, Grass, SpriteShape::Circle, false, SpriteMark::Ring});
    SpriteCatalogue::Register(
        "Options/MusicOff",
        SpriteInfo{{90, 90}, Color::FromBytes(150, 150, 150), SpriteShape::Circle, false, SpriteMark::Cross});
    SpriteCatalogue::Register("Options/SoundOn",
                              SpriteInfo{{90, 90}, Grass, SpriteShape::Rectangle, false, SpriteMark::Ring});
    SpriteCatalogue::Register(
        "Options/SoundOff",
        SpriteInfo{
            {90, 90}, Color::FromBytes(150, 150, 150), SpriteShape::Rectangle, false, SpriteMark::Cross});
}

// Logo and characters get the same two clip names, taken from QTitleUI, so the title can play
// either clip on any of its skeletons.
void AddClips(SkeletonData& data) {
    data.animations.push_back({QTitleUI::enterClip, EnterSeconds, {}});
    data.animations.push_back({QTitleUI::idleClip, IdleSeconds, {}});
}

// The game's name in letters of little blocks, five cells high; '#' is a block.
struct Glyph {
    char letter;
    // Each row of a glyph must be as long as its first row, since the width is read from that row
    // and used for all five; a shorter row would be read past its end.
    std::array<const char*, 5> rows;
};

const std::array<Glyph, 7>& LogoGlyphs() {
    static const std::array<Glyph, 7> glyphs = {{
        {'B', {"##.", "#.#", "##.", "#.#", "##."}},
        {'L', {"#..", "#..", "#..", "#..", "###"}},
        {'O', {"###", "#.#", "#.#", "#.#", "###"}},
        {'C', {"###", "#..", "#..", "#..", "###"}},
        {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
        {'I', {"###", ".#.", ".#.", ".#.", "###"}},
        {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    }};
    return glyphs;
}

// A letter without a glyph falls back to the first entry, B, so the caller always gets something
// to draw. WidthOf and LogoSkeleton both look letters up here, so their widths agree.
const Glyph& GlyphOf(char letter) {
    for (const Glyph& glyph : LogoGlyphs()) {
        if (glyph.letter == letter) {
            return glyph;
        }
    }
    return LogoGlyphs().front();
}

int WidthOf(const std::string& word) {
    // Starts at -1 because each letter adds its width and one gap, and the gap after the last
    // letter must not count. BLOCK gives -1 + 5 * 4 = 19 cells; CLIMB, with the five-wide M, gives
    // 21.
    int cells = -1;
    for (char letter : word) {
        cells += static_cast<int>(std::string_view(GlyphOf(letter).rows[0]).size()) + 1;
    }
    return cells;
}

// The logo: a gold plate with "BLOCK" over "CLIMB" in blocks, and a little stair climbing off its corner.
std::shared_ptr<const SkeletonData> LogoSkeleton() {
    using engine::skeleton::RegionAttachment;
    auto data = std::make_shared<SkeletonData>();
    data->name = "TitleLogo";
    auto skin = std::make_shared<engine::skeleton::Skin>(std::string(SkeletonData::DefaultSkinName));
    // Adds one sprite as a slot of its own. The skin is filled before the slot is pushed, so the
    // current slot count is exactly the index the new slot will get.
    const auto add = [&](const std::string& slot, const std::string& sprite, float x, float y) {
        auto attachment = RegionAttachment::FromSprite(slot, sprite, "Default");
        attachment->x = x;
        attachment->y = y;
        attachment->UpdateOffset();
        skin->SetAttachment(static_cast<int>(data->slots.size()), slot, attachment);
        data->slots.push_back({slot, Color::White(), slot});
    };
    // First, so the plate takes slot 0, ahead of the blocks that lie on it.
    add("plate", "Title/LogoPlate", 0, 0);
    const std::array<std::string, 2> lines = {"BLOCK", "CLIMB"};
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const std::string& word = lines[line];
        // Cells are placed by their centres, so a word of 19 cells spans 18 steps: BLOCK starts at
        // -18 * 36 / 2 = -324 and ends at 324. CLIMB runs from -360 to 360, inside the 860-wide
        // plate.
        float x = -static_cast<float>(WidthOf(word) - 1) * LogoCell / 2;
        // The first word's rows run from 198 down to 54 and the second's from -18 to -162; the
        // skipped row at 18 keeps the lines apart.
        const float top = (line == 0 ? 5.5f : -0.5f) * LogoCell;
        for (char letter : word) {
            const Glyph& glyph = GlyphOf(letter);
            const int columns = static_cast<int>(std::string_view(glyph.rows[0]).size());
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < columns; ++column) {
                    if (glyph.rows[static_cast<std::size_t>(row)][column] == '#') {
                        add("cell" + std::to_string(data->slots.size()), "Title/LogoCell",
                            x + static_cast<float>(column) * LogoCell,
                            top - static_cast<float>(row) * LogoCell);
                    }
                }
            }
            x += static_cast<float>(columns + 1) * LogoCell;
        }
    }
    // The two blocks are 110 square and 110 apart both ways, so they meet corner to corner like
    // stairs.
    add("step1", "Title/LogoBlock", 360, -300);
    add("step2", "Title/LogoBlock", 470, -190);
    data->skins.push_back(skin);
    AddClips(*data);
    return data;
}

std::shared_ptr<const SkeletonData> CharacterSkeleton(const TitleCharacter& character) {
    using engine::skeleton::RegionAttachment;
    auto data = std::make_shared<SkeletonData>();
    data->name = std::string("Title") + character.name;
    data->slots.push_back({"body", Color::White(), "body"});
    auto skin = std::make_shared<engine::skeleton::Skin>(std::string(SkeletonData::DefaultSkinName));
    // The origin sits at the feet, so every character stands on the same ground.
    auto body = RegionAttachment::FromSprite("body", CharacterSprite(character), "Default");
    // The region is placed by its centre, so half the height lifts its lower edge to 0: Pipwick,
    // 150 high, is centred at 75.
    body->y = character.height / 2;
    body->UpdateOffset();
    skin->SetAttachment(0, "body", body);
    // Two eyes near the top, looking a little to the right.
    const float eyeY = character.height - 40;
    // Counts in step with the slots list, as the body already holds slot 0; the names come out as
    // eye1, pupil2, eye3 and pupil4.
    int slot = 1;
    for (const float eyeX : {-25.0f, 25.0f}) {
        for (const auto& [part, sprite, dx] :
             {std::tuple{"eye", "Title/Eye", 0.0f}, std::tuple{"pupil", "Title/Pupil", 6.0f}}) {
            const std::string name = std::string(part) + std::to_string(slot);
            auto attachment = RegionAttachment::FromSprite(name, sprite, "Default");
            // The pupil's extra 6 keeps it inside the eye: on the left, the eye spans -40 to -10
            // and the pupil -25 to -13.
            attachment->x = eyeX + dx;
            attachment->y = eyeY;
            attachment->UpdateOffset();
            skin->SetAttachment(slot, name, attachment);
            data->slots.push_back({name, Color::White(), name});
            ++slot;
        }
    }
    data->skins.push_back(skin);
    AddClips(*data);
    return data;
}

engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 size, engine::Vector2 at) {
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// Images made here ignore touches, so the scenery, the play ring and the mute icons do not take a
// press meant for a button.
engine::Image& Shape(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                     engine::Vector2 at, const Color& color, const std::string& sprite = {}) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    Place(object, size, at);
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    if (!sprite.empty()) {
        image.SetSprite(sprite);
    }
    image.SetRaycastTarget(false);
    return image;
}

SkeletonAnimation& Skeleton(const std::string& name, engine::Transform& parent,
                            std::shared_ptr<const SkeletonData> data, engine::Vector2 at) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    // The 10 by 10 rect only gives the object a place; the picture's size comes from the sprites
    // in the skeleton.
    Place(object, {10, 10}, at);
    object.AddComponent<engine::MeshRenderer>();
    return object.AddComponent<SkeletonAnimation>(std::move(data), QTitleUI::idleClip, false);
}

// Wraps a method of a screen as a button callback. The Ref is tested at each press, so a press
// does nothing once the screen it pointed to is gone.
template <class T> std::function<void()> Call(T& screen, void (T::*operation)()) {
    engine::Ref<T> target = &screen;
    return [target, operation] {
        if (target) {
            (target.Get()->*operation)();
        }
    };
}

engine::Button& SizedButton(const std::string& name, engine::Transform& parent, const std::string& term,
                            engine::Vector2 size, engine::Vector2 at, std::function<void()> onClick,
                            float fontSize = 56) {
    engine::Button& button = MakeButton(name, parent, term, at.x, at.y, std::move(onClick));
    Place(button.gameObject(), size, at);
    if (auto* label = button.GetComponentInChildren<engine::Text>()) {
        label->SetFontSize(fontSize);
    }
    return button;
}

// A button pinned to one side of the screen: its pivot sits on that edge, so its width is how far it must go
// to leave the screen.
engine::RectTransform& EdgeButton(const std::string& name, engine::Transform& parent, const std::string& term,
                                  float side, float y, std::function<void()> onClick) {
    engine::Button& button = SizedButton(name, parent, term, {300, 130}, {0, y}, std::move(onClick), 44);
    engine::RectTransform& rect = engine::EnsureRectTransform(button.gameObject());
    rect.SetAnchors({side, 0.5f}, {side, 0.5f});
    rect.SetPivot({side, 0.5f});
    // Set again after the anchors and pivot, since both change the point the position is measured
    // from; x 0 now puts the button flush with its edge. A side of 0 is the left edge and 1 the
    // right.
    rect.SetAnchoredPosition({0, y});
    return rect;
}

// Order matters: each shape is added after the ones it should cover, from the sky forward.
void MakeScenery(engine::Transform& root) {
    MakeFullScreenImage("Sky", root, Sky).SetRaycastTarget(false);
    Shape("Sun", root, {220, 220}, {360, 820}, Color::FromBytes(255, 235, 150), "Title/PlayButton");
    engine::Image& ground = Shape("Ground", root, {1080, 1000}, {0, 0}, Ground);
    engine::RectTransform& groundRect = ground.rectTransform();
    groundRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the pivot on its top edge, the ground hangs down from GroundTop, reaching from -250 to
    // -1250, past the bottom of a 1920-high screen at -960.
    groundRect.SetPivot({0.5f, 1});
    groundRect.SetAnchoredPosition({0, GroundTop});
    // Half the strip's 40 units is taken off, so its top edge lines up with the ground's.
    Shape("Grass", root, {1080, 40}, {0, GroundTop - 20}, Grass);
    // A few floating blocks hint at the climb.
    const std::array<engine::Vector2, 5> floating = {
        {{-470, 40}, {-360, 160}, {380, 100}, {470, 220}, {-470, 260}}};
    for (std::size_t i = 0; i < floating.size(); ++i) {
        Shape("Block " + std::to_string(i), root, {110, 110}, floating[i], Ground);
    }
}

engine::AnimatorClip PlayBounce() {
    constexpr float Length = 1.2f;
    return {"Bounce", Length, [](engine::GameObject& object, float time) {
                // The scale swings between 0.95 and 1.05: 1 at the start, 1.05 at 0.3 seconds, and
                // 1 again at 1.2, so repeating the clip shows no jump.
                const float s = 1 + 0.05f * std::sin(2 * std::numbers::pi_v<float> * time / Length);
                object.transform().SetLocalScale({s, s, 1});
            }};
}

void MakeTitleButtons(engine::Transform& root, QTitleUI& title) {
    // Made before the button, so it lies behind it; 400 against 320 leaves a rim of 40 showing.
    engine::Image& ring = Shape("Play Ring", root, {400, 400}, {0, -600}, Color::White(), "Title/PlayRing");
    engine::Button& play = SizedButton("Play Button", root, "Menus/Play", {320, 320}, {0, -600},
                                       Call(title, &QTitleUI::Continue), 72);
    if (auto* face = play.GetComponent<engine::Image>()) {
        face->SetSprite("Title/PlayButton");
        face->SetColor(Color::White());
    }
    play.gameObject().AddComponent<engine::Animator>().SetIdleClip(PlayBounce());
    title.playButtonRT = &engine::EnsureRectTransform(play.gameObject());
    title.playButtonRingRT = &ring.rectTransform();
    // On a 1080-wide screen this 300-wide button ends at -240, clear of the ring's left edge at
    // -200. The More Games button mirrors it.
    title.settingsButtonRT =
        &EdgeButton("Options Button", root, "Title/Options", 0, -600, Call(title, &QTitleUI::Options));
    title.moreButtonRT =
        &EdgeButton("More Games Button", root, "Title/MoreGames", 1, -600, Call(title, &QTitleUI::MoreGames));

    // The two legal links travel together along the bottom edge.
    engine::GameObject& links = engine::GameObject::Create("Legal Links", &root);
    engine::RectTransform& linksRect = Place(links, {1000, 110}, {0, 90});
    // The position now counts from the bottom middle of the screen, so the 90 given above is a
    // distance up from the edge and holds at any screen height.
    linksRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    SizedButton("Privacy Button", links.transform(), "Menus/PrivacyPolicy", {460, 100}, {-250, 0},
                Call(title, &QTitleUI::OpenPrivacyPolicy), 40);
    SizedButton("Terms Button", links.transform(), "Menus/TermsOfUse", {460, 100}, {250, 0},
                Call(title, &QTitleUI::OpenTOU), 40);
    // Points to the pair's parent, not to the privacy button, so moving it moves both links.
    title.ppButtonRT = &linksRect;
}

void MakeTitleScreen(engine::Camera& camera) {
    engine::GameObject& root = MakeScreenCanvas("Title Screen", TitleOrder);
    auto& canvas = *root.GetComponent<engine::Canvas>();
    // Camera mode, so the skeletons sort among the screen's images.
    canvas.SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    MakeScenery(root.transform());
    auto& title = root.AddComponent<QTitleUI>();
    title.logoAnim = &Skeleton("Logo", root.transform(), LogoSkeleton(), {0, 560});
    // The same order as TitleCharacters, since the loop uses one index for both; changing one list
    // alone would put a character's skeleton in another's field.
    const std::array<engine::Ref<SkeletonAnimation>*, 6> slots = {&title.pipwickAnim, &title.hostAnim,
                                                                  &title.refAnim,     &title.dashelAnim,
                                                                  &title.vornAnim,    &title.joryAnim};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const TitleCharacter& character = TitleCharacters()[i];
        // Centres the row of six: the middle of indexes 0 to 5 is 2.5, so the first stands at -425
        // and the last at 425.
        const float x = (static_cast<float>(i) - 2.5f) * CharacterStep;
        *slots[i] =
            &Skeleton(character.name, root.transform(), CharacterSkeleton(character), {x, CharacterY});
    }
    MakeTitleButtons(root.transform(), title);
    title.titleMusicIntro = GameSound("titleIntro");
    title.titleMusicLoop = GameSound("titleLoop");
}

engine::Camera& MakeTitleCamera() {
    engine::GameObject& object = engine::GameObject::Create("Title Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition({0, 0, -10});
    auto& camera = object.AddComponent<engine::Camera>();
    // The same colour as the sky image, so a part of the view the canvas leaves bare does not
    // stand out.
    camera.SetBackgroundColor(Sky);
    return camera;
}

// One panel of the options: a card with a header, as wide as the design screen so a slide of one width moves
// it wholly out of sight.
engine::RectTransform& MakePanel(const std::string& name, engine::Transform& parent,
                                 const std::string& headerTerm) {
    engine::GameObject& panel = engine::GameObject::Create(name, &parent);
    // All three panels start at the centre, one over another; moving them apart is left to the
    // overlay.
    engine::RectTransform& rect = Place(panel, {QOptionsAndSettingsOverlay::designWidth, 1920}, {0, 0});
    Shape("Card", panel.transform(), {960, 1500}, {0, 0}, Card);
    engine::Text& header = MakeTermText("Header", panel.transform(), headerTerm, 80);
    Place(header.gameObject(), {860, 140}, {0, 620});
    header.SetColor(Ink);
    return rect;
}

// A mute switch: its icon shows the state, its label the sound it switches.
engine::Button& MuteButton(const std::string& name, engine::Transform& parent, const std::string& term,
                           float y, std::function<void()> onClick) {
    engine::Button& button = SizedButton(name, parent, term, {640, 140}, {0, y}, std::move(onClick));
    engine::Image& icon = Shape("Icon", button.transform(), {90, 90}, {-240, 0}, Color::White());
    // Shape adds the icon as the last child; index 0 moves it ahead of the button's other
    // children.
    icon.transform().SetSiblingIndex(0);
    return button;
}

void MakeOptionsPanel(engine::Transform& root, QOptionsAndSettingsOverlay& options) {
    engine::RectTransform& panel = MakePanel("Options Panel", root, "Title/Options");
    const std::array<std::tuple<const char*, const char*, void (QOptionsAndSettingsOverlay::*)()>, 4>
        buttons = {{
            {"Settings Button", "Options/Settings", &QOptionsAndSettingsOverlay::OnSettings},
            {"Rate Button", "Options/RateUs", &QOptionsAndSettingsOverlay::OnRateUs},
            {"Credits Button", "Menus/Credits", &QOptionsAndSettingsOverlay::OnCredits},
            {"Close Options Button", "Menus/Close", &QOptionsAndSettingsOverlay::OnCloseOptions},
        }};
    // Rows fall at 360, 160, -40 and -240; each button is 140 high, so a step of 200 leaves 60
    // between them.
    float y = 360;
    for (const auto& [name, term, operation] : buttons) {
        SizedButton(name, panel, term, {640, 140}, {0, y}, Call(options, operation));
        y -= 200;
    }
    engine::Text& version = MakeTermText("Version", panel, "", 40, false);
    Place(version.gameObject(), {800, 70}, {0, -680});
    version.SetColor(Ink);
    options.optionsOverlay = &panel;
    options.versionText = &version;
}

void MakeSettingsPanel(engine::Transform& root, QOptionsAndSettingsOverlay& options) {
    engine::RectTransform& panel = MakePanel("Settings Panel", root, "Options/Settings");
    options.musicButton = &MuteButton("Music Button", panel, "Options/Music", 400,
                                      Call(options, &QOptionsAndSettingsOverlay::OnToggleMusicMute));
    options.sfxButton = &MuteButton("Sound Button", panel, "Options/Sound", 220,
                                    Call(options, &QOptionsAndSettingsOverlay::OnToggleSfxMute));
    const std::array<std::tuple<const char*, const char*, void (QOptionsAndSettingsOverlay::*)()>, 4>
        buttons = {{
            {"Languages Button", "Menus/Language", &QOptionsAndSettingsOverlay::OnLanguages},
            {"Reset Button", "Options/ResetData", &QOptionsAndSettingsOverlay::OnResetData},
            {"Notifications Button", "Options/Notifications", &QOptionsAndSettingsOverlay::OnNotifications},
            {"Close Settings Button", "Menus/Back", &QOptionsAndSettingsOverlay::OnCloseSettings},
        }};
    // Continues the spacing of 180 from the mute buttons at 400 and 220: the rest follow at 40,
    // -140, -320 and -500.
    float y = 40;
    for (const auto& [name, term, operation] : buttons) {
        SizedButton(name, panel, term, {640, 140}, {0, y}, Call(options, operation));
        y -= 180;
    }
    options.enabledMusic = "Options/MusicOn";
    options.disabledMusic = "Options/MusicOff";
    options.enabledSfx = "Options/SoundOn";
    options.disabledSfx = "Options/SoundOff";
    options.settingsOverlay = &panel;
}

void MakeLanguagesPanel(engine::Transform& root, QOptionsAndSettingsOverlay& options) {
    engine::RectTransform& panel = MakePanel("Languages Panel", root, "Menus/Language");
    LanguageMenu& menu = MakeLanguageMenu(panel, false);
    menu.DoPopup = false;
    menu.SubmitOnSelect = false;
    // Here a choice reloads the title behind a fade, which the overlay leads.
    if (menu.SubmitButton) {
        // Clears whatever the menu had bound to the button first, so a press runs OnSubmitLanguage
        // alone.
        menu.SubmitButton->onClick.RemoveAllListeners();
        menu.SubmitButton->onClick.AddListener(Call(options, &QOptionsAndSettingsOverlay::OnSubmitLanguage));
    }
    menu.gameObject().SetActive(false);
    // The choices sit under the header, the two answers side by side at the card's foot.
    if (menu.Container) {
        engine::EnsureRectTransform(menu.Container->gameObject()).SetAnchoredPosition({0, 10});
    }
    if (menu.SubmitButton) {
        // At 380 wide, centred at 200 and -200, the two answers leave a gap of 20 in the middle.
        Place(menu.SubmitButton->gameObject(), {380, 130}, {200, -640});
    }
    SizedButton("Close Languages Button", panel, "Menus/Back", {380, 130}, {-200, -640},
                Call(options, &QOptionsAndSettingsOverlay::OnCloseLanguages));
    options.languagesOverlay = &panel;
    options.LanguageScreen = &menu;
}

QOptionsAndSettingsOverlay& MakeOptionsOverlay() {
    engine::GameObject& root = MakeScreenCanvas("Options Overlay", OptionsOrder);
    // Starts fully transparent, so the title shows through until something raises its alpha; the
    // overlay gets it as bg.
    engine::Image& dim = MakeFullScreenImage("Background", root.transform(), Color(0, 0, 0, 0));
    auto& options = root.AddComponent<QOptionsAndSettingsOverlay>();
    options.screenSpaceOverlay = true;
    options.bg = &dim;
    MakeOptionsPanel(root.transform(), options);
    MakeSettingsPanel(root.transform(), options);
    MakeLanguagesPanel(root.transform(), options);
    // Switched off last, once the panels are built and wired, so the overlay starts hidden.
    root.SetActive(false);
    return options;
}

} // namespace

void BuildTitleScene(engine::Scene&) {
    AddPersistentManagers();
    RegisterTitleSprites();
    MakeTitleScreen(MakeTitleCamera());
    AddAgreementViewer();
    QOverlayManager& overlays = MakeOverlayManager();
    // MakeOptionsOverlay returns its overlay inactive, so this list is what leads the manager to
    // it.
    overlays.overlays.emplace_back(&MakeOptionsOverlay());
    overlays.overlays.emplace_back(&MakeConfirmPopup());
}

} // namespace game::content
