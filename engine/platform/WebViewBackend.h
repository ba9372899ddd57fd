#pragma once

#include "engine/render/Rect.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A rectangle on screen in pixels, origin at the lower left.
using ScreenRect = Rect;

// The side a web view slides in from or out to when it shows or hides with an edge.
enum class WebViewEdge { None, Top, Left, Bottom, Right };

struct WebViewToolbar {
    bool shown = false;
    bool animated = false;
    bool onTop = true;
    bool adjustInset = false;
};

// One finished page load.
struct WebViewPageResult {
    int statusCode = 0;
    std::string url;
};

// The status reported for a page the stand-in cannot load at all (a remote address).
inline constexpr int kWebViewLoadFailed = -1;

// An embedded web view as the platform offers it. All calls come from the main thread.
class WebViewBackend {
public:
    virtual ~WebViewBackend() = default;

    virtual void SetFrame(const ScreenRect& frame) = 0;
    virtual void Load(const std::string& url) = 0;
    virtual void Show(bool fade, WebViewEdge edge, float duration) = 0;
    virtual void Hide(bool fade, WebViewEdge edge, float duration) = 0;
    virtual void EvaluateScript(const std::string& script) = 0;
    virtual void SetToolbar(const WebViewToolbar& toolbar) = 0;
    virtual void SetBackButtonEnabled(bool enabled) = 0;
    virtual void SetSpinnerWhileLoading(bool shown) = 0;
    virtual void CleanCache() = 0;
    // The loads that finished since the last call, oldest first; polled once per frame.
    virtual std::vector<WebViewPageResult> TakeFinishedPages() = 0;
};

// The text of a page as the stand-in's panel shows it, with the character offset of each anchor (an
// element's id or an <a name>) so the panel can scroll to one.
struct WebPageText {
    std::string text;
    std::map<std::string, std::size_t> anchors;
};

// Reduces HTML to readable text: tags go, block ends break lines, common entities are decoded, script and
// style content is dropped.
WebPageText ExtractPageText(std::string_view html);

// The local file behind a "file://" address (percent escapes decoded); empty for any other address.
std::filesystem::path LocalPathOfUrl(std::string_view url);
// A "file://" address for a local path.
std::string FileUrl(const std::filesystem::path& path);

// What the desktop front end draws for the stand-in: a panel with the page's text inside the frame.
struct LocalWebViewState {
    ScreenRect frame;
    bool visible = false;
    bool loading = false;
    bool spinnerWhileLoading = true;
    bool backButtonEnabled = false;
    WebViewToolbar toolbar;
    std::string url;
    WebPageText page;
    // The anchor the page was last moved to by a script, or empty.
    std::string anchor;
};

// Our stand-in: it loads only the game's own pages, regular files under its content folder (the web view's
// streaming-assets folder unless one is given; the current folder when neither is set), after the address
// is decoded and normalised. Such a file finishes with 200 and its text is shown in the panel; a missing
// file, or one outside the folder or not a regular file, finishes with 404; any other address finishes with
// kWebViewLoadFailed. A load finishes on the next poll, like a real asynchronous load.
class LocalWebViewBackend final : public WebViewBackend {
public:
    static constexpr std::uintmax_t MaxPageSize = 4u << 20;

    explicit LocalWebViewBackend(std::filesystem::path contentFolder = {})
        : contentFolder_(std::move(contentFolder)) {}
    void SetFrame(const ScreenRect& frame) override { state_.frame = frame; }
    void Load(const std::string& url) override;
    void Show(bool fade, WebViewEdge edge, float duration) override;
    void Hide(bool fade, WebViewEdge edge, float duration) override;
    void EvaluateScript(const std::string& script) override;
    void SetToolbar(const WebViewToolbar& toolbar) override { state_.toolbar = toolbar; }
    void SetBackButtonEnabled(bool enabled) override { state_.backButtonEnabled = enabled; }
    void SetSpinnerWhileLoading(bool shown) override { state_.spinnerWhileLoading = shown; }
    void CleanCache() override {}
    std::vector<WebViewPageResult> TakeFinishedPages() override;

    const LocalWebViewState& State() const { return state_; }

private:
    std::filesystem::path ContentFolder() const;

    std::filesystem::path contentFolder_;
    LocalWebViewState state_;
    std::vector<WebViewPageResult> finished_;
};

// Records every call for tests; page loads finish only when the test says so.
class FakeWebViewBackend final : public WebViewBackend {
public:
    struct ShowCall {
        bool show = false;
        bool fade = false;
        WebViewEdge edge = WebViewEdge::None;
        float duration = 0;
    };

    void SetFrame(const ScreenRect& frame) override { frames.push_back(frame); }
    void Load(const std::string& url) override { loads.push_back(url); }
    void Show(bool fade, WebViewEdge edge, float duration) override {
        shows.push_back({true, fade, edge, duration});
    }
    void Hide(bool fade, WebViewEdge edge, float duration) override {
        shows.push_back({false, fade, edge, duration});
    }
    void EvaluateScript(const std::string& script) override { scripts.push_back(script); }
    void SetToolbar(const WebViewToolbar& value) override { toolbar = value; }
    void SetBackButtonEnabled(bool enabled) override { backButtonEnabled = enabled; }
    void SetSpinnerWhileLoading(bool shown) override { spinnerWhileLoading = shown; }
    void CleanCache() override { ++cacheCleans; }
    std::vector<WebViewPageResult> TakeFinishedPages() override;

    // Makes a page load finish at the next poll.
    void FinishPage(int statusCode, std::string url) { pending.push_back({statusCode, std::move(url)}); }

    std::vector<ScreenRect> frames;
    std::vector<std::string> loads;
    std::vector<ShowCall> shows;
    std::vector<std::string> scripts;
    WebViewToolbar toolbar;
    bool backButtonEnabled = false;
    bool spinnerWhileLoading = false;
    int cacheCleans = 0;
    std::vector<WebViewPageResult> pending;
};

} // namespace engine
