#include "engine/input/TouchTracker.h"

#include <algorithm>
#include <set>

namespace engine {

void TouchTracker::Press(int fingerId, const Vector2& position) {
    queue_.push_back({EventKind::Press, fingerId, position, true});
}
void TouchTracker::Move(int fingerId, const Vector2& position) {
    queue_.push_back({EventKind::Move, fingerId, position, true});
}
void TouchTracker::Release(int fingerId, const Vector2& position) {
    queue_.push_back({EventKind::Release, fingerId, position, true});
}
void TouchTracker::Release(int fingerId) {
    queue_.push_back({EventKind::Release, fingerId, {}, false});
}
void TouchTracker::Cancel(int fingerId) {
    queue_.push_back({EventKind::Cancel, fingerId, {}, false});
}

TouchTracker::Finger* TouchTracker::Find(int fingerId) {
    const auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == fingerId; });
    return it == fingers_.end() ? nullptr : &*it;
}

bool TouchTracker::Apply(const Event& event) {
    Finger* finger = Find(event.fingerId);
    switch (event.kind) {
    case EventKind::Press:
        if (finger == nullptr) {
            fingers_.push_back({event.fingerId, event.position, event.position});
            return true;
        }
        if (finger->ending) {
            return false; // the same finger again, after its end has been reported
        }
        finger->position = event.position; // a second press of a held finger is a move
        return true;
    case EventKind::Move:
        if (finger != nullptr && !finger->ending) {
            finger->position = event.position;
        }
        return true;
    case EventKind::Release:
    case EventKind::Cancel:
        if (finger == nullptr) {
            return true;
        }
        if (!finger->began || finger->ending) {
            return false; // let the finger report Began (or its end) first
        }
        if (event.hasPosition) {
            finger->position = event.position;
        }
        finger->ending = true;
        finger->endPhase = event.kind == EventKind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    }
    return true;
}

const std::vector<Touch>& TouchTracker::NextFrame() {
    // Ends are applied only here and reported in the same frame, so an ending finger was reported last frame.
    std::erase_if(fingers_, [](const Finger& f) { return f.ending; });

    std::vector<Event> waiting;
    std::set<int> held; // fingers with an event waiting: their later events wait too, to keep the order
    for (const Event& event : queue_) {
        if (held.contains(event.fingerId) || !Apply(event)) {
            held.insert(event.fingerId);
            waiting.push_back(event);
        } else if (event.kind == EventKind::Release || event.kind == EventKind::Cancel) {
            held.insert(event.fingerId); // nothing more for this finger until its end is reported
        }
    }
    queue_ = std::move(waiting);

    touches_.clear();
    for (Finger& finger : fingers_) {
        Touch touch{finger.id, TouchPhase::Began, finger.position, {}};
        if (!finger.began) {
            finger.began = true;
        } else if (finger.ending) {
            touch.phase = finger.endPhase;
            touch.deltaPosition = finger.position - finger.reported;
        } else {
            touch.deltaPosition = finger.position - finger.reported;
            touch.phase = touch.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        finger.reported = finger.position;
        touches_.push_back(touch);
    }
    return touches_;
}

bool TouchTracker::IsDown(int fingerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.id == fingerId && !f.ending; });
}

void TouchTracker::Clear() {
    queue_.clear();
    fingers_.clear();
    touches_.clear();
}

} // namespace engine
