#pragma once

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/tween/ShakesAndJumps.h"
#include "engine/tween/Tweener.h"

#include <concepts>

// Tweens of engine objects. Each one has its object as target, so KillTweensOf(object) reaches it, and ends
// silently once the object is destroyed. Positions, rotations and scales run on the object's transform.
namespace engine::tween {

// How a turn about z chooses its way to the end angle.
enum class RotateMode {
    Shortest,  // the shorter way round, never more than half a turn
    Beyond360, // straight to the given angle, however many turns that takes
};

// The signed difference from one angle to another, within (-180, 180].
float DeltaAngle(float from, float to);

Tweener<Vector3> DOMove(Transform& transform, const Vector3& end, float duration);
Tweener<float> DOMoveX(Transform& transform, float end, float duration);
Tweener<float> DOMoveY(Transform& transform, float end, float duration);
Tweener<Vector3> DOLocalMove(Transform& transform, const Vector3& end, float duration);
Tweener<float> DOLocalMoveX(Transform& transform, float end, float duration);
Tweener<float> DOLocalMoveY(Transform& transform, float end, float duration);

// Local scale.
Tweener<Vector3> DOScale(Transform& transform, const Vector3& end, float duration);
Tweener<Vector3> DOScale(Transform& transform, float end, float duration);
Tweener<float> DOScaleX(Transform& transform, float end, float duration);
Tweener<float> DOScaleY(Transform& transform, float end, float duration);

// Turns about the axis that points into the screen (world or local z angle, in degrees).
Tweener<float> DORotate(Transform& transform, float endAngle, float duration,
                        RotateMode mode = RotateMode::Shortest);
Tweener<float> DOLocalRotate(Transform& transform, float endAngle, float duration,
                             RotateMode mode = RotateMode::Shortest);

// Hops along world (or local) positions: `jumps` arcs of `height` on y over the straight line to the end.
Tweener<Vector3> DOJump(Transform& transform, const Vector3& end, float height, int jumps, float duration);
Tweener<Vector3> DOLocalJump(Transform& transform, const Vector3& end, float height, int jumps,
                             float duration);

Tweener<Vector3> DOPunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);

// Shakes of the local position around where it stands when the shake starts; they end exactly there.
Tweener<Vector3> DOShakePosition(Transform& transform, float duration, const Vector3& strength,
                                 int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                                 bool fadeOut = true);
Tweener<Vector3> DOShakePosition(Transform& transform, float duration, float strength = 1.0f,
                                 int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                                 bool fadeOut = true);
// A shake of the local z angle; only the z of the strength turns the drawing.
Tweener<float> DOShakeRotation(Transform& transform, float duration, const Vector3& strength,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Tweener<float> DOShakeRotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);

// The colour, or only the alpha, of anything tinted: renderers, images, texts, canvas groups, skeletons.
Tweener<Color> DOColor(HasColor& target, const Color& end, float duration);
Tweener<float> DOFade(HasColor& target, float endAlpha, float duration);

// Anything with a float property reached as x() / SetX(value) plugs in by shape, whatever its kind.
template <class T>
concept HasAnchoredPosition = requires(T& t, const Vector2& v) {
    { t.anchoredPosition() } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(v);
};
template <class T>
concept HasFillAmount = requires(T& t, float v) {
    { t.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(v);
};
template <class T>
concept HasVolume = requires(T& t, float v) {
    { t.volume() } -> std::convertible_to<float>;
    t.SetVolume(v);
};
template <class T>
concept HasNormalizedPosition = requires(T& t, const Vector2& v) {
    { t.normalizedPosition() } -> std::convertible_to<Vector2>;
    t.SetNormalizedPosition(v);
};
template <class T>
concept HasHorizontalNormalizedPosition = requires(T& t, float v) {
    { t.horizontalNormalizedPosition() } -> std::convertible_to<float>;
    t.SetHorizontalNormalizedPosition(v);
};
template <class T>
concept HasVerticalNormalizedPosition = requires(T& t, float v) {
    { t.verticalNormalizedPosition() } -> std::convertible_to<float>;
    t.SetVerticalNormalizedPosition(v);
};

// A tween of a value read and written through an object's members, with the object as target.
template <class V, class T, class Get, class Set>
Tweener<V> TweenOf(T& object, Get get, Set set, const V& end, float duration) {
    T* const o = &object;
    return To<V>([o, get] { return static_cast<V>(get(*o)); }, [o, set](const V& v) { set(*o, v); }, end,
                 duration)
        .SetTarget(object);
}

template <HasAnchoredPosition T> Tweener<Vector2> DOAnchorPos(T& rect, const Vector2& end, float duration) {
    return TweenOf<Vector2>(
        rect, [](T& r) { return r.anchoredPosition(); },
        [](T& r, const Vector2& v) { r.SetAnchoredPosition(v); }, end, duration);
}
template <HasAnchoredPosition T> Tweener<float> DOAnchorPosX(T& rect, float end, float duration) {
    return TweenOf<float>(
        rect, [](T& r) { return r.anchoredPosition().x; },
        [](T& r, float x) {
            r.SetAnchoredPosition({x, r.anchoredPosition().y});
        },
        end, duration);
}
template <HasAnchoredPosition T> Tweener<float> DOAnchorPosY(T& rect, float end, float duration) {
    return TweenOf<float>(
        rect, [](T& r) { return r.anchoredPosition().y; },
        [](T& r, float y) {
            r.SetAnchoredPosition({r.anchoredPosition().x, y});
        },
        end, duration);
}

template <HasFillAmount T> Tweener<float> DOFillAmount(T& image, float end, float duration) {
    return TweenOf<float>(
        image, [](T& i) { return i.fillAmount(); }, [](T& i, float v) { i.SetFillAmount(v); }, end, duration);
}

template <HasVolume T> Tweener<float> DOVolume(T& source, float end, float duration) {
    return TweenOf<float>(
        source, [](T& s) { return s.volume(); }, [](T& s, float v) { s.SetVolume(v); }, end, duration);
}

template <HasNormalizedPosition T>
Tweener<Vector2> DONormalizedPos(T& scroll, const Vector2& end, float duration) {
    return TweenOf<Vector2>(
        scroll, [](T& s) { return s.normalizedPosition(); },
        [](T& s, const Vector2& v) { s.SetNormalizedPosition(v); }, end, duration);
}
template <HasHorizontalNormalizedPosition T>
Tweener<float> DOHorizontalNormalizedPos(T& scroll, float end, float duration) {
    return TweenOf<float>(
        scroll, [](T& s) { return s.horizontalNormalizedPosition(); },
        [](T& s, float v) { s.SetHorizontalNormalizedPosition(v); }, end, duration);
}
template <HasVerticalNormalizedPosition T>
Tweener<float> DOVerticalNormalizedPos(T& scroll, float end, float duration) {
    return TweenOf<float>(
        scroll, [](T& s) { return s.verticalNormalizedPosition(); },
        [](T& s, float v) { s.SetVerticalNormalizedPosition(v); }, end, duration);
}

} // namespace engine::tween
