#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <utility>

namespace game {

// A holder of parameterless callbacks, run in the order they were added.
class CallbackHelper {
public:
    using CallbackType = std::function<void()>;

    void Add(CallbackType method) { callbackInvoker.AddCallback(this, std::move(method)); }
    template <class C, class M> void Add(C* owner, M C::*method) { callbackInvoker.Add(owner, method); }
    template <class C, class M> bool Remove(C* owner, M C::*method) {
        return callbackInvoker.Remove(owner, method);
    }
    void Invoke() const { callbackInvoker.Raise(); }

private:
    engine::Event<> callbackInvoker;
};

} // namespace game
