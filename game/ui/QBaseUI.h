#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace game {

// The button sound to play.
enum class KXUISfx : std::int32_t { None = 0, ButtonForward = 1, ButtonBackward = 2, ButtonBigSound = 3 };

// The base of every user-interface component: the two button sounds and the binding of a canvas to the
// interface camera.
class QBaseUI : public engine::Component {
public:
    static constexpr const char* ButtonForwardPath = "Audio/button_forward";
    static constexpr const char* ButtonBackwardPath = "Audio/button_backward";

    // Shared by every interface component and kept across scenes; loaded by the first creation that misses them.
    static inline engine::AudioClipRef buttonFwd;
    static inline engine::AudioClipRef buttonBkwd;

    // None plays nothing; a sound no button uses is refused with an error.
    static void PlayUISfx(KXUISfx type);
    // Draws the component's canvas with the camera tagged "UICamera", or as a screen overlay without one.
    static void assignUICamera(engine::Component& component, bool screenSpaceOverlay);

    void Awake() override;
    void Start() override {}
};

} // namespace game
