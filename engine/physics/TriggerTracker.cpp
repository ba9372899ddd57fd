#include "engine/physics/TriggerTracker.h"

#include <algorithm>

namespace engine {

std::vector<TriggerNotice> TriggerTracker::Step(std::vector<ColliderPair> overlapping) {
    std::sort(overlapping.begin(), overlapping.end());
    overlapping.erase(std::unique(overlapping.begin(), overlapping.end()), overlapping.end());

    std::vector<TriggerNotice> notices;
    std::vector<ColliderPair> ended;
    std::set_difference(touching_.begin(), touching_.end(), overlapping.begin(), overlapping.end(),
                        std::back_inserter(ended));
    for (const ColliderPair& pair : ended) {
        notices.push_back({TriggerPhase::Exit, pair});
    }
    for (const ColliderPair& pair : overlapping) {
        notices.push_back({IsTouching(pair) ? TriggerPhase::Stay : TriggerPhase::Enter, pair});
    }
    touching_ = std::move(overlapping);
    return notices;
}

std::vector<TriggerNotice> TriggerTracker::Remove(std::uint64_t id) {
    std::vector<TriggerNotice> notices;
    for (const ColliderPair& pair : touching_) {
        if (pair.Contains(id)) {
            notices.push_back({TriggerPhase::Exit, pair});
        }
    }
    std::erase_if(touching_, [id](const ColliderPair& pair) { return pair.Contains(id); });
    return notices;
}

bool TriggerTracker::IsTouching(const ColliderPair& pair) const {
    return std::binary_search(touching_.begin(), touching_.end(), pair);
}

bool TriggerTracker::IsTouching(std::uint64_t id) const {
    return std::any_of(touching_.begin(), touching_.end(),
                       [id](const ColliderPair& p) { return p.Contains(id); });
}

} // namespace engine
