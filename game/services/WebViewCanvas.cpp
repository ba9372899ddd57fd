/*
 * Keeps one web-view canvas alive across scenes, shows and hides its root, and works out the
 * screen rectangle for the page. Opening returns that rectangle to the caller; closing also closes
 * the agreement viewer's page.
 */
#include "game/services/WebViewCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/services/JQPopupAgreementManager.h"

namespace game {

void WebViewCanvas::Awake() {
    // A second canvas, as when its scene loads again, is switched off and destroyed, and the first
    // stays the instance.
    if (Instance && Instance.Get() != this) {
        gameObject().SetActive(false);
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (Root) {
        Root->SetActive(false);
    }
}

void WebViewCanvas::OnDestroy() {
    // A discarded duplicate must not clear the reference to the canvas still in use.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

engine::Rect WebViewCanvas::Region() const {
    if (!WebViewRegion) {
        engine::Log::Warning("Web view canvas: no region is set; the whole screen is used");
        return {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    }
    return RectTransformToScreenSpace(*WebViewRegion);
}

engine::Rect WebViewCanvas::OpenWebviewCanvas() {
    if (Root) {
        Root->SetActive(true);
    }
    return Region();
}

void WebViewCanvas::CloseWebview() {
    JQPopupAgreementManager::CloseWebview();
    if (Root) {
        Root->SetActive(false);
    }
}

engine::Rect WebViewCanvas::RectTransformToScreenSpace(const engine::RectTransform& rectTransform) {
    const engine::Vector2 size = rectTransform.size();
    const engine::Vector3 scale = rectTransform.lossyScale();
    const float width = size.x * scale.x;
    const float height = size.y * scale.y;
    const engine::Vector3 position = rectTransform.position();
    // The position is taken as the centre: a 400 by 200 region at scale 2 around (500, 300) gives
    // x 100, y 100, width 800 and height 400.
    return {position.x - width / 2, position.y - height / 2, width, height};
}

} // namespace game
