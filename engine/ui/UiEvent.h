#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// The listener list of a widget notice (a click, a value change). Listeners run in the order they were
// added, over a snapshot, so a listener may add or remove listeners; a listener added with an owner is
// skipped once that owner is destroyed.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) { return Append(std::move(listener), {}, false); }
    int AddListener(const Object& owner, Listener listener) {
        return Append(std::move(listener), owner.LifeToken(), true);
    }
    // A listener that takes one int, given when it is added (a scene binding with an argument).
    int AddListener(std::function<void(int)> listener, int argument) {
        return AddListener([listener = std::move(listener), argument](Args...) { listener(argument); });
    }

    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const {
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->owned && entry->owner.expired()) {
                continue;
            }
            entry->listener(args...);
        }
    }

private:
    struct Entry {
        int id = 0;
        Listener listener;
        std::weak_ptr<const void> owner;
        bool owned = false;
    };

    int Append(Listener listener, std::weak_ptr<const void> owner, bool owned) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++lastId_;
        entry->listener = std::move(listener);
        entry->owner = std::move(owner);
        entry->owned = owned;
        entries_.push_back(std::move(entry));
        return lastId_;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    int lastId_ = 0;
};

} // namespace engine
