#pragma once

#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/MoviePlayback.h"
#include "engine/platform/NetworkProbe.h"
#include "engine/platform/RewardedAdSdk.h"
#include "engine/platform/WebViewBackend.h"

#include <functional>
#include <memory>

namespace engine {

// The platform services the game talks to. Each starts as our stand-in when first used; a front end or a
// test installs another. Main thread only.
class PlatformServices {
public:
    static RewardedAdSdk& Ads();
    static void SetAds(std::unique_ptr<RewardedAdSdk> ads);

    // The stand-in writes to the application's data folder.
    static AnalyticsSdk& Analytics();
    static void SetAnalytics(std::unique_ptr<AnalyticsSdk> analytics);

    static NetworkProbe& Network();
    static void SetNetwork(std::unique_ptr<NetworkProbe> network);

    static MoviePlayback& Movies();
    static void SetMovies(std::unique_ptr<MoviePlayback> movies);

    // The service in use, or null when none was made yet (asking makes none).
    static RewardedAdSdk* AdsIfMade();
    static MoviePlayback* MoviesIfMade();

    using WebViewFactory = std::function<std::unique_ptr<WebViewBackend>()>;
    // A new web view; each web-view component owns one.
    static std::unique_ptr<WebViewBackend> MakeWebView();
    static void SetWebViewFactory(WebViewFactory factory);

    // Drops every installed service; the next use makes the stand-in again.
    static void Reset();
};

} // namespace engine
