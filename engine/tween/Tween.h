#pragma once

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine::tween {

// A handle to a tween or a sequence. Handles are cheap to copy and stay safe to use after the tween ended:
// queries then report an inactive tween and commands do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::Core> core) : core_(std::move(core)) {}

    explicit operator bool() const { return core_ != nullptr; }
    bool operator==(const TweenHandle& other) const { return core_ == other.core_; }

    // Stops the tween where it stands; with `complete`, first jumps it to its end and runs its completion.
    void Kill(bool complete = false) const {
        if (const auto core = Controllable()) {
            if (complete) {
                core->Complete();
            } else {
                core->Kill();
            }
        }
    }
    // Jumps to the end (the end of the current loop for an endless tween), runs the completion, and ends.
    void Complete() const {
        if (const auto core = Controllable()) {
            core->Complete();
        }
    }
    void Pause() const {
        if (const auto core = Controllable()) {
            core->playing = false;
        }
    }
    void Play() const {
        if (const auto core = Controllable()) {
            core->playing = core->active;
        }
    }

    bool IsActive() const { return core_ && core_->active; }
    bool IsPlaying() const { return core_ && core_->active && core_->playing; }
    bool IsComplete() const { return core_ && core_->complete; }
    // Time played past the delay: all loops, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    float Delay() const { return core_ ? core_->delay : 0.0f; }
    int CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }

    // A routine waiting on the handle resumes once the tween has ended (completed or killed).
    bool keepWaiting() const { return IsActive(); }

    const std::shared_ptr<detail::Core>& core() const { return core_; }

protected:
    std::shared_ptr<detail::Core> Controllable() const {
        if (!core_) {
            return nullptr;
        }
        if (core_->nested) {
            Log::Warning("A tween inside a sequence is controlled through its sequence; call ignored");
            return nullptr;
        }
        return core_; // a copy, so the tween outlives this handle during the call
    }

    std::shared_ptr<detail::Core> core_;
};

// The chainable options shared by every kind of tween; each returns the handle itself.
template <class Self> class TweenOptions : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease ease) {
        if (core_) {
            core_->ease = ease;
        }
        return self();
    }
    Self& SetDelay(float seconds) {
        if (Unstarted("SetDelay")) {
            core_->delay = std::max(seconds, 0.0f); // a negative delay counts as none
        }
        return self();
    }
    // loops: the number of plays, or -1 for endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (core_) {
            core_->loops = loops < 0 ? -1 : std::max(loops, 1);
            core_->loopType = type;
        }
        return self();
    }
    // The end value is an offset from the value the target has when the tween starts.
    Self& SetRelative(bool relative = true) {
        if (Unstarted("SetRelative")) {
            core_->relative = relative;
        }
        return self();
    }
    // The duration is read as a speed in units per second.
    Self& SetSpeedBased(bool speedBased = true) {
        if (Unstarted("SetSpeedBased")) {
            core_->speedBased = speedBased;
        }
        return self();
    }
    // Runs on real time, unaffected by the engine's time scale.
    Self& SetIgnoreTimeScale(bool ignore = true) {
        if (core_) {
            core_->ignoreTimeScale = ignore;
        }
        return self();
    }
    Self& SetTimeScale(float scale) {
        if (core_) {
            core_->timeScale = scale;
        }
        return self();
    }
    // The object whose tweens a kill by target reaches; ends the tween silently when that object dies.
    // A target that cannot say when it dies would be written to after it is freed, so it is refused: the
    // tween is killed with an error.
    template <class T> Self& SetTarget(const T& object) {
        if (core_) {
            core_->target = TweenTarget::Of(object);
            if (!core_->target.hasLife) {
                Log::Error("A tween's target has no life token; the tween is killed");
                core_->Kill();
            }
        }
        return self();
    }
    Self& OnStart(std::function<void()> callback) {
        if (core_ && core_->active) {
            core_->onStart = std::move(callback);
        }
        return self();
    }
    Self& OnUpdate(std::function<void()> callback) {
        if (core_ && core_->active) {
            core_->onUpdate = std::move(callback);
        }
        return self();
    }
    Self& OnComplete(std::function<void()> callback) {
        if (core_ && core_->active) {
            core_->onComplete = std::move(callback);
        }
        return self();
    }

protected:
    Self& self() { return static_cast<Self&>(*this); }
    bool Unstarted(const char* option) const {
        if (!core_) {
            return false;
        }
        if (core_->started) {
            Log::Warning(std::string(option) + " on a tween that has started; ignored");
            return false;
        }
        return true;
    }
};

// A handle to any tween, whatever its kind.
class Tween final : public TweenOptions<Tween> {
public:
    Tween() = default;
    // Any tween or sequence handle converts to the plain handle.
    Tween(const TweenHandle& handle)
        : TweenOptions<Tween>(handle.core()) {} // NOLINT(google-explicit-constructor)
};

// Kills every tween whose target is the object; returns how many were running.
template <class T> std::size_t KillTweensOf(const T& object, bool complete = false) {
    return TweenManager::Instance().KillTweensOf(TweenTarget::KeyOf(object), complete);
}

// Completes every tween whose target is the object (their completions run); returns how many.
template <class T> std::size_t CompleteTweensOf(const T& object) {
    return TweenManager::Instance().CompleteTweensOf(TweenTarget::KeyOf(object));
}

inline void KillAllTweens(bool complete = false) {
    TweenManager::Instance().KillAll(complete);
}

} // namespace engine::tween
