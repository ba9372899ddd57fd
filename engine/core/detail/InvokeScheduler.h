#pragma once

// The engine's own bookkeeping: the game and the front ends go through the public engine headers.
#ifndef BLOCKCLIMB_ENGINE_INTERNALS
#error "engine/core/detail is internal to the engine; include the public engine headers instead"
#endif

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class App;
class Component;

namespace detail {

// The repeating timed calls of one app's components (Component::InvokeRepeating). Due calls run at the
// frame's animation step, each at most once a frame, on engine-scaled time; a call whose component is gone
// is dropped, one whose object is inactive waits.
class InvokeScheduler {
public:
    explicit InvokeScheduler(App& app);
    ~InvokeScheduler();
    InvokeScheduler(const InvokeScheduler&) = delete;
    InvokeScheduler& operator=(const InvokeScheduler&) = delete;

    void Add(Component& owner, std::string name, std::function<void()> step, double firstAt, double rate);
    // An empty name cancels every call of the owner.
    void Cancel(const Component& owner, std::string_view name);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    bool IsInvoking(const Component& owner) const;

    void RunDue();

private:
    struct Entry {
        Ref<Component> owner;
        const Component* key = nullptr;
        std::string name;
        std::function<void()> step;
        double next = 0;
        double rate = 0;
        bool cancelled = false;
    };
    bool Live(const Entry& entry) const { return !entry.cancelled && entry.owner.Get() != nullptr; }
    void Prune();

    App& app_;
    int hook_ = 0;
    std::vector<Entry> entries_;
    bool running_ = false;
};

} // namespace detail
} // namespace engine
