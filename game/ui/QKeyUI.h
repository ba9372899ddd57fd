#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class Image;
} // namespace engine

namespace game {

// The run key of the in-run display: it grows in when the key is picked up and shrinks away when it is used.
class QKeyUI : public engine::Component {
public:
    // Set on the scene object.
    engine::Ref<engine::Image> image;

    void Start() override;
    void OnDestroy() override;

private:
    void onKeyChange(std::int32_t value);
};

} // namespace game
