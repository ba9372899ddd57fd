#include "engine/render/SortingLayer.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <array>
#include <mutex>
#include <set>

namespace engine {

namespace {
constexpr std::array<std::string_view, 8> kNames{"Default", "Background", "Blocks",     "Effects",
                                                 "Portal",  "Player",     "Foreground", "UI"};
} // namespace

std::span<const std::string_view> SortingLayer::Names() {
    return kNames;
}

int SortingLayer::IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SortingLayer::DrawIndexOf(std::string_view name) {
    const int index = IndexOf(name);
    if (index >= 0) {
        return index;
    }
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    const std::lock_guard lock(mutex);
    if (reported.insert(std::string(name)).second) {
        Log::Warning(Format("Unknown sorting layer \"{0}\"; drawing on \"Default\"", name));
    }
    return 0;
}

} // namespace engine
