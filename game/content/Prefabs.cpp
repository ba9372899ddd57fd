/*
 * Registers two app-wide objects as templates: the data loader and the canvas that covers the
 * screen during fades. Each builder assembles its object from components when the template is
 * built, not when it is registered. The fade canvas builder also hands QScreenFade pointers to the
 * parts it has just made, so the fade can drive them without searching for them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/UiLayout.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/feedback/QScreenFade.h"
#include "game/framework/QDataLoader.h"
#include "game/framework/QPersistentObject.h"

#include <memory>

namespace game::content {

namespace {

// Above every other canvas of the app.
constexpr int FadeCanvasOrder = 1000;

void Register(const std::string& path, const std::string& name, engine::Template::Builder builder) {
    engine::Resources::Register(path, std::make_shared<engine::Template>(name, std::move(builder)));
}

void BuildDataLoader(engine::GameObject& root) {
    root.AddComponent<QPersistentObject>();
    root.AddComponent<QDataLoader>();
}

// The cover starts clear and lets touches through until a fade raises it.
void BuildFadeCanvas(engine::GameObject& root) {
    engine::EnsureRectTransform(root);
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(FadeCanvasOrder);
    root.AddComponent<engine::CanvasScaler>();
    engine::GraphicRaycaster& raycaster = root.AddComponent<engine::GraphicRaycaster>();
    // Starts off, in step with the clear backing; the fade gets a pointer to it below.
    raycaster.SetEnabled(false);
    engine::Image& backing = MakeFullScreenImage("Backing", root.transform(), engine::Color::Clear());
    backing.SetRaycastTarget(false);
    // Made after the backing, so the text is the later sibling and draws over it.
    engine::Text& loading = MakeTermText("Loading Text", root.transform(), "Menus/Loading", 64);
    // White with zero alpha, so raising the alpha alone brings the text in without a change of
    // colour.
    loading.SetColor(engine::Color{1, 1, 1, 0});

    QScreenFade& fade = root.AddComponent<QScreenFade>();
    // These point at components of this same object and its children, so they must not be used
    // after the canvas is destroyed.
    fade.canvas = &canvas;
    fade.backing = &backing;
    fade.loadingText = &loading;
    fade.PointerRaycaster = &raycaster;
}

} // namespace

void RegisterPrefabs() {
    Register("Prefabs/Data Loader", "Data Loader", BuildDataLoader);
    Register(QScreenFade::TemplatePath, "FadeCanvas", BuildFadeCanvas);
}

} // namespace game::content
