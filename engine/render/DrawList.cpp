#include "engine/render/DrawList.h"

#include <algorithm>
#include <atomic>

namespace engine {

std::uint64_t NextDrawSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

float DrawItem::MaterialFloat(std::string_view property, float fallback) const {
    for (const auto& [name, value] : materialFloats) {
        if (name == property) {
            return value;
        }
    }
    return fallback;
}

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    return a.key() < b.key();
}

void SortDrawList(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), DrawsBefore);
}

} // namespace engine
