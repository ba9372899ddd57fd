#pragma once

#include "engine/core/Component.h"

namespace game {

// The shared timing of the phasing blocks; only the environment they appear in keeps one.
class QPhaseBlockManager : public engine::Component {
public:
    void Start() override;
};

} // namespace game
