#pragma once

#include "engine/platform/DeviceDisplay.h"
#include "engine/render/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class StandInPanelKind { WebView, RewardedAd, MovieCard, ActivityIndicator };

// What one platform stand-in shows on screen, in screen pixels (origin at the lower left), for a front end
// to draw over the interface:
// - WebView: the page's text in the view's frame (title is the address);
// - RewardedAd: the full-screen video panel, text the whole seconds left, with its close button;
// - MovieCard: the full-screen title card, title the movie file;
// - ActivityIndicator: the spinner's square in the middle of the screen, in its style.
struct StandInPanel {
    StandInPanelKind kind = StandInPanelKind::WebView;
    Rect frame;
    std::string title;
    std::string text;
    float secondsLeft = 0;
    std::optional<Rect> closeButton;
    ActivityIndicatorStyle indicatorStyle = ActivityIndicatorStyle::Large;
    // Touches that land in the frame go to the panel, not to the game below.
    bool takesTouches = false;
};

class StandInPanels {
public:
    // The panels that show now, back to front: web views, the ad, the movie card, the activity indicator.
    // Services that were never used are not made by asking.
    static std::vector<StandInPanel> Visible();
    // A click at a screen point: the ad's close button closes the video. True when a panel took the click
    // (then it must not reach the game).
    static bool Click(const Vector2& screenPoint);
};

} // namespace engine
