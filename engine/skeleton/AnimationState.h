#pragma once

#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonData.h"

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::skeleton {

class AnimationState;

namespace detail {
struct TrackEntryData;
}

// One animation placed on a track. Entries are handles: they stay safe to hold after the entry ended, and
// an empty handle answers with defaults.
class TrackEntry {
public:
    TrackEntry() = default;

    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const TrackEntry& other) const { return data_ == other.data_; }

    // None for an empty handle.
    const Animation* animation() const;
    std::string_view animationName() const;
    float animationDuration() const;
    int trackIndex() const;

    bool loop() const;
    void SetLoop(bool loop) const;
    float timeScale() const;
    void SetTimeScale(float scale) const;
    float mixDuration() const;
    void SetMixDuration(float seconds) const;
    // For a queued entry: when it starts, in the previous entry's track time.
    float delay() const;

    // Seconds played, at the entry's own speed; keeps growing through loops.
    float trackTime() const;
    // The track time within the current loop.
    float animationTime() const;
    // Played through at least once: track time ≥ the animation's duration.
    bool IsComplete() const;
    // Replaced, cleared, or never started because its track was set again first.
    bool IsEnded() const;

    // Notices of this entry alone; the state raises the same ones for every entry.
    Event<TrackEntry>& OnStart() const;
    Event<TrackEntry>& OnComplete() const; // once per finished play (each loop of a looping entry)
    Event<TrackEntry>& OnEnd() const;
    Event<TrackEntry, const AnimationEvent&>& OnEvent() const;

private:
    friend class AnimationState;
    explicit TrackEntry(std::shared_ptr<detail::TrackEntryData> data) : data_(std::move(data)) {}

    std::shared_ptr<detail::TrackEntryData> data_;
};

// Plays animations on numbered tracks: setting one replaces what plays on its track at once, adding one
// queues it to start when the one before completes. Advances on the time it is given × its time scale ×
// each entry's time scale.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    ~AnimationState();

    const SkeletonData& data() const { return *data_; }

    // An empty handle (and a log line) for an animation the data does not have; the track is left alone.
    TrackEntry SetAnimation(int track, std::string_view animationName, bool loop);
    // With delay ≤ 0 the entry starts when the one before it completes (its current loop, when looping),
    // moved earlier by -delay; with delay > 0, once the one before has played that long.
    TrackEntry AddAnimation(int track, std::string_view animationName, bool loop, float delay);
    // Plays nothing on the track; the track empties once the mix duration has passed.
    TrackEntry SetEmptyAnimation(int track, float mixDuration);
    void ClearTrack(int track);
    void ClearTracks();
    // The entry playing on the track, or an empty handle.
    TrackEntry GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    void Update(float deltaTime);
    // Stops for good without a notice: every entry reads as ended and nothing plays. A replaced state is
    // abandoned so a call of it still running (a notice handler gave its skeleton new data) ends quietly.
    void Abandon();

    Event<TrackEntry>& OnStart() { return start_; }
    Event<TrackEntry>& OnComplete() { return complete_; }
    Event<TrackEntry>& OnEnd() { return end_; }
    Event<TrackEntry, const AnimationEvent&>& OnEvent() { return event_; }

private:
    using EntryPtr = std::shared_ptr<detail::TrackEntryData>;
    struct Track {
        EntryPtr current;
        std::deque<EntryPtr> queue;
    };

    // The named animation of the skeleton, or none with an error logged.
    const Animation* FindAnimationOrLog(std::string_view animationName) const;
    EntryPtr MakeEntry(int track, const Animation& animation, bool loop);
    Track& TrackAt(int track);
    bool IsCurrent(int track, const EntryPtr& entry) const;
    void Install(int track, const EntryPtr& entry);
    void DiscardQueue(Track& track);
    void EndEntry(const EntryPtr& entry);
    void UpdateTrack(int track, float deltaTime);
    bool RaiseNotices(int track, const EntryPtr& entry, float from, float to);

    void RaiseStart(const EntryPtr& entry);
    void RaiseComplete(const EntryPtr& entry);
    void RaiseEnd(const EntryPtr& entry);
    void RaiseEvent(const EntryPtr& entry, const AnimationEvent& e);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1.0f;
    Event<TrackEntry> start_;
    Event<TrackEntry> complete_;
    Event<TrackEntry> end_;
    Event<TrackEntry, const AnimationEvent&> event_;
};

} // namespace engine::skeleton
