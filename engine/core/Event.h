#pragma once

#include "engine/core/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

// An owner that can die while it is still subscribed exposes a life token; handlers of a dead owner are
// skipped. Engine objects provide one; plain game objects (a mission, the profile) simply have none.
template <class T>
concept HasLifeToken = requires(const T& t) {
    { t.LifeToken() } -> std::convertible_to<std::weak_ptr<const void>>;
};

// A list of handlers. Adding appends (duplicates allowed); removing drops the last occurrence of the same
// owner and method; raising calls the handlers in the order they were added, over a snapshot taken when the
// raise starts: a handler added during a raise waits for the next one, and a handler removed during a raise
// is not called again, even within it (its owner may already be gone). Entries of dead owners are pruned.
template <class... Args> class Event {
public:
    template <class C, class M> void Add(C* owner, M C::*method) {
        auto entry = MakeEntry(owner, method);
        if (entry->hasToken && detail::NeverSet(entry->token)) {
            // Made in a constructor: the engine has not taken the owner over, so the handler could never run.
            detail::ReportUnownedTarget("An event handler");
            return;
        }
        if (entries_.size() == entries_.capacity()) {
            Prune(); // only when the list would grow, so adding stays cheap on long lists
        }
        entries_.push_back(std::move(entry));
    }

    // Removes the last handler with this owner and method; a handler never added is simply not found.
    template <class C, class M> bool Remove(C* owner, M C::*method) {
        const Identity id = MakeIdentity(owner, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    // A handler that is not a method: it can only be removed together with every other handler of its owner.
    void AddCallback(const void* owner, std::function<void(Args...)> callback) {
        auto entry = std::make_shared<Entry>();
        entry->id.owner = owner;
        entry->call = std::move(callback);
        entries_.push_back(std::move(entry));
    }

    // Removes every handler whose owner is this one (methods and callbacks alike).
    std::size_t RemoveAll(const void* owner) {
        return std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
            if (e->id.owner != owner) {
                return false;
            }
            e->removed = true;
            return true;
        });
    }

    template <class C, class M> bool Contains(C* owner, M C::*method) const {
        const Identity id = MakeIdentity(owner, method);
        for (const auto& e : entries_) {
            if (e->id == id) {
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) const {
        if (entries_.empty()) {
            return;
        }
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        bool dead = false;
        for (const auto& entry : snapshot) {
            if (entry->removed) {
                continue;
            }
            if (entry->Dead()) {
                dead = true;
                continue;
            }
            entry->call(args...);
        }
        if (dead) {
            Prune();
        }
    }

    void Clear() {
        for (const auto& entry : entries_) {
            entry->removed = true;
        }
        entries_.clear();
    }
    bool Empty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }

private:
    struct Identity {
        const void* owner = nullptr;
        const std::type_info* methodType = nullptr;
        std::array<unsigned char, 32> methodBytes{};

        bool operator==(const Identity& other) const {
            return owner == other.owner && methodType != nullptr && other.methodType != nullptr &&
                   *methodType == *other.methodType && methodBytes == other.methodBytes;
        }
    };

    struct Entry {
        Identity id;
        std::function<void(Args...)> call;
        std::weak_ptr<const void> token;
        bool hasToken = false;
        bool removed = false;

        bool Dead() const { return hasToken && token.expired(); }
    };

    void Prune() const {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->Dead(); });
    }

    template <class C, class M> static Identity MakeIdentity(C* owner, M C::*method) {
        using Pointer = M C::*;
        static_assert(sizeof(Pointer) <= sizeof(Identity::methodBytes));
        Identity id;
        id.owner = owner;
        id.methodType = &typeid(Pointer);
        std::memcpy(id.methodBytes.data(), &method, sizeof(Pointer));
        return id;
    }

    template <class C, class M> static std::shared_ptr<Entry> MakeEntry(C* owner, M C::*method) {
        auto entry = std::make_shared<Entry>();
        entry->id = MakeIdentity(owner, method);
        entry->call = [owner, method](Args... args) { (owner->*method)(args...); };
        if constexpr (HasLifeToken<C>) {
            entry->token = owner->LifeToken();
            entry->hasToken = true;
        }
        return entry;
    }

    mutable std::vector<std::shared_ptr<Entry>> entries_; // pruning of dead owners happens in Raise too
};

} // namespace engine
