#pragma once

#include "engine/tween/Tween.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine::tween {

template <class T>
concept HasXY = requires(const T& v) {
    { v.x } -> std::convertible_to<float>;
    { v.y } -> std::convertible_to<float>;
};
template <class T>
concept HasXYZ = HasXY<T> && requires(const T& v) {
    { v.z } -> std::convertible_to<float>;
};
template <class T>
concept HasRGBA = requires(const T& v) {
    { v.r } -> std::convertible_to<float>;
    { v.a } -> std::convertible_to<float>;
};

// How a tweened value is interpolated and measured (the measure is the distance a speed-based tween covers).
template <class T> struct TweenValue {
    static T Lerp(const T& base, const T& change, float fraction) { return base + change * fraction; }
    static float Magnitude(const T& v) {
        if constexpr (std::is_arithmetic_v<T>) {
            return std::abs(static_cast<float>(v));
        } else if constexpr (HasXYZ<T>) {
            return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        } else if constexpr (HasXY<T>) {
            return std::sqrt(v.x * v.x + v.y * v.y);
        } else if constexpr (HasRGBA<T>) {
            return std::sqrt(v.r * v.r + v.g * v.g + v.b * v.b + v.a * v.a);
        } else {
            return 0.0f;
        }
    }
};

// Integer tweens interpolate exactly and round to the nearest whole value.
template <> struct TweenValue<int> {
    static int Lerp(int base, int change, float fraction) {
        return base + static_cast<int>(std::lround(static_cast<double>(change) * fraction));
    }
    static float Magnitude(int v) { return static_cast<float>(std::abs(v)); }
};

// A tween of one value reached through a getter and a setter.
template <class T> class TweenerCore final : public detail::Core {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Adjusts the start and end once both are known (shortest-way turns, shake waypoints).
    using Prepare = std::function<void(T& start, T& end)>;
    // Maps the start, the end and the eased fraction to a value, for tweens that do not run in a line.
    using Curve = std::function<T(const T& start, const T& end, float eased)>;

    TweenerCore(Getter get, Setter set, T endValue, float seconds, Ease defaultEase = DefaultEase)
        : Core(defaultEase), getter(std::move(get)), setter(std::move(set)), given(endValue) {
        duration = seconds;
    }

    Getter getter;
    Setter setter;
    Prepare prepare;
    Curve curve;
    T given;
    T start{};
    T end{};
    T change{};
    bool startSet = false;

    // Runs from the given value to the target's current one; the target shows the given value at once.
    void From() {
        if (!CanSetStart()) {
            return;
        }
        const T current = getter();
        start = relative ? current + given : given;
        end = current;
        startSet = true;
        Write(start);
    }
    // Runs from an explicit value to the end value; the target shows it at once.
    void From(const T& value) {
        if (!CanSetStart()) {
            return;
        }
        const T current = getter();
        start = value;
        end = relative ? current + given : given;
        startSet = true;
        Write(start);
    }

protected:
    void Startup() override {
        if (!startSet) {
            start = getter();
            end = relative ? start + given : given;
        }
        if (prepare) {
            prepare(start, end);
        }
        change = end - start;
        if (speedBased) {
            const float speed = duration;
            if (nested) {
                Log::Warning("A speed-based tween inside a sequence keeps its duration");
            } else {
                duration = speed > 0.0f ? TweenValue<T>::Magnitude(change) / speed : 0.0f;
            }
        }
    }

    void ApplyLoop(int loop, bool mirrored, float, float to, bool) override {
        const float fraction = duration > 0.0f ? to / duration : (mirrored ? 0.0f : 1.0f);
        const float eased = Evaluate(ease, fraction);
        if (curve) {
            Write(curve(start, end, eased));
            return;
        }
        const bool incremental = loopType == LoopType::Incremental;
        const T base = incremental ? TweenValue<T>::Lerp(start, change, static_cast<float>(loop)) : start;
        if (fraction >= 1.0f) {
            Write(incremental ? TweenValue<T>::Lerp(base, change, 1.0f) : end);
        } else if (fraction <= 0.0f) {
            Write(base);
        } else {
            Write(TweenValue<T>::Lerp(base, change, eased));
        }
    }

    void ReleaseResources() override {
        getter = nullptr;
        setter = nullptr;
        prepare = nullptr;
        curve = nullptr;
    }

private:
    bool CanSetStart() const {
        if (!active || started || !getter) {
            Log::Warning("From on a tween that has started or ended; ignored");
            return false;
        }
        return true;
    }
    void Write(const T& value) {
        if (setter && !target.Dead()) {
            setter(value);
        }
    }
};

// A handle to a tween of a value of type T.
template <class T> class Tweener final : public TweenOptions<Tweener<T>> {
public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<TweenerCore<T>> core) : TweenOptions<Tweener<T>>(std::move(core)) {}

    Tweener& From() {
        if (auto* core = typed()) {
            core->From();
        }
        return *this;
    }
    Tweener& From(const T& value) {
        if (auto* core = typed()) {
            core->From(value);
        }
        return *this;
    }

    TweenerCore<T>* typed() const { return static_cast<TweenerCore<T>*>(this->core_.get()); }
};

// Makes a tweener registered with the manager; it starts on the next update.
template <class T>
std::shared_ptr<TweenerCore<T>> MakeTweener(std::type_identity_t<std::function<T()>> getter,
                                            std::type_identity_t<std::function<void(const T&)>> setter, T end,
                                            float duration, Ease defaultEase = DefaultEase) {
    auto core =
        std::make_shared<TweenerCore<T>>(std::move(getter), std::move(setter), end, duration, defaultEase);
    TweenManager::Instance().Register(core);
    return core;
}

// A tween of any value through a getter and a setter.
template <class T>
Tweener<T> To(std::type_identity_t<std::function<T()>> getter,
              std::type_identity_t<std::function<void(const T&)>> setter, T end, float duration) {
    return Tweener<T>(MakeTweener<T>(std::move(getter), std::move(setter), end, duration));
}

} // namespace engine::tween
