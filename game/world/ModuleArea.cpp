#include "game/world/ModuleArea.h"

#include "game/world/ModuleGenerator.h"

#include <limits>
#include <stdexcept>

namespace game {

ModuleArea::ModuleArea(int xMin, int xMax, int yMin, int yMax, const ModuleConnection& entrance,
                       bool isFirstCol, bool isLastCol, bool hasDeadEnd) {
    if (xMax < xMin) {
        throw std::invalid_argument("_xMax must be >= _xMin");
    }
    if (yMax < yMin) {
        throw std::invalid_argument("_yMax must be >= _yMin");
    }
    XMin = xMin;
    XMax = xMax;
    YMin = yMin;
    YMax = yMax;
    IsFirstCol = isFirstCol;
    IsLastCol = isLastCol;
    Parent = entrance.Parent;
    Entrance = entrance.X;
    IsDeadEnd = hasDeadEnd;
}

float ModuleArea::Slope() const {
    return SlopeFrom(XMin, XMax);
}

float ModuleArea::SlopeFrom(int a, int b) const {
    const int span = b - a;
    if (span == 0) {
        return Height() == 0 ? std::numeric_limits<float>::quiet_NaN()
                             : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(Height()) / static_cast<float>(span);
}

int ModuleArea::LeftDepth() const {
    int depth = 0;
    for (const ModuleArea* area = Parent.get();
         area != nullptr && area->Generator && area->Generator->LeftPath(); area = area->Parent.get()) {
        ++depth;
    }
    return depth;
}

int ModuleArea::RightDepth() const {
    int depth = 0;
    for (const ModuleArea* area = Parent.get();
         area != nullptr && area->Generator && area->Generator->RightPath(); area = area->Parent.get()) {
        ++depth;
    }
    return depth;
}

int ModuleArea::LastBonusPathDepth() const {
    int depth = 0;
    for (const ModuleArea* area = Parent.get(); area != nullptr && area->Generator && !area->HasBonusPath;
         area = area->Parent.get()) {
        ++depth;
    }
    return depth;
}

ModuleAreaTable::ModuleAreaTable(int rows, int columns)
    : columns_(columns < 0 ? 0 : columns),
      rows_(static_cast<std::size_t>(rows < 0 ? 0 : rows),
            std::vector<std::shared_ptr<ModuleArea>>(static_cast<std::size_t>(columns_))) {}

const std::shared_ptr<ModuleArea>& ModuleAreaTable::At(int row, int column) const {
    static const std::shared_ptr<ModuleArea> none;
    if (row < 0 || column < 0 || row >= Rows()) {
        return none;
    }
    const auto& entries = rows_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < entries.size() ? entries[static_cast<std::size_t>(column)]
                                                             : none;
}

void ModuleAreaTable::Set(int row, int column, std::shared_ptr<ModuleArea> area) {
    if (row < 0 || column < 0) {
        return;
    }
    if (row >= Rows()) {
        rows_.resize(static_cast<std::size_t>(row) + 1,
                     std::vector<std::shared_ptr<ModuleArea>>(static_cast<std::size_t>(columns_)));
    }
    auto& entries = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= entries.size()) {
        entries.resize(static_cast<std::size_t>(column) + 1);
    }
    entries[static_cast<std::size_t>(column)] = std::move(area);
}

std::vector<std::shared_ptr<ModuleArea>> ModuleAreaTable::All() const {
    std::vector<std::shared_ptr<ModuleArea>> areas;
    for (const auto& entries : rows_) {
        for (const auto& area : entries) {
            if (area) {
                areas.push_back(area);
            }
        }
    }
    return areas;
}

} // namespace game
