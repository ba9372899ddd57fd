#pragma once

#include "engine/core/Component.h"

namespace game {

// Opens the run's pause screen when the system sends the app to the background.
class QAppEventListener : public engine::Component {
public:
    void OnApplicationPause(bool lostFocus) override;
};

} // namespace game
