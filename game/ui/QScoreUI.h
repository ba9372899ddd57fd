#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class Text;
} // namespace engine

namespace game {

// The run score of the in-run display; empty during the tutorial.
class QScoreUI : public engine::Component {
public:
    // Set on the scene object.
    engine::Ref<engine::Text> tm;

    void Start() override;
    void OnDestroy() override;

private:
    void onHeightChange(std::uint32_t height);
    void Pop(std::uint32_t value);

    float restingY = 0;
};

} // namespace game
