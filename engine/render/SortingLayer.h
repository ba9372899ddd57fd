#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

// The fixed sorting layers, drawn back to front in this order: "Default", "Background", "Blocks",
// "Effects", "Portal", "Player", "Foreground", "UI".
class SortingLayer {
public:
    static std::span<const std::string_view> Names();
    // The layer's place in the drawing order (0 = "Default"), or -1 for a name that is not a layer.
    static int IndexOf(std::string_view name);
    static bool Exists(std::string_view name) { return IndexOf(name) >= 0; }
    // As IndexOf, but an unknown name draws on "Default" and is logged once per name.
    static int DrawIndexOf(std::string_view name);
};

} // namespace engine
