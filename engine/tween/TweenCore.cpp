#include "engine/tween/TweenCore.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween {

namespace detail {

namespace {

// Loops crossed in one step beyond this are skipped rather than walked one by one.
constexpr int MaxLoopsPerStep = 1000;
constexpr int LastLoopOfEndless = std::numeric_limits<int>::max() / 2;

int ClampLoop(double index, int last) {
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(last)));
}

} // namespace

Core::Busy::~Busy() {
    if (--core.busy_ == 0 && core.releasePending_) {
        core.releasePending_ = false;
        core.ReleaseWhenIdle();
    }
}

float Core::FullDuration() const {
    if (Endless()) {
        return std::numeric_limits<float>::infinity();
    }
    return delay + duration * static_cast<float>(loops);
}

int Core::CompletedLoops() const {
    if (!started) {
        return 0;
    }
    if (duration <= 0.0f) {
        return zeroLengthCycles_;
    }
    const double loopsDone = std::floor(std::max(position - delay, 0.0f) / duration);
    return ClampLoop(loopsDone, Endless() ? LastLoopOfEndless : loops);
}

void Core::Advance(float deltaTime) {
    if (!active || !playing) {
        return;
    }
    MoveTo(position + std::max(deltaTime * timeScale, 0.0f));
    if (active && complete) {
        Kill();
    }
}

void Core::MoveTo(float time) {
    // A tween in a sequence whose own target has gone does nothing, not even read its start.
    if (!active || TargetDead()) {
        return;
    }
    Busy busy(*this);
    const float previous = position;
    position = std::max(time, 0.0f);
    if (!started) {
        if (position < delay) {
            return;
        }
        Start();
        if (!active) {
            return;
        }
    }
    if (!Endless()) {
        position = std::min(position, FullDuration());
    }
    if (position < delay) {
        return;
    }
    if (duration <= 0.0f) {
        ZeroLengthStep();
    } else {
        // At the very end the loop-local time is taken whole: delay + duration - delay can miss the
        // duration by an ulp, which would leave the value short of its end.
        const bool toEnd = !Endless() && position >= FullDuration();
        Walk(std::max(previous - delay, 0.0f), position - delay, toEnd);
    }
    if (!active) {
        return;
    }
    Call(onUpdate);
    if (!active || Endless()) {
        return;
    }
    if (position < FullDuration()) {
        complete = false;
    } else if (!complete) {
        complete = true;
        CallOnce(onComplete);
    }
}

void Core::Rewind() {
    position = 0.0f;
    complete = false;
    enterStart_ = true;
    zeroLengthCycles_ = 0;
    walkLoop_ = 0;
    walkLoopStart_ = 0.0f;
    RewindChildren();
}

void Core::Complete() {
    if (!active || completing_) {
        return; // completing a tween that is completing (from its own callback) does nothing
    }
    if (TargetDead()) {
        Kill(); // a destroyed target's tweens end silently
        return;
    }
    Busy busy(*this);
    completing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{completing_};
    if (!started) {
        position = std::max(position, delay);
        Start();
        if (!active) {
            return;
        }
    }
    if (!Endless()) {
        MoveTo(FullDuration());
    } else if (duration <= 0.0f) {
        ZeroLengthStep();
    } else {
        // An endless tween completes at the end of the loop it is in.
        const float t = std::max(position - delay, 0.0f);
        const float loopsDone = std::ceil(t / duration);
        MoveTo(delay + std::max(loopsDone, 1.0f) * duration);
    }
    if (!active) {
        return;
    }
    if (!complete) {
        complete = true;
        CallOnce(onComplete);
    }
    Kill();
}

void Core::Kill() {
    if (!active) {
        return;
    }
    active = false;
    playing = false;
    ReleaseWhenIdle();
}

void Core::Call(const std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    Busy busy(*this);
    const std::function<void()> copy = callback; // the callback may replace itself
    copy();
}

void Core::CallOnce(std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    Busy busy(*this);
    const std::function<void()> once = std::move(callback);
    callback = nullptr;
    once();
}

void Core::Start() {
    started = true;
    enterStart_ = true;
    Startup();
    if (active) {
        CallOnce(onStart);
    }
}

void Core::Walk(float from, float to, bool toEnd) {
    const float d = duration;
    const bool include = enterStart_;
    enterStart_ = false;
    const int last = Endless() ? LastLoopOfEndless : loops - 1;
    // Going forward, a time on a loop boundary belongs to the loop that ends there, so a finished loop shows
    // its end value; going backward it belongs to the loop that starts there.
    const auto endingAt = [&](float t) { return t <= 0.0f ? 0 : ClampLoop(std::ceil(t / d) - 1.0, last); };
    const auto startingAt = [&](float t) { return ClampLoop(std::floor(t / d), last); };
    const auto local = [&](float t, int loop) {
        return std::clamp(t - static_cast<float>(loop) * d, 0.0f, d);
    };

    // Most steps stay inside the loop the last one ended in.
    if (!toEnd && to >= from && from > walkLoopStart_ && to < walkLoopStart_ + d) {
        ApplyMirrored(walkLoop_, from - walkLoopStart_, to - walkLoopStart_, include);
        return;
    }
    const auto remember = [&](int loop) {
        walkLoop_ = loop;
        walkLoopStart_ = static_cast<float>(loop) * d;
    };

    if (to >= from) {
        int first = endingAt(from);
        const int final = toEnd ? last : endingAt(to);
        bool includeFirst = include;
        if (final - first > MaxLoopsPerStep) {
            first = final;
            from = static_cast<float>(final) * d;
            includeFirst = true;
            RewindChildren();
        }
        for (int k = first; k <= final; ++k) {
            const float a = k == first ? local(from, k) : 0.0f;
            const float b = k == final && !toEnd ? local(to, k) : d;
            if (k > first && loopType != LoopType::Yoyo) {
                RewindChildren();
            }
            ApplyMirrored(k, a, b, k == first ? includeFirst : true);
            if (!active) {
                return;
            }
        }
        remember(final);
        return;
    }
    const int first = startingAt(from);
    const int final = std::max(startingAt(to), first - MaxLoopsPerStep);
    for (int k = first; k >= final; --k) {
        const float a = k == first ? local(from, k) : d;
        const float b = k == final ? local(to, k) : 0.0f;
        ApplyMirrored(k, a, b, k == first ? include : true);
        if (!active) {
            return;
        }
    }
    remember(final);
}

void Core::ApplyMirrored(int loop, float from, float to, bool includeFrom) {
    const bool mirrored = loopType == LoopType::Yoyo && loop % 2 == 1;
    if (mirrored) {
        from = duration - from;
        to = duration - to;
    }
    ApplyLoop(loop, mirrored, from, to, includeFrom);
}

void Core::ZeroLengthStep() {
    enterStart_ = false;
    const auto mirrored = [&](int loop) { return loopType == LoopType::Yoyo && loop % 2 == 1; };
    if (Endless()) {
        // One cycle per update: an endless loop of nothing must not hang the frame.
        if (zeroLengthCycles_ > 0 && loopType != LoopType::Yoyo) {
            RewindChildren();
        }
        ApplyLoop(zeroLengthCycles_, mirrored(zeroLengthCycles_), 0.0f, 0.0f, true);
        zeroLengthCycles_ = std::min(zeroLengthCycles_ + 1, LastLoopOfEndless);
        return;
    }
    if (complete) {
        return;
    }
    const int first = std::max(0, loops - MaxLoopsPerStep);
    for (int k = first; k < loops; ++k) {
        if (k > first && loopType != LoopType::Yoyo) {
            RewindChildren();
        }
        ApplyLoop(k, mirrored(k), 0.0f, 0.0f, true);
        if (!active) {
            return;
        }
    }
    zeroLengthCycles_ = loops;
}

void Core::ReleaseWhenIdle() {
    if (busy_ > 0) {
        releasePending_ = true;
        return;
    }
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    ReleaseResources();
}

} // namespace detail

float ShakeRandom::Next01() {
    // splitmix64: small, fast and the same on every platform.
    state_ += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

float ShakeRandom::Range(float low, float high) {
    return low + (high - low) * Next01();
}

TweenManager::TweenManager(App& app) {
    app.AddStepHook(FrameStep::Animate, [this] { Update(Time::deltaTime(), Time::realDeltaTime()); });
}

TweenManager::~TweenManager() {
    // Release what the tweens hold (their callbacks may capture handles to themselves).
    for (const auto& core : tweens_) {
        core->Kill();
    }
}

TweenManager& TweenManager::Instance() {
    if (App* app = App::Current()) {
        return app->GetSystem<TweenManager>();
    }
    static TweenManager standalone;
    return standalone;
}

void TweenManager::Register(std::shared_ptr<detail::Core> core) {
    tweens_.push_back(std::move(core));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating_) {
        Log::Warning("Tween update called from inside a tween update; ignored");
        return;
    }
    updating_ = true;
    bool finished = false;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Nothing is erased while the update runs, so the tween outlives this step even if it is killed.
        detail::Core* const core = tweens_[i].get();
        if (!core->active || core->nested) {
            finished = true;
            continue;
        }
        if (core->TargetDead()) {
            core->Kill();
            finished = true;
            continue;
        }
        core->Advance(core->ignoreTimeScale ? unscaledDelta : scaledDelta);
        finished = finished || !core->active;
    }
    updating_ = false;
    if (finished) {
        Compact();
    }
}

std::vector<std::shared_ptr<detail::Core>> TweenManager::Matching(const void* key) const {
    std::vector<std::shared_ptr<detail::Core>> found;
    if (key == nullptr) {
        return found;
    }
    for (const auto& core : tweens_) {
        if (core->active && !core->nested && core->target.key == key) {
            found.push_back(core);
        }
    }
    return found;
}

std::size_t TweenManager::KillTweensOf(const void* key, bool complete) {
    const auto found = Matching(key);
    for (const auto& core : found) {
        if (complete) {
            core->Complete();
        } else {
            core->Kill();
        }
    }
    Compact();
    return found.size();
}

std::size_t TweenManager::CompleteTweensOf(const void* key) {
    return KillTweensOf(key, true);
}

void TweenManager::KillAll(bool complete) {
    const std::vector<std::shared_ptr<detail::Core>> all = tweens_;
    for (const auto& core : all) {
        if (core->nested) {
            continue;
        }
        if (complete) {
            core->Complete();
        } else {
            core->Kill();
        }
    }
    Compact();
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& c) { return c->active && !c->nested; }));
}

void TweenManager::Compact() {
    if (updating_) {
        return;
    }
    std::erase_if(tweens_, [](const std::shared_ptr<detail::Core>& c) { return !c->active || c->nested; });
}

} // namespace engine::tween
