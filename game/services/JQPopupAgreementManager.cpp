/*
 * Shows an agreement page in a web view and scrolls it to the requested section. The static entry
 * points find the scene's viewer and call AgreementClicked, which picks an online or local
 * address, sizes the view and starts loading. The view appears only once OnLoadComplete gets a
 * success status, and AnchorNavigate then jumps to the section. The requested anchor waits in
 * targetAnchor between those steps, so a newer request made during a load replaces the older one.
 * CloseWebview hides and destroys the view.
 */
#include "game/services/JQPopupAgreementManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceDisplay.h"
#include "engine/platform/PlatformServices.h"
#include "game/services/WebViewCanvas.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {
namespace {

using Anchor = JQPopupAgreementManager::Anchor;

// The order must follow the values of Anchor, because AnchorNamed and NameOf convert between index
// and enum by a cast.
constexpr std::array<std::string_view, 5> AnchorNames = {"textBox_priv_a", "textBox_tou_a", "textBox_analytics_a",
                                                         "textBox_ads_a", "NONE"};

std::string Lower(std::string text) {
    // The unsigned parameter matters: std::tolower is undefined for negative values, which a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The term's text in the current language, else in the base language; none when neither has it.
std::optional<std::string> OnlineAddress(std::string_view term) {
    std::optional<std::string> text = engine::Localization::TryTranslate(term);
    const auto& languages = engine::Localization::Languages();
    // The first language in the list serves as the base. It is tried only when the current
    // language has no text at all; an empty text is not replaced and ends as none.
    if (!text && !languages.empty()) {
        text = engine::Localization::TryTranslate(term, languages.front().name);
    }
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return text;
}

engine::Rect FullScreen() {
    return {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// Keeps the size and drops the position: {40, 60, 600, 800} becomes {0, 0, 600, 800}.
engine::Rect AtOrigin(engine::Rect rect) {
    rect.x = 0;
    rect.y = 0;
    return rect;
}

JQPopupAgreementManager* Viewer(std::string_view request) {
    JQPopupAgreementManager* viewer = JQPopupAgreementManager::Instance.Get();
    if (viewer == nullptr) {
        engine::Log::Warning(engine::Format("Agreements: no viewer in this scene; \"{0}\" is ignored", request));
    }
    return viewer;
}

} // namespace

// "textBox_tou_a" is found at index 1 and becomes the anchor with value 1. "NONE" matches too, and
// opens the page without a jump.
std::optional<Anchor> JQPopupAgreementManager::AnchorNamed(std::string_view name) {
    for (std::size_t i = 0; i < AnchorNames.size(); ++i) {
        if (AnchorNames[i] == name) {
            return static_cast<Anchor>(i);
        }
    }
    return std::nullopt;
}

std::string_view JQPopupAgreementManager::NameOf(Anchor anchor) {
    // at() throws for a value outside the table instead of reading past it.
    return AnchorNames.at(static_cast<std::size_t>(anchor));
}

void JQPopupAgreementManager::Awake() {
    // The latest viewer to wake takes over from an earlier one.
    Instance = this;
}

void JQPopupAgreementManager::OnDestroy() {
    // Cleared only if no later viewer has taken over in the meantime.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
    if (_webView && &_webView->gameObject() == &gameObject()) {
        _webView = nullptr;
    }
}

void JQPopupAgreementManager::ShowAgreementInWindow(Anchor anchor) {
    if (JQPopupAgreementManager* viewer = Viewer("show in a window")) {
        viewer->AgreementClicked(anchor, true);
    }
}

void JQPopupAgreementManager::ShowAgreement(Anchor anchor) {
    if (JQPopupAgreementManager* viewer = Viewer("show")) {
        viewer->AgreementClicked(anchor, false);
    }
}

// For callers that hold a link's id as text. An unknown name is logged and opens nothing.
void JQPopupAgreementManager::ShowAgreementInWindow(std::string_view anchor) {
    if (const auto named = AnchorNamed(anchor)) {
        ShowAgreementInWindow(*named);
        return;
    }
    engine::Log::Warning(engine::Format("Agreements: \"{0}\" names no anchor", anchor));
}

void JQPopupAgreementManager::ShowAgreement(std::string_view anchor) {
    if (const auto named = AnchorNamed(anchor)) {
        ShowAgreement(*named);
        return;
    }
    engine::Log::Warning(engine::Format("Agreements: \"{0}\" names no anchor", anchor));
}

void JQPopupAgreementManager::OnTextLinkPressed(std::string_view linkID, std::string_view) {
    ShowAgreementInWindow(linkID);
}

// The online page only with a network and a usable address: an empty or missing one would load "/".
std::string JQPopupAgreementManager::PageAddress() const {
    // A data folder inside an Android expansion file (.obb) needs the other local page. The path
    // is lowered first, so ".OBB" matches as well.
    const bool expansion = Lower(engine::Application::DataFolder().string()).find(".obb") != std::string::npos;
    const std::string local = engine::WebView::StreamingAssetUrl(expansion ? LocalExpansionPage : LocalPage);
    if (engine::PlatformServices::Network().Reachability() == engine::NetworkReachability::NotReachable) {
        return local;
    }
    const std::optional<std::string> online = OnlineAddress(AgreementTerm);
    if (!online) {
        engine::Log::Info(engine::Format("Agreements: \"{0}\" has no address; the local copy is shown", AgreementTerm));
        return local;
    }
    // The slash is added even if the text already ends in one.
    return *online + "/";
}

void JQPopupAgreementManager::AgreementClicked(Anchor anchor, bool inWindow) {
    const std::string address = PageAddress();
    // A view already on this object is reused, so repeated requests do not stack up views.
    engine::WebView* view = GetComponent<engine::WebView>();
    if (view == nullptr) {
        view = &gameObject().AddComponent<engine::WebView>();
    }
    _webView = view;
    engine::Log::Info("Agreements: " + address);
    // Kept for OnLoadComplete, which is told the status but not the anchor.
    targetAnchor = anchor;

    bool chrome = true;
    engine::Rect frame = FullScreen();
    // A window request without a canvas falls back to the full screen and keeps the toolbar and
    // back button. In a window both are off.
    if (WebViewCanvas* canvas = WebViewCanvas::Instance.Get(); inWindow && canvas != nullptr) {
        frame = AtOrigin(canvas->OpenWebviewCanvas());
        engine::Log::Debug(engine::Format("Agreements: window frame {0}, {1}, {2} x {3}", frame.x, frame.y,
                                          frame.width, frame.height));
        chrome = false;
    }
    view->SetFrame(frame);
    view->SetToolbar({.shown = chrome, .animated = false, .onTop = true, .adjustInset = false});
    view->SetBackButtonEnabled(chrome);
    view->SetShowSpinnerWhileLoading(true);

    view->Load(address);
    SetLoadingDisplay(true);
    // The handler removes itself when a load ends. The check keeps a second request during a load
    // from adding it twice, which would show the page and jump twice.
    if (!view->OnPageFinished.Contains(this, &JQPopupAgreementManager::OnLoadComplete)) {
        view->OnPageFinished.Add(this, &JQPopupAgreementManager::OnLoadComplete);
    }
}

void JQPopupAgreementManager::OnLoadComplete(engine::WebView& webView, int statusCode, const std::string&) {
    if (statusCode >= 200 && statusCode < 300) {
        // Without a canvas the frame given at the request stands.
        if (WebViewCanvas* canvas = WebViewCanvas::Instance.Get()) {
            // The region is read again here, so the view fits the canvas as it is when the page
            // appears.
            webView.SetFrame(AtOrigin(canvas->Region()));
        }
        webView.Show(false, engine::WebViewEdge::None, 0.4f);
        // The anchor is passed by value, so the reset below does not affect the routine.
        StartRoutine(AnchorNavigate(targetAnchor));
    } else {
        engine::Log::Error(engine::Format("Something wrong in web view loading: {0}", statusCode));
    }
    // Success and failure both pass through here, so a failed load also stops the spinner and
    // leaves no anchor for the next page.
    targetAnchor = Anchor::NONE;
    SetLoadingDisplay(false);
    webView.OnPageFinished.Remove(this, &JQPopupAgreementManager::OnLoadComplete);
}

engine::Routine JQPopupAgreementManager::AnchorNavigate(Anchor anchor) {
    if (anchor == Anchor::NONE) {
        co_return;
    }
    // Gives the page three frames after it is shown before the script runs.
    for (int wait = 0; wait < 3; ++wait) {
        co_await engine::EndOfFrame();
    }
    // Checked after the wait, because CloseWebview may have dropped the view in those frames.
    if (_webView) {
        // For the second anchor the script is location.replace('#textBox_tou_a'); replace adds no
        // entry to the page history.
        _webView->EvaluateScript("location.replace('#" + std::string(NameOf(anchor)) + "');");
    }
}

// Does nothing without a view, so it may be called twice. The reference is cleared last, because
// the steps before it still use the view.
void JQPopupAgreementManager::CloseWebview() {
    if (!_webView) {
        return;
    }
    _webView->Hide(false, engine::WebViewEdge::None, 0.4f);
    _webView->CleanCache();
    engine::Destroy(*_webView);
    _webView = nullptr;
}

void JQPopupAgreementManager::SetLoadingDisplay(bool state) {
    if (state) {
        engine::ActivityIndicator::Start(engine::ActivityIndicatorStyle::InvertedLarge);
    } else {
        engine::ActivityIndicator::Stop();
    }
}

void JQPopupAgreementForwarder::OnTextLinkClicked(std::string_view linkID, std::string_view) {
    JQPopupAgreementManager::ShowAgreementInWindow(linkID);
}

void OpenJQWebsite::OpenWebsite() {
    // Right-to-left fixing and digit conversion are meant for displayed text and would alter the
    // characters of an address, so both are off.
    URLTerm.options = {.fixRightToLeft = false, .convertNumbers = false};
    const std::string address = engine::Localization::Translate(URLTerm.term, URLTerm.options);
    if (!engine::Application::OpenURL(address)) {
        engine::Log::Warning(engine::Format("Website: \"{0}\" could not be opened", address));
    }
}

} // namespace game
