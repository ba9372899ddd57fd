#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Rect.h"

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

// The canvas that frames the agreements' web view in a window; the first one stays across loads.
class WebViewCanvas : public engine::Component {
public:
    static inline engine::Ref<WebViewCanvas> Instance;

    // Shown while the web view is open in its window.
    engine::Ref<engine::GameObject> Root;
    // Where the web view belongs in the window.
    engine::Ref<engine::RectTransform> WebViewRegion;

    // The region on screen.
    engine::Rect Region() const;
    // Shows the window and returns the region.
    engine::Rect OpenWebviewCanvas();
    // The window's close control.
    void CloseWebview();

    // Size = the rectangle's size times the world scale; position = the world position less half the size.
    static engine::Rect RectTransformToScreenSpace(const engine::RectTransform& rectTransform);

    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
