#pragma once

#include "engine/core/Component.h"

namespace game {

// The base of every user-interface component.
class QBaseUI : public engine::Component {
public:
    // The two button sounds are loaded here once the audio clips exist.
    void Awake() override {}
    void Start() override {}
};

} // namespace game
