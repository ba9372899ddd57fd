#pragma once

#include "engine/core/Event.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace game {

namespace detail {
template <class Signature> struct EventOfSignature;
template <class... Args> struct EventOfSignature<void(Args...)> { using Type = engine::Event<Args...>; };
} // namespace detail

// An event that any subsystem may add to, remove from and raise, typed by its callback signature.
template <class Signature> using EventFor = typename detail::EventOfSignature<Signature>::Type;

template <class Owner, class... Args> class OwnEvent;

// An event that only its owning class raises and empties; everyone else adds and removes handlers.
template <class Owner, class... Args> class OwnEvent<Owner, void(Args...)> {
public:
    template <class C, class M> void Add(C* owner, M C::*method) { event_.Add(owner, method); }
    template <class C, class M> bool Remove(C* owner, M C::*method) { return event_.Remove(owner, method); }
    void AddCallback(const void* owner, std::function<void(Args...)> callback) {
        event_.AddCallback(owner, std::move(callback));
    }
    std::size_t RemoveAll(const void* owner) { return event_.RemoveAll(owner); }
    template <class C, class M> bool Contains(C* owner, M C::*method) const {
        return event_.Contains(owner, method);
    }
    bool Empty() const { return event_.Empty(); }
    std::size_t Count() const { return event_.Count(); }

private:
    friend Owner;
    void Raise(Args... args) const { event_.Raise(args...); }
    void Clear() { event_.Clear(); }

    engine::Event<Args...> event_;
};

} // namespace game
