#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::tween {

namespace detail {

// A timeline of tweens and callbacks played as one tween.
class SequenceCore final : public Core {
public:
    SequenceCore() : Core(Ease::Linear) {}

    bool Insert(float at, const std::shared_ptr<Core>& tween);
    void InsertCallback(float at, std::function<void()> callback);
    void Extend(float seconds);

    float lastPlaced = 0.0f; // where a join goes

    bool TargetDead() const override;

protected:
    void ApplyLoop(int loop, bool mirrored, float from, float to, bool includeFrom) override;
    void RewindChildren() override;
    void ReleaseResources() override;

private:
    struct Element {
        float start = 0.0f;
        std::shared_ptr<Core> tween; // or else a callback
        std::function<void()> callback;
        float End() const { return tween ? start + tween->FullDuration() : start; }
    };
    bool Editable(const char* what) const;
    float Eased(float t) const;

    std::vector<Element> elements_;
};

} // namespace detail

// A handle to a sequence: tweens appended one after another, joined to run together, or inserted at a time,
// with intervals and callbacks. A sequence is built before its first update; it can be built paused and
// played later.
class Sequence final : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(const TweenHandle& tween);
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float at, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenOptions<Sequence>(std::move(core)) {}
    detail::SequenceCore* typed() const { return static_cast<detail::SequenceCore*>(core_.get()); }
};

} // namespace engine::tween
