#include "engine/render/DrawList.h"

#include <algorithm>
#include <tuple>

namespace engine {

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    return std::tie(a.sortingLayer, a.sortingOrder, a.serial) <
           std::tie(b.sortingLayer, b.sortingOrder, b.serial);
}

void SortDrawList(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), DrawsBefore);
}

} // namespace engine
