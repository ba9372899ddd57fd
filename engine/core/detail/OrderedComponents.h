#pragma once

// The engine's own bookkeeping: the game and the front ends go through the public engine headers.
#ifndef BLOCKCLIMB_ENGINE_INTERNALS
#error "engine/core/detail is internal to the engine; include the public engine headers instead"
#endif

#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace engine::detail {

// Logs the exception in flight, naming the component's object when it still exists.
void ReportHookFailure(const char* hook, const Component* component);

// The components that receive one per-frame hook, kept in creation order. Removal leaves a hole (so a
// running pass is never disturbed) and additions during a pass wait until it ends; no pass allocates.
class OrderedComponents {
public:
    explicit OrderedComponents(std::uint8_t hookBit) : bit_(hookBit) {}

    void Add(Component& component);
    void Remove(Component& component);
    std::size_t size() const { return entries_.size() - holes_ + pending_.size(); }

    // Calls the hook on every listed component; a component whose type turns out not to have the hook is
    // dropped for good.
    template <class Call> void Run(const char* hook, Call call) {
        if (running_) {
            return;
        }
        running_ = true;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = entries_[i].component;
            if (component == nullptr) {
                continue;
            }
            try {
                call(*component);
            } catch (...) {
                // A failing hook is logged and the frame goes on with the next component.
                ReportHookFailure(hook, entries_[i].component);
            }
            component = entries_[i].component;
            if (component != nullptr && (component->missingHooks_ & bit_) != 0) {
                component->listed_ &= static_cast<std::uint8_t>(~bit_);
                entries_[i].component = nullptr;
                ++holes_;
            }
        }
        running_ = false;
        Settle();
    }

private:
    struct Entry {
        std::uint64_t order;
        Component* component;
    };

    Entry* HoleOf(const Component& component);
    void Insert(const Entry& entry);
    void Settle();

    std::uint8_t bit_;
    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    std::size_t holes_ = 0;
    bool running_ = false;
};

} // namespace engine::detail
