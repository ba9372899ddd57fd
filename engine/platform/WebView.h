#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/WebViewBackend.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// An embedded web view on its object: a frame on screen, page loads, showing and hiding, scripts and the
// page-finished notice (raised on the main thread, in the view's per-frame step, with the status code and
// address). It drives the platform's web view, our local stand-in unless another was installed.
class WebView : public Component {
public:
    WebView();
    ~WebView() override;

    // The page-finished notice: this view, the status code (200..299 for a page that loaded) and the address.
    Event<WebView&, int, const std::string&> OnPageFinished;

    const ScreenRect& frame() const { return frame_; }
    void SetFrame(const ScreenRect& frame);
    void Load(const std::string& url);
    void Show(bool fade = false, WebViewEdge edge = WebViewEdge::None, float duration = 0.4f);
    void Hide(bool fade = false, WebViewEdge edge = WebViewEdge::None, float duration = 0.4f);
    bool isShowing() const { return showing_; }
    void EvaluateScript(const std::string& script);
    void SetToolbar(const WebViewToolbar& toolbar);
    void SetBackButtonEnabled(bool enabled);
    void SetShowSpinnerWhileLoading(bool shown);
    void CleanCache();

    WebViewBackend& backend() { return *backend_; }

    // Where the app's own pages lie, and the address of one of them ("Agreements/English.html").
    static void SetStreamingAssetsFolder(std::filesystem::path folder);
    static const std::filesystem::path& StreamingAssetsFolder();
    static std::string StreamingAssetUrl(std::string_view relativePath);

    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<WebViewBackend> backend_;
    ScreenRect frame_;
    bool showing_ = false;
};

} // namespace engine
