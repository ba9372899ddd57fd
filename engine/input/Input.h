#pragma once

#include "engine/input/Touch.h"
#include "engine/input/TouchTracker.h"

#include <vector>

namespace engine {

class App;

enum class KeyCode { Escape }; // the device's back key

// The input of one app: finger events and key presses queue up between frames and become the frame's
// state at the frame's input step, before any Start or Update runs.
class InputSystem {
public:
    explicit InputSystem(App& app);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    TouchTracker& touches() { return tracker_; }
    const TouchTracker& touches() const { return tracker_; }
    void PressBackKey() { backQueued_ = true; }
    bool backKeyDown() const { return backDown_; }

    // Makes the queued events the current frame's input.
    void NextFrame();
    void Reset();

private:
    App& app_;
    int hook_ = 0;
    TouchTracker tracker_;
    bool backQueued_ = false;
    bool backDown_ = false;
};

// What the game reads of the player's fingers and keys in the current frame of the current app. Front ends
// and tests feed events through Inject and PressBackKey between frames.
class Input {
public:
    static int touchCount();
    // The touch at that index in this frame; an index out of range gives a default touch and a log line.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // True in the one frame after the key went down.
    static bool GetKeyDown(KeyCode key);

    // Where finger events are fed. Without an app they go nowhere (with a log line).
    static TouchTracker& Inject();
    static void PressBackKey();
    // Forgets every finger, key and queued event.
    static void Reset();
};

} // namespace engine
