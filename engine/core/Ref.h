#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// A weak handle to an engine object or component: it reads as null once the target is freed (a deferred
// destroy frees at the end of the frame). Hold one for every reference that lives beyond one call.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}             // NOLINT: reads like a pointer
    Ref(T* target) : target_(target) { // NOLINT: reads like a pointer
        if (target != nullptr) {
            token_ = target->LifeToken();
            if (detail::NeverSet(token_)) {
                detail::ReportUnownedTarget("A Ref");
            }
        }
    }
    Ref(T& target) : Ref(&target) {} // NOLINT: reads like a pointer

    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : target_(other.target_), token_(other.token_) {} // NOLINT: like pointers

    // The target, or null once it is gone.
    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U> bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    // True when it was set to a target at some point, whether or not the target still lives.
    bool WasSet() const { return target_ != nullptr; }
    void Reset() {
        target_ = nullptr;
        token_.reset();
    }

    // The target as another type (null when it is not one, or gone).
    template <class U> Ref<U> As() const {
        Ref<U> result;
        if (T* target = Get()) {
            if (U* cast = dynamic_cast<U*>(target)) {
                result.target_ = cast;
                result.token_ = token_;
            }
        }
        return result;
    }

private:
    template <class U> friend class Ref;

    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

} // namespace engine
