#include "engine/platform/PlatformServices.h"

#include "engine/platform/Application.h"

namespace engine {
namespace {

struct Services {
    std::unique_ptr<RewardedAdSdk> ads;
    std::unique_ptr<AnalyticsSdk> analytics;
    std::unique_ptr<NetworkProbe> network;
    std::unique_ptr<MoviePlayback> movies;
    PlatformServices::WebViewFactory webViews;
};

Services& Get() {
    static Services services;
    return services;
}

template <class T, class Make> T& OrMake(std::unique_ptr<T>& slot, Make make) {
    if (!slot) {
        slot = make();
    }
    return *slot;
}

} // namespace

RewardedAdSdk& PlatformServices::Ads() {
    return OrMake(Get().ads, [] { return std::make_unique<SimulatedRewardedAdSdk>(); });
}

void PlatformServices::SetAds(std::unique_ptr<RewardedAdSdk> ads) {
    Get().ads = std::move(ads);
}

AnalyticsSdk& PlatformServices::Analytics() {
    return OrMake(Get().analytics,
                  [] { return std::make_unique<FileAnalyticsSdk>(Application::DataFolder()); });
}

void PlatformServices::SetAnalytics(std::unique_ptr<AnalyticsSdk> analytics) {
    Get().analytics = std::move(analytics);
}

NetworkProbe& PlatformServices::Network() {
    return OrMake(Get().network, [] { return TcpNetworkProbe::FromEnvironment(); });
}

void PlatformServices::SetNetwork(std::unique_ptr<NetworkProbe> network) {
    Get().network = std::move(network);
}

MoviePlayback& PlatformServices::Movies() {
    return OrMake(Get().movies, [] { return std::make_unique<TitleCardPlayback>(); });
}

RewardedAdSdk* PlatformServices::AdsIfMade() {
    return Get().ads.get();
}

MoviePlayback* PlatformServices::MoviesIfMade() {
    return Get().movies.get();
}

void PlatformServices::SetMovies(std::unique_ptr<MoviePlayback> movies) {
    Get().movies = std::move(movies);
}

std::unique_ptr<WebViewBackend> PlatformServices::MakeWebView() {
    if (Get().webViews) {
        return Get().webViews();
    }
    return std::make_unique<LocalWebViewBackend>();
}

void PlatformServices::SetWebViewFactory(WebViewFactory factory) {
    Get().webViews = std::move(factory);
}

void PlatformServices::Reset() {
    Get() = Services{};
}

} // namespace engine
