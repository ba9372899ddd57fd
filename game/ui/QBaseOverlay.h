#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include "game/ui/QBaseUI.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace game {

// The base of every screen and popup: a panel that pops in and out over a dimming background, the back key
// (onEscape once until it is armed again), a click guard and the scene changes.
class QBaseOverlay : public QBaseUI {
public:
    static constexpr float tweenTime = 0.2f;
    static constexpr float textTweenTime = 0.75f;
    static constexpr float fadeToSceneTime = 0.5f;

    // Set on the scene object; either may be absent.
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::RectTransform> container;
    // The resting colour of bg and scale of container, read when the screen is created.
    engine::Color bgColor = engine::Color::White();
    engine::Vector3 localScale{1, 1, 1};
    bool allowedToClick = false;
    // Leaves the canvas as the scene made it instead of binding it to the interface camera.
    bool screenSpaceOverlay = false;
    bool canCallEscape = false;

    void Awake() override;
    void OnEnable() override { canCallEscape = true; }
    // The back key, pressed while the screen may take it, disarms it before onEscape runs.
    void Update() override;

    // Each runs on real time and returns the tween its caller waits for: the panel's scale-in (0.2 s) and the
    // background's fade-out (ending 0.3 s after the call). A screen without the panel or the background still
    // gets a tween that ends on time.
    virtual engine::tween::Tween animateInScale();
    virtual engine::tween::Tween animateOutScale();
    void animateOutScaleInstant();

    // Scene changes; each is refused while allowedToClick is false and clears it for good.
    void GoToTitle();
    void GoToGameplay();
    void GoToHub();
    void GoToCredits();
    void goToScene(const std::string& scene, bool showLoadingText, std::function<void()> onFadedOut = {});

    void setAllowedToClickTrue() { allowedToClick = true; }
    void setCanCallEscapeTrue() { canCallEscape = true; }

protected:
    virtual void onEscape() {}

    // A tween that does nothing for the given real time, so callers waiting on a missing part stay on time.
    engine::tween::Tween Timer(float seconds);
};

} // namespace game
