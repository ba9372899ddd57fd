#pragma once

#include "engine/core/Color.h"

// The colours the hub's pages share for texts and button images.
namespace game::hub {

inline constexpr engine::Color ActiveText{1.0f, 0.99f, 0.36f, 1.0f};
inline constexpr engine::Color InactiveText{0.55f, 0.54f, 0.18f, 1.0f};
inline constexpr engine::Color Usable{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color Unusable{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr engine::Color Hidden{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace game::hub
