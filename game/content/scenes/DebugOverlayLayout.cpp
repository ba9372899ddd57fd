/*
 * Builds the debug panel: toggles on the left, dropdowns and action buttons on the right, over a
 * dark backdrop. The QDebugOverlay component is added before the controls because their handlers
 * need a reference to it. Toggles and buttons reach it through one wrapper, call, while the
 * dropdowns are only stored in its fields without a handler. Nothing here carries out a cheat
 * itself; each handler just calls a method of the overlay.
 */
#include "game/content/scenes/DebugOverlayLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/UiLayout.h"
#include "game/framework/QDebugOverlay.h"

#include <functional>
#include <string>

namespace game::content {

namespace {

constexpr int PanelOrder = 400;
// Distance of both columns from the middle: toggles sit at -280 and the rest at 280. Controls are
// 480 wide, so 80 stays free between the columns.
constexpr float Column = 280;
constexpr float RowStep = 170;

engine::RectTransform& Place(engine::GameObject& object, float x, float y, float width, float height) {
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({x, y});
    return rect;
}

// Builds a labelled box with a check mark at its left and ties that mark to the toggle as its
// graphic. The listener is added here, but the toggle's starting value is not set.
engine::Toggle& MakeToggle(engine::Transform& parent, const std::string& label, float y,
                           std::function<void(bool)> onChange) {
    engine::GameObject& object = engine::GameObject::Create(label, &parent);
    Place(object, -Column, y, 480, 120);
    object.AddComponent<engine::Image>().SetColor(engine::Color::FromBytes(70, 70, 90));
    engine::GameObject& check = engine::GameObject::Create("Check", &object.transform());
    Place(check, -180, 0, 80, 80);
    engine::Image& mark = check.AddComponent<engine::Image>();
    mark.SetColor(engine::Color::FromBytes(120, 230, 120));
    engine::Toggle& toggle = object.AddComponent<engine::Toggle>();
    // The mark must exist before this, as the toggle is given its address.
    toggle.SetGraphic(&mark);
    toggle.onValueChanged.AddListener(std::move(onChange));
    MakeTermText("Label", object.transform(), label, 40, false);
    return toggle;
}

// Makes a dropdown with an empty caption stretched over the whole box. Options are left to the
// caller.
engine::Dropdown& MakeChoice(engine::Transform& parent, const std::string& name, float y) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    Place(object, Column, y, 480, 120);
    object.AddComponent<engine::Image>().SetColor(engine::Color::FromBytes(70, 70, 90));
    engine::Dropdown& dropdown = object.AddComponent<engine::Dropdown>();
    engine::GameObject& caption = engine::GameObject::Create("Caption", &object.transform());
    engine::EnsureRectTransform(caption).SetAnchors({0, 0}, {1, 1});
    dropdown.SetCaptionText(&caption.AddComponent<engine::Text>());
    return dropdown;
}

} // namespace

QDebugOverlay& MakeDebugOverlay() {
    engine::GameObject& canvas = MakeScreenCanvas("Debug Overlay", PanelOrder);
    MakeFullScreenImage("Backdrop", canvas.transform(), engine::Color{0.05f, 0.05f, 0.1f, 0.85f});
    QDebugOverlay& overlay = canvas.AddComponent<QDebugOverlay>();
    engine::Ref<QDebugOverlay> panel = &overlay;
    // Turns an action on the overlay into a handler that does nothing once the overlay is gone.
    // The value pack lets one wrapper serve both kinds of control: a toggle passes its bool on, a
    // button passes nothing. Panel and action are captured by copy, so handlers stay valid after
    // this function returns.
    const auto call = [panel](auto action) {
        return [panel, action](auto... value) {
            if (panel) {
                action(*panel, value...);
            }
        };
    };
    engine::Transform& root = canvas.transform();

    overlay.invincibleToggle = &MakeToggle(root, "Invincible", 700, call([](QDebugOverlay& o, bool v) {
                                               o.OnInvincibleToggle(v);
                                           }));
    // Rows go down from 700 by RowStep, so the four toggles stand at 700, 530, 360 and 190.
    overlay.disableCreepToggle = &MakeToggle(root, "No creep", 700 - RowStep, call([](QDebugOverlay& o, bool v) {
                                                 o.OnDisableCreepToggle(v);
                                             }));
    overlay.disableLavaToggle = &MakeToggle(root, "No lava", 700 - 2 * RowStep, call([](QDebugOverlay& o, bool v) {
                                                o.OnDisableLavaToggle(v);
                                            }));
    overlay.forceEnv1CrittersToggle =
        &MakeToggle(root, "Critters everywhere", 700 - 3 * RowStep,
                    call([](QDebugOverlay& o, bool v) { o.OnForceEnv1CrittersToggle(v); }));
    engine::Dropdown& environments = MakeChoice(root, "Environment", 700);
    // Options are numbered in this order from 0, so Forest is 1.
    environments.AddOptions({"Desert", "Forest", "Underground"});
    overlay.envSwitchDropdown = &environments;
    overlay.treasureGiveDropdown = &MakeChoice(root, "Treasure", 700 - RowStep);

    engine::Text& info = MakeTermText("Debug Text", root, "", 36, false);
    Place(info.gameObject(), 0, 860, 1000, 100);
    overlay.debug = &info;

    struct Grant {
        const char* label;
        std::function<void(QDebugOverlay&)> action;
    };
    // Goal labels count from 1 but CompleteGoal is given an index from 0, so "Goal 1" passes 0.
    // The order of this table is the order of the buttons from top to bottom.
    const Grant grants[] = {
        {"+100 nuts", [](QDebugOverlay& o) { o.Add100Nuts(); }},
        {"+10000 nuts", [](QDebugOverlay& o) { o.Add10000Nuts(); }},
        {"+1 star", [](QDebugOverlay& o) { o.Add1Star(); }},
        {"+50 stars", [](QDebugOverlay& o) { o.Add50Star(); }},
        {"Give treasure", [](QDebugOverlay& o) { o.UnlockTreasure(); }},
        {"Goal 1", [](QDebugOverlay& o) { o.CompleteGoal(0); }},
        {"Goal 2", [](QDebugOverlay& o) { o.CompleteGoal(1); }},
        {"Goal 3", [](QDebugOverlay& o) { o.CompleteGoal(2); }},
        {"Close", [](QDebugOverlay& o) { o.Close(); }},
    };
    float y = 0;
    for (const Grant& grant : grants) {
        // The label serves as both object name and caption. The wrapper copies the action, which
        // matters because the table is local and ends with this function.
        MakeButton(grant.label, root, grant.label, Column, y, call(grant.action), false);
        y -= RowStep;
    }
    overlay.hideWhenStarted = true;
    return overlay;
}

} // namespace game::content
