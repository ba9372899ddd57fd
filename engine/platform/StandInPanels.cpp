#include "engine/platform/StandInPanels.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/platform/MoviePlayback.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WebView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Rect FullScreen() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// The close button sits in the top right corner, a tenth of the screen's width square.
Rect CloseButtonOf(const Rect& screen) {
    const float side = std::max(1.0f, screen.width / 10);
    return {screen.xMax() - side * 1.5f, screen.yMax() - side * 1.5f, side, side};
}

// The page from the anchor a script last moved it to, as a scrolled page would show it.
std::string TextFromAnchor(const LocalWebViewState& state) {
    const auto anchor = state.page.anchors.find(state.anchor);
    if (state.anchor.empty() || anchor == state.page.anchors.end()) {
        return state.page.text;
    }
    return state.page.text.substr(std::min(anchor->second, state.page.text.size()));
}

void AddWebViews(std::vector<StandInPanel>& panels) {
    for (WebView* view : GameObject::FindObjectsOfType<WebView>()) {
        const auto* local = dynamic_cast<const LocalWebViewBackend*>(&view->backend());
        if (local == nullptr || !local->State().visible) {
            continue;
        }
        const LocalWebViewState& state = local->State();
        StandInPanel panel;
        panel.kind = StandInPanelKind::WebView;
        panel.frame = state.frame;
        panel.title = state.url;
        panel.text = TextFromAnchor(state);
        panel.takesTouches = true;
        panels.push_back(std::move(panel));
    }
}

void AddAd(std::vector<StandInPanel>& panels) {
    const auto* ads = dynamic_cast<const SimulatedRewardedAdSdk*>(PlatformServices::AdsIfMade());
    if (ads == nullptr) {
        return;
    }
    const SimulatedAdPanel shown = ads->Panel();
    if (!shown.visible) {
        return;
    }
    StandInPanel panel;
    panel.kind = StandInPanelKind::RewardedAd;
    panel.frame = FullScreen();
    panel.title = shown.adUnitId;
    panel.secondsLeft = shown.secondsLeft;
    panel.text = std::to_string(static_cast<int>(std::ceil(shown.secondsLeft)));
    panel.closeButton = CloseButtonOf(panel.frame);
    panel.takesTouches = true;
    panels.push_back(std::move(panel));
}

void AddMovieCard(std::vector<StandInPanel>& panels) {
    const auto* movies = dynamic_cast<const TitleCardPlayback*>(PlatformServices::MoviesIfMade());
    if (movies == nullptr || !movies->IsPlaying()) {
        return;
    }
    StandInPanel panel;
    panel.kind = StandInPanelKind::MovieCard;
    panel.frame = FullScreen();
    panel.title = movies->CurrentMovie();
    panel.takesTouches = true;
    panels.push_back(std::move(panel));
}

void AddActivityIndicator(std::vector<StandInPanel>& panels) {
    if (!ActivityIndicator::IsShowing()) {
        return;
    }
    const Rect screen = FullScreen();
    const ActivityIndicatorStyle style = ActivityIndicator::Style();
    const float side = std::max(1.0f, screen.width / (style == ActivityIndicatorStyle::Small ? 16 : 8));
    StandInPanel panel;
    panel.kind = StandInPanelKind::ActivityIndicator;
    panel.frame = {screen.center().x - side / 2, screen.center().y - side / 2, side, side};
    panel.indicatorStyle = style;
    panels.push_back(std::move(panel));
}

} // namespace

std::vector<StandInPanel> StandInPanels::Visible() {
    std::vector<StandInPanel> panels;
    AddWebViews(panels);
    AddAd(panels);
    AddMovieCard(panels);
    AddActivityIndicator(panels);
    return panels;
}

bool StandInPanels::Click(const Vector2& screenPoint) {
    const std::vector<StandInPanel> panels = Visible();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if (!it->takesTouches || !it->frame.Contains(screenPoint)) {
            continue;
        }
        if (it->kind == StandInPanelKind::RewardedAd && it->closeButton &&
            it->closeButton->Contains(screenPoint)) {
            if (auto* ads = dynamic_cast<SimulatedRewardedAdSdk*>(PlatformServices::AdsIfMade())) {
                ads->PressClose();
            }
        }
        return true;
    }
    return false;
}

} // namespace engine
