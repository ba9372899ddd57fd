#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {
class App;
}

namespace engine::tween {

enum class LoopType {
    Restart,     // every loop runs from the start value to the end value
    Yoyo,        // every other loop runs back from the end value to the start value
    Incremental, // every loop continues from where the last one ended
};

// What a tween works on: a key for "kill every tween of this object", and the object's life token, so a
// tween of a destroyed object ends silently instead of writing to it. A target without a life is refused.
struct TweenTarget {
    const void* key = nullptr;
    std::weak_ptr<const void> life;
    bool hasLife = false;

    bool Dead() const { return hasLife && life.expired(); }

    // The object's own address: for a polymorphic object, that of the whole object, so a tween made through
    // one base and a kill asked through another meet.
    template <class T> static const void* KeyOf(const T& object) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const void*>(&object);
        } else {
            return &object;
        }
    }

    template <class T> static TweenTarget Of(const T& object) {
        TweenTarget target;
        target.key = KeyOf(object);
        if constexpr (HasLifeToken<T>) {
            target.life = object.LifeToken();
            target.hasLife = true;
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (const auto* mortal = dynamic_cast<const LifeSource*>(&object)) {
                target.life = mortal->LifeToken();
                target.hasLife = true;
            }
        }
        return target;
    }
};

namespace detail {

// The timing shared by tweeners and sequences: delay, loops, ease, clock, callbacks, and the walk of the
// play head through the loops. Subclasses say what a position within one loop means.
class Core {
public:
    explicit Core(Ease defaultEase) : ease(defaultEase) {}
    virtual ~Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Options.
    float delay = 0.0f;
    float duration = 0.0f; // seconds per loop; the speed while speed-based and not yet started
    int loops = 1;         // -1 for endless
    LoopType loopType = LoopType::Restart;
    Ease ease;
    float timeScale = 1.0f;
    bool ignoreTimeScale = false;
    bool speedBased = false;
    bool relative = false;
    TweenTarget target;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // State.
    bool active = true;
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool nested = false;   // owned and driven by a sequence
    float position = 0.0f; // own time since creation, delay included

    bool Endless() const { return loops < 0; }
    float FullDuration() const; // delay + every loop; infinite when endless
    int CompletedLoops() const;
    virtual bool TargetDead() const { return target.Dead(); }

    // One update of a tween that is not in a sequence.
    void Advance(float deltaTime);
    // Moves the play head to a time of the tween's own clock (delay included), applying what it crosses.
    void MoveTo(float time);
    // Puts the play head back to the start without applying anything; start values are kept.
    void Rewind();
    void Complete();
    void Kill();

protected:
    virtual void Startup() {}
    // Applies the play head moving from `from` to `to` within loop `loop` (loop-local times, already mirrored
    // for the backward half of a yoyo, which `mirrored` tells). The start point is included when asked.
    virtual void ApplyLoop(int loop, bool mirrored, float from, float to, bool includeFrom) = 0;
    virtual void RewindChildren() {}
    virtual void ReleaseResources() {}

    // Calls user code; the tween's own functions are released only once no call is running.
    void Call(const std::function<void()>& callback);
    void CallOnce(std::function<void()>& callback);
    struct Busy {
        explicit Busy(Core& c) : core(c) { ++core.busy_; }
        ~Busy();
        Core& core;
    };

private:
    void Start();
    void Walk(float from, float to, bool toEnd);
    void ZeroLengthStep();
    void ApplyMirrored(int loop, float from, float to, bool includeFrom);
    void ReleaseWhenIdle();

    int busy_ = 0;
    bool completing_ = false; // a completion is under way (its own callbacks may ask for another)
    bool releasePending_ = false;
    bool enterStart_ = false;
    int zeroLengthCycles_ = 0;
    int walkLoop_ = 0; // the loop the play head last stood in, and where it starts
    float walkLoopStart_ = 0.0f;
};

} // namespace detail

// A source of draws for shakes, apart from the game's seeded generator and the engine's cosmetic source.
class ShakeRandom {
public:
    explicit ShakeRandom(std::uint64_t seed = 0x5eed5a4bu) : state_(seed) {}
    void Seed(std::uint64_t seed) { state_ = seed; }
    float Next01();                     // [0, 1)
    float Range(float low, float high); // [low, high)

private:
    std::uint64_t state_;
};

// Every running tween and sequence of an app, advanced once per frame in creation order, in the frame's
// animation step (on the engine's scaled clock, or on real time for tweens that ignore the time scale).
class TweenManager {
public:
    // Standing alone, advanced by whoever owns it (tools and tests without an app).
    TweenManager() = default;
    // The app's own, advanced by its frame loop.
    explicit TweenManager(App& app);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // The current app's manager; without an app, one that stands alone.
    static TweenManager& Instance();

    void Register(std::shared_ptr<detail::Core> core);
    // Advances every playing tween on its clock (scaled, or real time for those that ignore the time
    // scale); tweens created during the update start with the next one.
    void Update(float scaledDelta, float unscaledDelta);

    std::size_t KillTweensOf(const void* key, bool complete);
    std::size_t CompleteTweensOf(const void* key);
    void KillAll(bool complete = false);
    std::size_t ActiveCount() const;

    ShakeRandom& Random() { return random_; }

private:
    std::vector<std::shared_ptr<detail::Core>> Matching(const void* key) const;
    void Compact();

    std::vector<std::shared_ptr<detail::Core>> tweens_;
    bool updating_ = false;
    ShakeRandom random_;
};

} // namespace engine::tween
