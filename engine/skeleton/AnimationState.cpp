#include "engine/skeleton/AnimationState.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::skeleton {

namespace detail {

struct TrackEntryData {
    std::shared_ptr<const SkeletonData> data; // keeps the animation alive for as long as a handle exists
    const Animation* animation = nullptr;
    int track = 0;
    bool loop = false;
    bool empty = false; // the empty animation
    float timeScale = 1.0f;
    float mixDuration = 0.0f;
    float delay = 0.0f; // a queued entry's start, in the previous entry's track time
    float wait = 0.0f;  // seconds before an entry added to an empty track begins to play
    float trackTime = 0.0f;
    bool fresh = true; // nothing played yet, so events at time 0 are still ahead
    bool completeRaised = false;
    bool ended = false;
    Event<TrackEntry> start;
    Event<TrackEntry> complete;
    Event<TrackEntry> end;
    Event<TrackEntry, const AnimationEvent&> event;
};

} // namespace detail

namespace {

constexpr int MaxTrack = 1000;
constexpr int MaxEntriesPerUpdate = 64; // queued entries that may start within one update
constexpr int MaxLoopsPerUpdate = 100;

const Animation& EmptyAnimation() {
    static const Animation empty{"<empty>", 0.0f, {}};
    return empty;
}

template <class E> E& Sink() {
    // An empty handle's notices go nowhere; whatever is added is dropped at the next use.
    static E sink;
    sink.Clear();
    Log::Warning("Notice of an empty track entry requested; nothing will be raised");
    return sink;
}

bool ValidTrack(int track) {
    if (track < 0 || track > MaxTrack) {
        Log::Error(Format("Track index out of range: {0}", track));
        return false;
    }
    return true;
}

} // namespace

const Animation* TrackEntry::animation() const {
    return data_ ? data_->animation : nullptr;
}
std::string_view TrackEntry::animationName() const {
    return data_ ? std::string_view(data_->animation->name) : "";
}
float TrackEntry::animationDuration() const {
    return data_ ? data_->animation->duration : 0.0f;
}
int TrackEntry::trackIndex() const {
    return data_ ? data_->track : -1;
}
bool TrackEntry::loop() const {
    return data_ && data_->loop;
}
void TrackEntry::SetLoop(bool loop) const {
    if (data_) {
        data_->loop = loop;
    }
}
float TrackEntry::timeScale() const {
    return data_ ? data_->timeScale : 1.0f;
}
void TrackEntry::SetTimeScale(float scale) const {
    if (data_) {
        data_->timeScale = scale;
    }
}
float TrackEntry::mixDuration() const {
    return data_ ? data_->mixDuration : 0.0f;
}
void TrackEntry::SetMixDuration(float seconds) const {
    if (data_) {
        data_->mixDuration = seconds;
    }
}
float TrackEntry::delay() const {
    return data_ ? data_->delay : 0.0f;
}
float TrackEntry::trackTime() const {
    return data_ ? data_->trackTime : 0.0f;
}
float TrackEntry::animationTime() const {
    if (!data_) {
        return 0.0f;
    }
    const float d = data_->animation->duration;
    if (d <= 0.0f) {
        return 0.0f;
    }
    if (!data_->loop) {
        return std::min(data_->trackTime, d);
    }
    return std::fmod(data_->trackTime, d);
}
bool TrackEntry::IsComplete() const {
    return data_ && data_->trackTime >= data_->animation->duration;
}
bool TrackEntry::IsEnded() const {
    return data_ && data_->ended;
}

Event<TrackEntry>& TrackEntry::OnStart() const {
    return data_ ? data_->start : Sink<Event<TrackEntry>>();
}
Event<TrackEntry>& TrackEntry::OnComplete() const {
    return data_ ? data_->complete : Sink<Event<TrackEntry>>();
}
Event<TrackEntry>& TrackEntry::OnEnd() const {
    return data_ ? data_->end : Sink<Event<TrackEntry>>();
}
Event<TrackEntry, const AnimationEvent&>& TrackEntry::OnEvent() const {
    return data_ ? data_->event : Sink<Event<TrackEntry, const AnimationEvent&>>();
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) {
        Log::Error("An animation state was made without skeleton data; it has no animations");
        data_ = std::make_shared<const SkeletonData>();
    }
}

AnimationState::~AnimationState() = default;

AnimationState::EntryPtr AnimationState::MakeEntry(int track, const Animation& animation, bool loop) {
    auto entry = std::make_shared<detail::TrackEntryData>();
    entry->data = data_;
    entry->animation = &animation;
    entry->track = track;
    entry->loop = loop;
    return entry;
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    if (static_cast<std::size_t>(track) >= tracks_.size()) {
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    }
    return tracks_[static_cast<std::size_t>(track)];
}

bool AnimationState::IsCurrent(int track, const EntryPtr& entry) const {
    return static_cast<std::size_t>(track) < tracks_.size() &&
           tracks_[static_cast<std::size_t>(track)].current == entry && !entry->ended;
}

const Animation* AnimationState::FindAnimationOrLog(std::string_view animationName) const {
    const Animation* animation = data_->FindAnimation(animationName);
    if (animation == nullptr) {
        Log::Error(Format("Animation not found: {0} (skeleton {1})", animationName, data_->name));
    }
    return animation;
}

TrackEntry AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    if (!ValidTrack(track)) {
        return {};
    }
    const Animation* animation = FindAnimationOrLog(animationName);
    if (animation == nullptr) {
        return {};
    }
    const EntryPtr entry = MakeEntry(track, *animation, loop);
    Install(track, entry);
    return TrackEntry(entry);
}

TrackEntry AnimationState::AddAnimation(int track, std::string_view animationName, bool loop, float delay) {
    if (!ValidTrack(track)) {
        return {};
    }
    const Animation* animation = FindAnimationOrLog(animationName);
    if (animation == nullptr) {
        return {};
    }
    const EntryPtr entry = MakeEntry(track, *animation, loop);
    Track& t = TrackAt(track);
    if (!t.current) {
        entry->wait = std::max(delay, 0.0f);
        Install(track, entry);
        return TrackEntry(entry);
    }
    const detail::TrackEntryData& last = t.queue.empty() ? *t.current : *t.queue.back();
    if (delay > 0.0f) {
        entry->delay = delay;
    } else {
        const float d = last.animation->duration;
        const float end =
            last.loop && d > 0.0f ? d * (std::floor(last.trackTime / d) + 1.0f) : std::max(d, last.trackTime);
        entry->delay = std::max(end + delay, 0.0f);
    }
    t.queue.push_back(entry);
    return TrackEntry(entry);
}

TrackEntry AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!ValidTrack(track)) {
        return {};
    }
    const EntryPtr entry = MakeEntry(track, EmptyAnimation(), false);
    entry->empty = true;
    entry->mixDuration = std::max(mixDuration, 0.0f);
    Install(track, entry);
    return TrackEntry(entry);
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) {
        return;
    }
    Track& t = tracks_[static_cast<std::size_t>(track)];
    DiscardQueue(t);
    if (const EntryPtr old = std::exchange(t.current, nullptr)) {
        EndEntry(old);
    }
}

void AnimationState::ClearTracks() {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        ClearTrack(static_cast<int>(i));
    }
}

TrackEntry AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) {
        return {};
    }
    const EntryPtr& current = tracks_[static_cast<std::size_t>(track)].current;
    return current ? TrackEntry(current) : TrackEntry();
}

void AnimationState::Install(int track, const EntryPtr& entry) {
    Track& t = TrackAt(track);
    DiscardQueue(t);
    const EntryPtr old = std::exchange(t.current, entry);
    if (old) {
        EndEntry(old); // its handlers may change the track again
    }
    if (IsCurrent(track, entry)) {
        RaiseStart(entry);
    }
}

void AnimationState::DiscardQueue(Track& track) {
    for (const EntryPtr& queued : track.queue) {
        queued->ended = true; // it never started, so it raises nothing
    }
    track.queue.clear();
}

void AnimationState::EndEntry(const EntryPtr& entry) {
    if (entry->ended) {
        return;
    }
    entry->ended = true;
    RaiseEnd(entry);
}

void AnimationState::Abandon() {
    for (Track& track : tracks_) {
        if (track.current) {
            track.current->ended = true;
        }
        DiscardQueue(track);
    }
    tracks_.clear();
}

void AnimationState::Update(float deltaTime) {
    const float scaled = std::max(deltaTime * timeScale_, 0.0f);
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        UpdateTrack(static_cast<int>(i), scaled);
    }
}

void AnimationState::UpdateTrack(int track, float deltaTime) {
    for (int step = 0; step < MaxEntriesPerUpdate; ++step) {
        if (static_cast<std::size_t>(track) >= tracks_.size()) {
            return;
        }
        const EntryPtr entry = tracks_[static_cast<std::size_t>(track)].current;
        if (!entry) {
            return;
        }
        if (entry->wait > 0.0f) {
            if (deltaTime < entry->wait) {
                entry->wait -= deltaTime;
                return;
            }
            deltaTime -= entry->wait;
            entry->wait = 0.0f;
        }
        const float scale = std::max(entry->timeScale, 0.0f);
        const float before = entry->trackTime;
        const float after = before + deltaTime * scale;
        const auto& queue = tracks_[static_cast<std::size_t>(track)].queue;
        const EntryPtr next = queue.empty() ? nullptr : queue.front();
        const bool switching = next && after >= next->delay;
        const float reached = switching ? std::max(next->delay, before) : after;
        entry->trackTime = reached;
        if (!RaiseNotices(track, entry, before, reached)) {
            return; // a handler replaced or cleared the entry
        }
        if (!switching) {
            if (entry->empty && entry->trackTime >= entry->mixDuration) {
                ClearTrack(track);
            }
            return;
        }
        deltaTime = scale > 0.0f ? (after - reached) / scale : 0.0f;
        Track& t = tracks_[static_cast<std::size_t>(track)];
        t.queue.pop_front();
        t.current = next;
        EndEntry(entry);
        if (!IsCurrent(track, next)) {
            return;
        }
        RaiseStart(next);
        if (!IsCurrent(track, next)) {
            return;
        }
    }
}

bool AnimationState::RaiseNotices(int track, const EntryPtr& entry, float from, float to) {
    struct Notice {
        float at;
        const AnimationEvent* event; // none: a completion
    };
    std::vector<Notice> notices;
    const Animation& animation = *entry->animation;
    const float d = animation.duration;
    const bool fresh = std::exchange(entry->fresh, false);
    const auto collect = [&](float offset, float low, bool includeLow, float high) {
        for (const AnimationEvent& e : animation.events) {
            if ((includeLow ? e.time >= low : e.time > low) && e.time <= high) {
                notices.push_back({offset + e.time, &e});
            }
        }
    };

    if (!entry->loop) {
        collect(0.0f, from, fresh, std::min(to, d));
        if (!entry->completeRaised && to >= d) {
            entry->completeRaised = true;
            notices.push_back({d, nullptr});
        }
    } else if (d <= 0.0f) {
        if (to > from || fresh) {
            notices.push_back({to, nullptr}); // a looping empty clip completes once per update
        }
    } else {
        const double first = std::floor(from / d);
        const double last = std::floor(to / d);
        for (double k = std::max(first, last - MaxLoopsPerUpdate); k <= last; k += 1.0) {
            const float start = static_cast<float>(k) * d;
            // A loop whose start this step crossed includes its time 0.
            collect(start, from - start, k > first || fresh, std::min(to - start, d));
            if (to >= start + d && from < start + d) {
                notices.push_back({start + d, nullptr});
            }
        }
    }
    std::stable_sort(notices.begin(), notices.end(),
                     [](const Notice& a, const Notice& b) { return a.at < b.at; });
    for (const Notice& n : notices) {
        if (n.event != nullptr) {
            RaiseEvent(entry, *n.event);
        } else {
            RaiseComplete(entry);
        }
        if (!IsCurrent(track, entry)) {
            return false;
        }
    }
    return true;
}

void AnimationState::RaiseStart(const EntryPtr& entry) {
    const TrackEntry handle(entry);
    entry->start.Raise(handle);
    start_.Raise(handle);
}

void AnimationState::RaiseComplete(const EntryPtr& entry) {
    const TrackEntry handle(entry);
    entry->complete.Raise(handle);
    if (!entry->ended) {
        complete_.Raise(handle);
    }
}

void AnimationState::RaiseEnd(const EntryPtr& entry) {
    const TrackEntry handle(entry);
    entry->end.Raise(handle);
    end_.Raise(handle);
}

void AnimationState::RaiseEvent(const EntryPtr& entry, const AnimationEvent& e) {
    const TrackEntry handle(entry);
    entry->event.Raise(handle, e);
    if (!entry->ended) {
        event_.Raise(handle, e);
    }
}

} // namespace engine::skeleton
