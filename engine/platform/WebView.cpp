#include "engine/platform/WebView.h"

#include "engine/platform/PlatformServices.h"

namespace engine {
namespace {

std::filesystem::path& AssetsFolder() {
    static std::filesystem::path folder;
    return folder;
}

} // namespace

WebView::WebView() : backend_(PlatformServices::MakeWebView()) {}

WebView::~WebView() = default;

void WebView::SetFrame(const ScreenRect& frame) {
    frame_ = frame;
    backend_->SetFrame(frame);
}

void WebView::Load(const std::string& url) {
    backend_->Load(url);
}

void WebView::Show(bool fade, WebViewEdge edge, float duration) {
    showing_ = true;
    backend_->Show(fade, edge, duration);
}

void WebView::Hide(bool fade, WebViewEdge edge, float duration) {
    showing_ = false;
    backend_->Hide(fade, edge, duration);
}

void WebView::EvaluateScript(const std::string& script) {
    backend_->EvaluateScript(script);
}
void WebView::SetToolbar(const WebViewToolbar& toolbar) {
    backend_->SetToolbar(toolbar);
}
void WebView::SetBackButtonEnabled(bool enabled) {
    backend_->SetBackButtonEnabled(enabled);
}
void WebView::SetShowSpinnerWhileLoading(bool shown) {
    backend_->SetSpinnerWhileLoading(shown);
}
void WebView::CleanCache() {
    backend_->CleanCache();
}

void WebView::SetStreamingAssetsFolder(std::filesystem::path folder) {
    AssetsFolder() = std::move(folder);
}

const std::filesystem::path& WebView::StreamingAssetsFolder() {
    return AssetsFolder();
}

std::string WebView::StreamingAssetUrl(std::string_view relativePath) {
    return FileUrl(AssetsFolder() / std::filesystem::path(relativePath));
}

void WebView::Update() {
    for (const WebViewPageResult& page : backend_->TakeFinishedPages()) {
        OnPageFinished.Raise(*this, page.statusCode, page.url);
    }
}

void WebView::OnDestroy() {
    if (showing_) {
        Hide();
    }
}

} // namespace engine
