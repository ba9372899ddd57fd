/*
 * Builds a hidden yes/no popup and, separately, the object that carries the overlay manager. The
 * popup is a dimmed full-screen canvas with a panel of header, body and two buttons, whose
 * addresses are handed to QGenericConfirmOverlay on the root. The button handlers are empty here,
 * so this layout does not decide what an answer does.
 */
#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/UiLayout.h"
#include "game/content/scenes/InterfaceLayouts.h"
#include "game/ui/QGenericConfirmOverlay.h"
#include "game/ui/QOverlayManager.h"

namespace game::content {

namespace {

// Above every screen it may be asked from, below the fade cover.
constexpr int PopupOrder = 300;

// EnsureRectTransform lets this take a newly created object, such as the panel, as well as the
// texts and buttons.
engine::RectTransform& Place(engine::GameObject& object, float x, float y, float width, float height) {
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({x, y});
    return rect;
}

} // namespace

QGenericConfirmOverlay& MakeConfirmPopup() {
    engine::GameObject& root = MakeScreenCanvas("Confirm Popup", PopupOrder);
    engine::Image& dim = MakeFullScreenImage("Background", root.transform(), engine::Color{0, 0, 0, 0.6f});
    engine::GameObject& panel = engine::GameObject::Create("Panel", &root.transform());
    engine::RectTransform& panelRect = Place(panel, 0, 0, 900, 760);
    panel.AddComponent<engine::Image>().SetColor(engine::Color::FromBytes(250, 244, 228));

    engine::Text& header = MakeTermText("Header", panel.transform(), "-", 60);
    Place(header.gameObject(), 0, 160, 800, 300);
    header.SetColor(engine::Color::FromBytes(50, 40, 30));
    header.gameObject().AddComponent<engine::LocalizeParams>();
    engine::Text& body = MakeTermText("Body", panel.transform(), "-", 44);
    Place(body.gameObject(), 0, -40, 800, 120);
    body.SetColor(engine::Color::FromBytes(90, 80, 70));

    constexpr float ButtonY = -250;
    engine::Button& yes = MakeButton("Confirm", panel.transform(), "Menus/Yes", -210, ButtonY, [] {});
    engine::Button& no = MakeButton("Cancel", panel.transform(), "Menus/No", 210, ButtonY, [] {});
    // Replaces the size MakeButton gave. The centres are 420 apart and each button is 380 wide,
    // which leaves a gap of 40 between them.
    Place(yes.gameObject(), -210, ButtonY, 380, 150);
    Place(no.gameObject(), 210, ButtonY, 380, 150);

    QGenericConfirmOverlay& popup = root.AddComponent<QGenericConfirmOverlay>();
    popup.bg = &dim;
    popup.container = &panelRect;
    popup.header = &header;
    popup.body = &body;
    popup.confirm = &yes;
    popup.cancel = &no;
    // Turned off only after the component has its pointers, so the popup starts hidden but
    // complete.
    root.SetActive(false);
    return popup;
}

QOverlayManager& MakeOverlayManager() {
    return engine::GameObject::Create("Overlay Manager").AddComponent<QOverlayManager>();
}

} // namespace game::content
