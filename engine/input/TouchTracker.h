#pragma once

#include "engine/input/Touch.h"

#include <vector>

namespace engine {

// Turns finger events (from a front end or a test) into the touches of each frame. Events queue up between
// frames; NextFrame applies them in order. A finger reports Began in its first frame, then Moved or
// Stationary every frame it stays down, and Ended or Canceled once, in the frame after it was lifted. A
// press and a release that arrive within one frame still give a Began frame and then an Ended frame.
class TouchTracker {
public:
    void Press(int fingerId, const Vector2& position);
    void Move(int fingerId, const Vector2& position);
    void Release(int fingerId, const Vector2& position);
    void Release(int fingerId);
    void Cancel(int fingerId);

    // The touches of the new frame, in the order the fingers went down.
    const std::vector<Touch>& NextFrame();
    const std::vector<Touch>& touches() const { return touches_; }
    bool IsDown(int fingerId) const;
    // Forgets every finger and queued event.
    void Clear();

private:
    enum class EventKind { Press, Move, Release, Cancel };
    struct Event {
        EventKind kind;
        int fingerId;
        Vector2 position;
        bool hasPosition;
    };
    struct Finger {
        int id;
        Vector2 position;
        Vector2 reported;   // position in the last frame it was reported
        bool began = false; // reported at least once
        bool ending = false;
        TouchPhase endPhase = TouchPhase::Ended;
    };

    Finger* Find(int fingerId);
    // Applies one event; false when the event must wait for the next frame.
    bool Apply(const Event& event);

    std::vector<Event> queue_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
};

} // namespace engine
