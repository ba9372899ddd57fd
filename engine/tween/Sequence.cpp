#include "engine/tween/Sequence.h"

#include <algorithm>

namespace engine::tween {

namespace detail {

bool SequenceCore::Editable(const char* what) const {
    if (!active || started) {
        Log::Warning(std::string(what) + " on a sequence that has started or ended; ignored");
        return false;
    }
    return true;
}

bool SequenceCore::Insert(float at, const std::shared_ptr<Core>& tween) {
    if (!Editable("Adding a tween") || !tween) {
        return false;
    }
    if (tween.get() == this || tween->nested || !tween->active || tween->started) {
        Log::Warning("Only a tween that has not started and is in no sequence can join a sequence; ignored");
        return false;
    }
    if (tween->Endless()) {
        Log::Warning("An endless tween inside a sequence plays once");
        tween->loops = 1;
    }
    tween->nested = true;
    at = std::max(at, 0.0f);
    elements_.push_back(Element{at, tween, nullptr});
    lastPlaced = at;
    duration = std::max(duration, elements_.back().End());
    return true;
}

void SequenceCore::InsertCallback(float at, std::function<void()> callback) {
    if (!Editable("Adding a callback")) {
        return;
    }
    at = std::max(at, 0.0f);
    elements_.push_back(Element{at, nullptr, std::move(callback)});
    lastPlaced = at;
    duration = std::max(duration, at);
}

void SequenceCore::Extend(float seconds) {
    if (!Editable("Adding an interval")) {
        return;
    }
    lastPlaced = duration;
    duration += std::max(seconds, 0.0f);
}

bool SequenceCore::TargetDead() const {
    if (target.Dead()) {
        return true;
    }
    // Without a target of its own, a sequence of tweens whose targets have all gone has nothing left to do;
    // callbacks may touch anything, so a sequence with one keeps going.
    bool anyMortal = false;
    for (const auto& e : elements_) {
        if (!e.tween || !e.tween->TargetDead()) {
            return false;
        }
        anyMortal = true;
    }
    return anyMortal;
}

float SequenceCore::Eased(float t) const {
    if (ease == Ease::Linear || duration <= 0.0f) {
        return t;
    }
    return Evaluate(ease, t / duration) * duration;
}

void SequenceCore::ApplyLoop(int, bool, float from, float to, bool includeFrom) {
    from = Eased(from);
    to = Eased(to);
    const bool forward = to >= from;
    const auto touches = [&](float start, float end) {
        if (forward) {
            return start <= to && (includeFrom ? end >= from : end > from);
        }
        return end >= to && (includeFrom ? start <= from : start < from);
    };
    const auto visit = [&](Element& e) {
        if (!touches(e.start, e.End())) {
            return;
        }
        if (e.tween) {
            e.tween->MoveTo(std::clamp(to - e.start, 0.0f, e.tween->FullDuration()));
        } else {
            Call(e.callback);
        }
    };
    // Elements may not be added once the sequence runs, so indices stay valid through callbacks.
    const std::size_t count = elements_.size();
    for (std::size_t i = 0; i < count && active; ++i) {
        visit(elements_[forward ? i : count - 1 - i]);
    }
}

void SequenceCore::RewindChildren() {
    for (auto& e : elements_) {
        if (e.tween) {
            e.tween->Rewind();
        }
    }
}

void SequenceCore::ReleaseResources() {
    for (auto& e : elements_) {
        if (e.tween) {
            e.tween->Kill();
        }
    }
    elements_.clear();
}

} // namespace detail

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    TweenManager::Instance().Register(core);
    return Sequence(core);
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (auto* core = typed()) {
        core->Insert(core->duration, tween.core());
    }
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (auto* core = typed()) {
        core->Insert(core->lastPlaced, tween.core());
    }
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenHandle& tween) {
    if (auto* core = typed()) {
        core->Insert(at, tween.core());
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* core = typed()) {
        core->Extend(seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* core = typed()) {
        core->InsertCallback(core->duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (auto* core = typed()) {
        core->InsertCallback(at, std::move(callback));
    }
    return *this;
}

} // namespace engine::tween
