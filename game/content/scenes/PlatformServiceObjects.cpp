#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/content/UiLayout.h"
#include "game/content/scenes/SceneBuilders.h"
#include "game/services/AdProvider.h"
#include "game/services/AnalyticsController.h"
#include "game/services/JQPopupAgreementManager.h"
#include "game/services/WebViewCanvas.h"

namespace game::content {

namespace {

constexpr int WebViewCanvasOrder = 900;

// Our own placeholder ids: the simulated SDK fills any unit it is given.
const std::vector<Platform>& PlatformRecords() {
    static const std::vector<Platform> records = {
        {"linux", "blockclimb-desktop-app", "blockclimb-desktop-rewarded"},
    };
    return records;
}

} // namespace

void AddPlatformServices() {
    engine::GameObject& services = engine::GameObject::Create("Platform Services");
    services.AddComponent<AdProvider>().Platforms = PlatformRecords();
    services.AddComponent<AnalyticsController>().appName = "blockclimb";
}

void AddAgreementViewer() {
    engine::GameObject::Create("Agreement Viewer").AddComponent<JQPopupAgreementManager>();

    engine::GameObject& canvas = MakeScreenCanvas("Web View Canvas", WebViewCanvasOrder);
    WebViewCanvas& webViewCanvas = canvas.AddComponent<WebViewCanvas>();
    engine::GameObject& root = engine::GameObject::Create("Window", &canvas.transform());
    engine::RectTransform& rootRect = engine::EnsureRectTransform(root);
    rootRect.SetAnchors({0, 0}, {1, 1});
    rootRect.SetSizeDelta({0, 0});
    MakeFullScreenImage("Dimmer", root.transform(), engine::Color(0, 0, 0, 0.6f));
    engine::GameObject& region = engine::GameObject::Create("Web View Region", &root.transform());
    engine::RectTransform& regionRect = engine::EnsureRectTransform(region);
    // The web view's frame is placed at the screen's lower left, so the region spans the width from the
    // bottom and the close button sits above it.
    regionRect.SetAnchors({0, 0}, {1, 0});
    regionRect.SetPivot({0.5f, 0});
    regionRect.SetSizeDelta({0, 1560});
    engine::Ref<WebViewCanvas> closing = &webViewCanvas;
    MakeButton("Close Web View", root.transform(), "Menus/Close", 0, 830, [closing] {
        if (closing) {
            closing->CloseWebview();
        }
    });
    webViewCanvas.Root = &root;
    webViewCanvas.WebViewRegion = &regionRect;
}

} // namespace game::content
