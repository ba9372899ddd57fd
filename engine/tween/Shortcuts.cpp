#include "engine/tween/Shortcuts.h"

#include <cmath>

namespace engine::tween {

namespace {

Tweener<float> Turn(Transform& transform, bool local, float endAngle, float duration, RotateMode mode) {
    auto tween = TweenOf<float>(
        transform, [local](Transform& x) { return local ? x.localEulerAngles().z : x.eulerAngles().z; },
        [local](Transform& x, float z) {
            Vector3 e = local ? x.localEulerAngles() : x.eulerAngles();
            e.z = z;
            if (local) {
                x.SetLocalEulerAngles(e);
            } else {
                x.SetEulerAngles(e);
            }
        },
        endAngle, duration);
    if (mode == RotateMode::Shortest) {
        TweenerCore<float>* core = tween.typed();
        core->prepare = [core](float& start, float& end) {
            if (!core->relative) {
                end = start + DeltaAngle(start, end);
            }
        };
    }
    return tween;
}

Tweener<float> Axis(Transform& transform, float end, float duration, bool local, int axis) {
    return TweenOf<float>(
        transform,
        [local, axis](Transform& x) {
            const Vector3 p = local ? x.localPosition() : x.position();
            return axis == 0 ? p.x : p.y;
        },
        [local, axis](Transform& x, float v) {
            Vector3 p = local ? x.localPosition() : x.position();
            (axis == 0 ? p.x : p.y) = v;
            if (local) {
                x.SetLocalPosition(p);
            } else {
                x.SetPosition(p);
            }
        },
        end, duration);
}

Tweener<Vector3> JumpOn(Transform& transform, bool local, const Vector3& end, float height, int jumps,
                        float duration) {
    Transform* const t = &transform;
    return Jump<Vector3>([t, local] { return local ? t->localPosition() : t->position(); },
                         [t, local](const Vector3& p) {
                             if (local) {
                                 t->SetLocalPosition(p);
                             } else {
                                 t->SetPosition(p);
                             }
                         },
                         end, height, jumps, duration)
        .SetTarget(transform);
}

} // namespace

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

Tweener<Vector3> DOMove(Transform& transform, const Vector3& end, float duration) {
    return TweenOf<Vector3>(
        transform, [](Transform& t) { return t.position(); },
        [](Transform& t, const Vector3& p) { t.SetPosition(p); }, end, duration);
}

Tweener<float> DOMoveX(Transform& transform, float end, float duration) {
    return Axis(transform, end, duration, false, 0);
}

Tweener<float> DOMoveY(Transform& transform, float end, float duration) {
    return Axis(transform, end, duration, false, 1);
}

Tweener<Vector3> DOLocalMove(Transform& transform, const Vector3& end, float duration) {
    return TweenOf<Vector3>(
        transform, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& p) { t.SetLocalPosition(p); }, end, duration);
}

Tweener<float> DOLocalMoveX(Transform& transform, float end, float duration) {
    return Axis(transform, end, duration, true, 0);
}

Tweener<float> DOLocalMoveY(Transform& transform, float end, float duration) {
    return Axis(transform, end, duration, true, 1);
}

Tweener<Vector3> DOScale(Transform& transform, const Vector3& end, float duration) {
    return TweenOf<Vector3>(
        transform, [](Transform& t) { return t.localScale(); },
        [](Transform& t, const Vector3& s) { t.SetLocalScale(s); }, end, duration);
}

Tweener<Vector3> DOScale(Transform& transform, float end, float duration) {
    return DOScale(transform, Vector3(end, end, end), duration);
}

Tweener<float> DOScaleX(Transform& transform, float end, float duration) {
    return TweenOf<float>(
        transform, [](Transform& t) { return t.localScale().x; },
        [](Transform& t, float x) {
            t.SetLocalScale({x, t.localScale().y, t.localScale().z});
        },
        end, duration);
}

Tweener<float> DOScaleY(Transform& transform, float end, float duration) {
    return TweenOf<float>(
        transform, [](Transform& t) { return t.localScale().y; },
        [](Transform& t, float y) {
            t.SetLocalScale({t.localScale().x, y, t.localScale().z});
        },
        end, duration);
}

Tweener<float> DORotate(Transform& transform, float endAngle, float duration, RotateMode mode) {
    return Turn(transform, false, endAngle, duration, mode);
}

Tweener<float> DOLocalRotate(Transform& transform, float endAngle, float duration, RotateMode mode) {
    return Turn(transform, true, endAngle, duration, mode);
}

Tweener<Vector3> DOJump(Transform& transform, const Vector3& end, float height, int jumps, float duration) {
    return JumpOn(transform, false, end, height, jumps, duration);
}

Tweener<Vector3> DOLocalJump(Transform& transform, const Vector3& end, float height, int jumps,
                             float duration) {
    return JumpOn(transform, true, end, height, jumps, duration);
}

Tweener<Vector3> DOPunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato,
                              float elasticity) {
    Transform* const t = &transform;
    return Punch<Vector3>([t] { return t->localScale(); }, [t](const Vector3& s) { t->SetLocalScale(s); },
                          PunchSettings{{punch.x, punch.y, punch.z}, duration, vibrato, elasticity})
        .SetTarget(transform);
}

Tweener<Vector3> DOShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
    Transform* const t = &transform;
    return Shake<Vector3>(
               [t] { return t->localPosition(); }, [t](const Vector3& p) { t->SetLocalPosition(p); },
               ShakeSettings{
                   duration, {strength.x, strength.y, strength.z}, vibrato, randomness, snapping, fadeOut})
        .SetTarget(transform);
}

Tweener<Vector3> DOShakePosition(Transform& transform, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
    // A 2D game shakes in the screen's plane only.
    return DOShakePosition(transform, duration, Vector3(strength, strength, 0.0f), vibrato, randomness,
                           snapping, fadeOut);
}

Tweener<float> DOShakeRotation(Transform& transform, float duration, const Vector3& strength, int vibrato,
                               float randomness, bool fadeOut) {
    Transform* const t = &transform;
    return Shake<float>(
               [t] { return t->localEulerAngles().z; },
               [t](const float& z) {
                   Vector3 e = t->localEulerAngles();
                   e.z = z;
                   t->SetLocalEulerAngles(e);
               },
               ShakeSettings{duration, {strength.z, 0.0f, 0.0f}, vibrato, randomness, false, fadeOut})
        .SetTarget(transform);
}

Tweener<float> DOShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                               float randomness, bool fadeOut) {
    return DOShakeRotation(transform, duration, Vector3(0.0f, 0.0f, strength), vibrato, randomness, fadeOut);
}

Tweener<Color> DOColor(HasColor& target, const Color& end, float duration) {
    return TweenOf<Color>(
        target, [](HasColor& c) { return c.GetColor(); }, [](HasColor& c, const Color& v) { c.SetColor(v); },
        end, duration);
}

Tweener<float> DOFade(HasColor& target, float endAlpha, float duration) {
    return TweenOf<float>(
        target, [](HasColor& c) { return c.GetColor().a; },
        [](HasColor& c, float a) { c.SetColor(c.GetColor().WithAlpha(a)); }, endAlpha, duration);
}

} // namespace engine::tween
