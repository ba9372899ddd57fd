#include "engine/physics/LayerMask.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <array>
#include <mutex>

namespace engine {

namespace {
struct LayerNames {
    std::mutex mutex;
    std::array<std::string, LayerMask::kLayerCount> names;

    LayerNames() { Reset(); }
    void Reset() {
        names.fill("");
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }
};

LayerNames& Names() {
    static LayerNames names;
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    LayerNames& table = Names();
    const std::lock_guard lock(table.mutex);
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kLayerCount; ++i) {
        if (table.names[i] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    LayerNames& table = Names();
    const std::lock_guard lock(table.mutex);
    return table.names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (const std::string_view name : names) {
        if (const int layer = NameToLayer(name); layer >= 0) {
            mask |= static_cast<int>(1u << layer);
        }
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error(Format("Layer {0} is out of range 0..31; \"{1}\" was not named", layer, name));
        return;
    }
    LayerNames& table = Names();
    const std::lock_guard lock(table.mutex);
    table.names[layer] = std::string(name);
}

void LayerMask::ResetNames() {
    LayerNames& table = Names();
    const std::lock_guard lock(table.mutex);
    table.Reset();
}

} // namespace engine
