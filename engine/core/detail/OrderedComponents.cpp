#include "engine/core/detail/OrderedComponents.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine::detail {

void ReportHookFailure(const char* hook, const Component* component) {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string where =
        component != nullptr ? component->gameObject().name() : std::string("a destroyed object");
    Log::Error(Format("Exception in {0} of '{1}': {2}", hook, where, what));
}

void OrderedComponents::Add(Component& component) {
    if ((component.missingHooks_ & bit_) != 0 || (component.listed_ & bit_) != 0) {
        return;
    }
    component.listed_ |= bit_;
    const Entry entry{component.order_, &component};
    if (running_) {
        // Taken out and put back during this pass: it keeps its place, so it gets this frame's call if the
        // pass has not reached it yet, as every other per-frame list will give it.
        if (Entry* hole = HoleOf(component)) {
            hole->component = &component;
            --holes_;
            return;
        }
        pending_.push_back(entry);
        return;
    }
    Insert(entry);
}

void OrderedComponents::Remove(Component& component) {
    if ((component.listed_ & bit_) == 0) {
        return;
    }
    component.listed_ &= static_cast<std::uint8_t>(~bit_);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), component.order_,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    for (; it != entries_.end() && it->order == component.order_; ++it) {
        if (it->component == &component) {
            it->component = nullptr;
            ++holes_;
            return;
        }
    }
    std::erase_if(pending_, [&](const Entry& e) { return e.component == &component; });
}

OrderedComponents::Entry* OrderedComponents::HoleOf(const Component& component) {
    // Orders are unique, so a hole with this component's order was its own.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), component.order_,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (it != entries_.end() && it->order == component.order_ && it->component == nullptr) {
        return &*it;
    }
    return nullptr;
}

void OrderedComponents::Insert(const Entry& entry) {
    if (entries_.empty() || entries_.back().order < entry.order) {
        entries_.push_back(entry);
        return;
    }
    auto it = std::upper_bound(entries_.begin(), entries_.end(), entry.order,
                               [](std::uint64_t order, const Entry& e) { return order < e.order; });
    entries_.insert(it, entry);
}

void OrderedComponents::Settle() {
    if (holes_ > 0) {
        std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
        holes_ = 0;
    }
    if (!pending_.empty()) {
        for (const Entry& entry : pending_) {
            Insert(entry);
        }
        pending_.clear();
    }
}

} // namespace engine::detail
