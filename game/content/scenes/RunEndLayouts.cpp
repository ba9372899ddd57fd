/*
 * Builds the prize wheel and the results screen, each returned inactive with its component already
 * wired to its parts. Both builders add the component first, because the buttons capture it, then
 * make the picture objects and store pointers to them in the component's fields. The wheel also
 * gets a template for each kind of section, along with icons, sounds and bursts. Presses go
 * through Call into the component's methods, which do the work from there.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/InterfaceContent.h"
#include "game/content/UiLayout.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/progression/CatalogueTypes.h"
#include "game/ui/QResultsOverlay.h"
#include "game/ui/QSpinnerItem.h"
#include "game/ui/QSpinnerOverlay.h"

#include <cmath>
#include <functional>

namespace game::content {

namespace {

using engine::Color;

// Under the popup, which may open over both.
constexpr int ResultsOrder = 150;
// Above the results at 150, so the wheel covers them when both are up.
constexpr int WheelOrder = 200;

engine::RectTransform& Place(engine::GameObject& object, float x, float y, float width, float height) {
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({x, y});
    return rect;
}

engine::Image& MakeImage(const std::string& name, engine::Transform& parent, float x, float y, float width,
                         float height, const Color& color, const std::string& sprite = {}) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    Place(object, x, y, width, height);
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    if (!sprite.empty()) {
        image.SetSprite(sprite);
    }
    return image;
}

engine::Text& MakeText(const std::string& name, engine::Transform& parent, const std::string& term, float x, float y,
                       float width, float height, float size, const Color& color) {
    engine::Text& text = MakeTermText(name, parent, term, size);
    Place(text.gameObject(), x, y, width, height);
    text.SetColor(color);
    return text;
}

// The action has to be a method of the screen's own class that takes and returns nothing. Holding
// a Ref instead of a plain reference lets the handler outlive the screen: the test then fails and
// the press is dropped.
template <class Screen> std::function<void()> Call(Screen& screen, void (Screen::*action)()) {
    engine::Ref<Screen> target = &screen;
    return [target, action] {
        if (target) {
            ((*target).*action)();
        }
    };
}

// A section reaches out from the wheel's centre (its pivot), so turning the wheel turns it about the centre.
std::shared_ptr<const engine::Template> SectionTemplate(const std::string& name, const Color& face) {
    // The colour is captured by value because the builder outlives this call, while the caller's
    // colour is a temporary.
    auto builder = [face](engine::GameObject& root) {
        engine::RectTransform& rect = engine::EnsureRectTransform(root);
        rect.SetPivot({0.5f, 0});
        rect.SetSizeDelta({300, 430});
        auto& item = root.AddComponent<QSpinnerItem>();
        item.RectTransform = &rect;
        // The outline is 30 larger than the face each way, which leaves a rim of 15 to show the
        // selected and unselected outline colours.
        item.OutlineImage = &MakeImage("Outline", root.transform(), 0, 215, 300, 430, Color::White());
        MakeImage("Face", root.transform(), 0, 215, 270, 400, face);
        // Icon and label start as placeholders, and the item keeps pointers to them so that they
        // can be filled for a prize. The face has no pointer: its colour marks the kind of section
        // and stays as built.
        item.IconImage = &MakeImage("Icon", root.transform(), 0, 330, 140, 140, Color::White());
        item.Text = &MakeText("Label", root.transform(), "-", 0, 200, 260, 90, 40, Color::FromBytes(40, 30, 20));
    };
    auto source = std::make_shared<engine::Template>(name, builder);
    source->SetActive(false);
    return source;
}

// The six kinds of section differ only in name and face colour. The icon lists are appended to, so
// a second call on the same wheel would double them.
void FillWheelTemplates(QSpinnerOverlay& wheel) {
    wheel.defaultSection = SectionTemplate("Coin Section", Color::FromBytes(240, 226, 190));
    wheel.maxNutsSection = SectionTemplate("Big Coin Section", Color::FromBytes(250, 200, 70));
    wheel.charSection = SectionTemplate("Character Section", Color::FromBytes(120, 170, 240));
    wheel.hatSection = SectionTemplate("Hat Section", Color::FromBytes(190, 140, 230));
    wheel.reviveSection = SectionTemplate("Revive Section", Color::FromBytes(130, 220, 140));
    wheel.spinAgainSection = SectionTemplate("Spin Again Section", Color::FromBytes(250, 160, 90));
    // Looked up once, while the wheel is built, so whatever registers these resources has to run
    // before MakePrizeWheel. The same goes for the clips below.
    wheel.nutBurstPfx = engine::Resources::Load<engine::Template>(NutBurstPath);
    wheel.starBurstPfx = engine::Resources::Load<engine::Template>(StarBurstPath);
    wheel.centerNutIcon = NutIconSprite;
    // An icon's index is its character's value, which needs the values to run from 0 to
    // PlayableCharacterCount - 1 without a gap.
    for (int i = 0; i < PlayableCharacterCount; ++i) {
        wheel.characterIcons.push_back(CharacterIconSprite(ToString(static_cast<PlayableCharacter>(i))));
    }
    // Value 0 is passed over, so an icon stands one place before its hat's value: hat 1 is at
    // index 0 and the last hat at HatCount - 2.
    for (int i = 1; i < HatCount; ++i) {
        wheel.hatIcons.push_back(HatIconSprite(ToString(static_cast<Hat>(i))));
    }
    wheel.unselectedOutlineColor = Color::FromBytes(120, 100, 80);
    wheel.selectedOutlineColor = Color::FromBytes(255, 250, 120);
    const auto clip = [](const char* name) { return engine::Resources::Load<engine::AudioClip>(std::string("Audio/") + name); };
    wheel.spinnerStartSfx = clip("spinnerStart");
    wheel.spinnerTickSfx = clip("spinnerTick");
    wheel.smallRewardSfx = clip("rewardSmall");
    wheel.mediumRewardSfx = clip("rewardMedium");
    wheel.bigRewardSfx = clip("rewardBig");
}

engine::Button& MakeRoundButton(const std::string& name, engine::Transform& parent, float size,
                                std::function<void()> onClick) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    Place(object, 0, 0, size, size);
    // The face is added directly, as MakeImage would turn off the raycast target that lets the
    // button be pressed.
    auto& face = object.AddComponent<engine::Image>();
    face.SetColor(Color::FromBytes(245, 190, 60));
    auto& button = object.AddComponent<engine::Button>();
    button.SetTargetGraphic(&face);
    button.onClick.AddListener(std::move(onClick));
    return button;
}

} // namespace

QSpinnerOverlay& MakePrizeWheel() {
    engine::GameObject& root = MakeScreenCanvas("Prize Wheel", WheelOrder);
    auto& wheel = root.AddComponent<QSpinnerOverlay>();
    engine::Image& dim = MakeFullScreenImage("Background", root.transform(), Color{0.02f, 0.02f, 0.08f, 0.75f});
    dim.SetRaycastTarget(true); // the run beneath takes no touches while the wheel is up
    engine::GameObject& panel = engine::GameObject::Create("Wheel Panel", &root.transform());
    engine::RectTransform& panelRect = Place(panel, 0, 0, 1000, 1400);

    // One height for the disc, the centre display and the spin group keeps them concentric. The
    // pointer follows it too: 120 + 500 puts its centre at 620 and its lower edge at 565, which is
    // 5 inside the disc's top edge at 570.
    constexpr float WheelY = 120;
    engine::Image& disc = MakeImage("Wheel", panel.transform(), 0, WheelY, 900, 900, Color::FromBytes(90, 60, 40));
    // The pointer and the centre parts are children of the panel, not of the disc, so they stay
    // still while the disc, the wheel's parentToSpin, turns.
    MakeImage("Pointer", panel.transform(), 0, WheelY + 500, 80, 110, Color::FromBytes(230, 60, 60));

    engine::GameObject& centre = engine::GameObject::Create("Center Display", &panel.transform());
    Place(centre, 0, WheelY, 320, 320);
    auto& display = centre.AddComponent<QSpinnerItem>();
    display.RectTransform = &engine::EnsureRectTransform(centre);
    display.OutlineImage = &MakeImage("Backing", centre.transform(), 0, 0, 320, 320, Color::FromBytes(255, 250, 230));
    display.IconImage = &MakeImage("Icon", centre.transform(), 0, 40, 140, 140, Color::White());
    display.Text = &MakeText("Label", centre.transform(), "-", 0, -90, 300, 80, 44, Color::FromBytes(40, 30, 20));
    centre.SetActive(false);

    engine::GameObject& group = engine::GameObject::Create("Spin Group", &panel.transform());
    engine::RectTransform& groupRect = Place(group, 0, WheelY, 260, 260);
    MakeRoundButton("Spin", group.transform(), 240, Call(wheel, &QSpinnerOverlay::Spin));
    MakeText("Spin Label", group.transform(), "Popup/Spinner_Spin", 0, 0, 240, 100, 52, Color::FromBytes(40, 30, 20));

    engine::Text& prompt = MakeText("Tap To Spin", root.transform(), "Popup/Spinner_TapToSpin", 0, -720, 900, 140, 64,
                                    Color::White());

    // A second way to spin, by a press anywhere. The anchors run over the whole parent and the
    // zero size adds nothing to it, so the button fills the screen, and its graphic takes the
    // touch without drawing. It starts inactive, so at first only the round button spins.
    engine::GameObject& anywhere = engine::GameObject::Create("Spin Anywhere", &root.transform());
    engine::RectTransform& anywhereRect = engine::EnsureRectTransform(anywhere);
    anywhereRect.SetAnchors({0, 0}, {1, 1});
    anywhereRect.SetSizeDelta({0, 0});
    auto& hit = anywhere.AddComponent<engine::NonDrawingGraphic>();
    auto& anywhereButton = anywhere.AddComponent<engine::Button>();
    anywhereButton.SetTargetGraphic(&hit);
    anywhereButton.onClick.AddListener(Call(wheel, &QSpinnerOverlay::Spin));
    anywhere.SetActive(false);

    wheel.bg = &dim;
    wheel.container = &panelRect;
    wheel.parentToSpin = &disc.rectTransform();
    wheel.callToAction = &engine::EnsureRectTransform(prompt.gameObject());
    wheel.centerParent = &display;
    wheel.centerButtonGroup = &groupRect;
    wheel.fullScreenSpinButton = &anywhereButton;
    FillWheelTemplates(wheel);
    root.SetActive(false);
    return wheel;
}

namespace {

// A gentle breathing of an exit button once it has popped in.
engine::AnimatorClip Breathing() {
    // At time 0.4 the scale peaks at 1.03, at 1.2 it is down to 0.97, and at 1.6 the sine has made
    // a full turn, so the clip ends where it began and can repeat without a jump. A new period has
    // to be written in both places where 1.6 stands.
    return {"Breathe", 1.6f, [](engine::GameObject& object, float time) {
                const float s = 1.0f + 0.03f * std::sin(time / 1.6f * 6.2831853f);
                object.transform().SetLocalScale({s, s, 1});
            }};
}

engine::RectTransform& MakeExitButton(const std::string& name, engine::Transform& parent, const std::string& term,
                                      float x, float y, std::function<void()> onClick) {
    engine::Button& button = MakeButton(name, parent, term, x, y, std::move(onClick));
    auto& animator = button.gameObject().AddComponent<engine::Animator>();
    animator.SetIdleClip(Breathing());
    // Left off so that the breathing does not write the scale while the button is still popping
    // in; it has to be enabled after that.
    animator.SetEnabled(false);
    return engine::EnsureRectTransform(button.gameObject());
}

engine::GameObject& MakeCover(const std::string& name, engine::Transform& button) {
    engine::Image& cover = MakeFullScreenImage(name, button, Color{0.1f, 0.1f, 0.12f, 0.7f});
    // The press goes through to the button, which then names the reason.
    cover.SetRaycastTarget(false);
    return cover.gameObject();
}

engine::RectTransform& MakeTotalPanel(const std::string& name, engine::Transform& parent, float y,
                                      const std::string& icon, const std::string& term) {
    engine::Image& panel = MakeImage(name, parent, 0, y, 640, 120, Color{1, 1, 1, 0.15f});
    MakeImage("Icon", panel.transform(), -250, 0, 90, 90, Color::White(), icon);
    MakeText("Label", panel.transform(), term, 60, 0, 480, 100, 48, Color::White());
    return panel.rectTransform();
}

} // namespace

QResultsOverlay& MakeResultsScreen() {
    engine::GameObject& root = MakeScreenCanvas("Results", ResultsOrder);
    auto& results = root.AddComponent<QResultsOverlay>();
    engine::Image& dim = MakeFullScreenImage("Background", root.transform(), Color{0.05f, 0.05f, 0.12f, 0.92f});
    engine::GameObject& panel = engine::GameObject::Create("Results Panel", &root.transform());
    engine::RectTransform& panelRect = Place(panel, 0, 0, 1000, 1700);
    engine::Transform& p = panel.transform();

    MakeText("Heading", p, "Results/Title", 0, 720, 900, 130, 80, Color::White());
    engine::Text& score = MakeText("Score", p, "Results/Score", 0, 480, 900, 220, 180, Color::FromBytes(255, 230, 120));
    engine::Text& best = MakeText("Best Score", p, "Results/Best", 0, 300, 900, 100, 56, Color::White());
    results.scoreText = &score;
    results.bestScoreText = &best;
    results.scoreParams = &score.gameObject().AddComponent<engine::LocalizeParams>();
    results.bestScoreParams = &best.gameObject().AddComponent<engine::LocalizeParams>();
    results.nutGroup = &MakeTotalPanel("Nut Group", p, 150, NutIconSprite, "Results/Nuts");
    results.starGroup = &MakeTotalPanel("Star Group", p, 10, "UI/Icons/Star", "Results/Stars");

    engine::Button& buy = MakeButton("Buy Spin", p, "Results/BuySpin", -250, -190, Call(results, &QResultsOverlay::BuySpin));
    Place(buy.gameObject(), -250, -190, 440, 150);
    // MakeTermText is called directly because the price is plain text and not a term, and MakeText
    // here has no argument for that.
    engine::Text& price = MakeTermText("Price", buy.transform(), "450", 36, false);
    Place(price.gameObject(), 0, -50, 400, 50);
    results.buySpinButton = &buy;
    results.buySpinText = &price;
    results.buySpinDisabledOverlay = &MakeCover("Buy Spin Cover", buy.transform());
    engine::Button& earn = MakeButton("Earn Spin", p, "Results/EarnSpin", 250, -190, Call(results, &QResultsOverlay::EarnSpin));
    Place(earn.gameObject(), 250, -190, 440, 150);
    results.earnSpinButton = &earn;
    results.earnSpinDisabledOverlay = &MakeCover("Earn Spin Cover", earn.transform());

    results.replayButton = &MakeExitButton("Replay", p, "Menus/Replay", 0, -420, Call(results, &QResultsOverlay::Restart));
    results.hubButton = &MakeExitButton("Hub", p, "Menus/Hub", -270, -620, Call(results, &QResultsOverlay::Continue));
    results.titleButton = &MakeExitButton("Title", p, "Menus/Back", 270, -620, Call(results, &QResultsOverlay::Back));
    // MakeExitButton takes no size, so it is set here. Place writes the position as well, so the
    // positions given above are repeated and have to be changed in both places.
    Place(results.replayButton->gameObject(), 0, -420, 600, 160);
    Place(results.hubButton->gameObject(), -270, -620, 440, 150);
    Place(results.titleButton->gameObject(), 270, -620, 440, 150);
    // The badge lies over the hub button's upper right corner at (-50, -545): it spans -115 to -45
    // across and -595 to -525 in height. As a child of the panel it does not breathe with the
    // button, and it has to be moved separately if the button moves.
    results.shopNotif = &MakeImage("Shop Badge", p, -80, -560, 70, 70, Color::FromBytes(235, 50, 50)).rectTransform();

    results.bg = &dim;
    results.container = &panelRect;
    root.SetActive(false);
    return results;
}

} // namespace game::content
