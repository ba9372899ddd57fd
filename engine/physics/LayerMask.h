#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Object layers 0..31 by number, with names. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" are built in; content names the others.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kAllLayers = ~0;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int MaskOf(int layer) { return static_cast<int>(1u << layer); }

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}   // NOLINT: a mask reads as its bits
    constexpr operator int() const { return value; } // NOLINT
    constexpr bool Includes(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(value) >> layer) & 1u) != 0;
    }

    // The layer's number, or -1 for a name that no layer has.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (content does this once at start); an out-of-range layer is refused with a log line.
    static void SetLayerName(int layer, std::string_view name);
    // Back to the built-in names only (tests).
    static void ResetNames();
};

} // namespace engine
