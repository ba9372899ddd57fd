/*
 * Small builders for interface objects made in code: canvases, full-screen images, texts, buttons
 * and a simple titled screen. The larger ones are composed from the smaller: a plain screen is a
 * canvas with a backdrop and a title, and a button carries a text as its label. Each returns a
 * reference to what it made, so the caller can adjust it further, as the plain screen does with
 * its title.
 */
#include "game/content/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localize.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/QBaseUI.h"

namespace game::content {

namespace {

// Anchors on the parent's opposite corners with no extra size make the rectangle follow the
// parent, whatever its size and however it changes.
void Stretch(engine::GameObject& object) {
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
}

} // namespace

engine::GameObject& MakeScreenCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject& root = engine::GameObject::Create(name);
    engine::EnsureRectTransform(root);
    root.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
    root.AddComponent<engine::CanvasScaler>();
    root.AddComponent<engine::GraphicRaycaster>();
    return root;
}

engine::GameObject& MakeInterfaceCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject& root = MakeScreenCanvas(name, sortingOrder);
    // Needs the Canvas that MakeScreenCanvas has just added, which is why the result is
    // dereferenced without a test.
    QBaseUI::assignUICamera(*root.GetComponent<engine::Canvas>(), false);
    return root;
}

engine::Image& MakeFullScreenImage(const std::string& name, engine::Transform& parent, const engine::Color& color) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    Stretch(object);
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    return image;
}

engine::Text& MakeTermText(const std::string& name, engine::Transform& parent, const std::string& term, float size,
                           bool localized) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    Stretch(object);
    engine::Text& text = object.AddComponent<engine::Text>();
    // Without localisation this is the text that stays; otherwise Localize is given the same term
    // below.
    text.SetText(term);
    text.SetFontSize(size);
    text.SetAlignment(engine::TextAlignment::MiddleCenter());
    // A button's label covers its whole face, so a label that caught touches would sit in front of
    // the button's own graphic.
    text.SetRaycastTarget(false);
    if (localized) {
        object.AddComponent<engine::Localize>().SetTerm(term);
    }
    return text;
}

engine::Button& MakeButton(const std::string& name, engine::Transform& parent, const std::string& term,
                           float x, float y, std::function<void()> onClick, bool localized) {
    constexpr float Width = 520;
    constexpr float Height = 150;
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetSizeDelta({Width, Height});
    rect.SetAnchoredPosition({x, y});
    // The face serves both as the visible plate and as the graphic the button is bound to.
    engine::Image& face = object.AddComponent<engine::Image>();
    face.SetColor(engine::Color::FromBytes(245, 190, 60));
    engine::Button& button = object.AddComponent<engine::Button>();
    button.SetTargetGraphic(&face);
    button.onClick.AddListener(std::move(onClick));
    MakeTermText("Label", object.transform(), term, 56, localized).SetColor(engine::Color::FromBytes(40, 30, 20));
    return button;
}

engine::GameObject& MakePlainScreen(const std::string& name, const std::string& titleTerm,
                                    const engine::Color& backdrop) {
    constexpr int ScreenOrder = 10;
    engine::GameObject& root = MakeScreenCanvas(name, ScreenOrder);
    // Made before the title, so the title draws on top of it.
    MakeFullScreenImage("Backdrop", root.transform(), backdrop);
    engine::Text& title = MakeTermText("Title", root.transform(), titleTerm, 96);
    // The title's rectangle fills the screen and its text is centred, so moving the rectangle up
    // by 500 puts the text 500 units above the middle.
    engine::EnsureRectTransform(title.gameObject()).SetAnchoredPosition({0, 500});
    return root;
}

} // namespace game::content
