#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// Brings the credits in: the screen fades up from black, and a moment later the roll on the same object
// starts; then this component goes.
class QCreditsScene : public engine::Component {
public:
    static constexpr float fadeTime = 1.0f;
    // Input comes back this far into the fade.
    static constexpr float inputBackAt = 0.2f;
    static constexpr float rollDelay = 1.5f;

    void Start() override;

private:
    engine::Routine FadeInThenRoll();
};

} // namespace game
