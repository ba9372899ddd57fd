#pragma once

#include "engine/core/Vector.h"
#include "engine/frontend/LetterBox.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace engine {
class App;
}

namespace engine::frontend {

// The keys the desktop plays with, named apart from any window library.
enum class Key { Left, Right, A, D, Down, S, Escape };

// What the game is told: finger events in the engine's screen pixels, the back key, the pause notice.
struct InputAction {
    enum class Kind { Press, Move, Release, BackKey, Pause };
    Kind kind = Kind::Press;
    int finger = 0;
    Vector2 position;
    bool paused = false;

    bool operator==(const InputAction&) const = default;
};

// Turns a desktop's mouse, touch devices and keys into what a phone would give the game. The mouse is
// finger 0; touch-device fingers get 1 and up; the keys place their own fingers where the gestures read
// them (see KeyMapText). Key swipes are played one step per frame, so they read the same at any frame
// rate.
class InputMapper {
public:
    // Fingers the keys use; touch devices get ids below these.
    static constexpr int kLeftKeyFinger = 20;
    static constexpr int kRightKeyFinger = 21;
    static constexpr int kFirstSwipeFinger = 22;
    static constexpr int kSwipeFingers = 4;
    // How far a key swipe moves its finger, in screen pixels, over its two move steps.
    static constexpr float kSwipeDistance = 120;

    void SetMapping(const ViewMapping& mapping) { mapping_ = mapping; }
    const ViewMapping& mapping() const { return mapping_; }

    void MouseDown(const Vector2& window);
    void MouseMove(const Vector2& window);
    void MouseUp(const Vector2& window);

    // Touch-device fingers, at window pixels.
    void FingerDown(std::int64_t deviceFinger, const Vector2& window);
    void FingerMove(std::int64_t deviceFinger, const Vector2& window);
    void FingerUp(std::int64_t deviceFinger, const Vector2& window);

    void KeyDown(Key key, bool shift, bool repeat);
    void KeyUp(Key key);

    void FocusChanged(bool focused);
    void MinimizedChanged(bool minimized);

    // Called once before each game frame: plays the next step of every running key swipe.
    void BeginFrame();
    std::vector<InputAction> TakeActions();
    // Whether a key swipe still has steps to play.
    bool swiping() const { return !swipes_.empty(); }

    // The key map, as `--help` and the README list it.
    static std::string_view KeyMapText();

private:
    struct Swipe {
        int finger = 0;
        Vector2 start;
        Vector2 direction;
        int step = 0;
    };

    Vector2 KeyPoint(float widthFraction) const;
    void StartSwipe(const Vector2& start, const Vector2& direction);
    void PressKeyFinger(int finger, float widthFraction);
    void ReleaseKeyFinger(int finger);
    void ReleaseEverything();
    void UpdatePause();
    void Emit(InputAction::Kind kind, int finger, const Vector2& position);
    Vector2 LastPosition(int finger) const;

    ViewMapping mapping_;
    std::vector<InputAction> actions_;
    bool mouseDown_ = false;
    std::map<std::int64_t, int> deviceFingers_;
    std::map<int, Vector2> keyFingers_;    // held key fingers and where they are
    std::map<int, Vector2> lastPositions_; // of every finger that is down
    std::deque<Swipe> swipes_;
    int nextSwipe_ = 0;
    bool focused_ = true;
    bool minimized_ = false;
    bool paused_ = false;
};

// Feeds the actions into an app's input (between frames). A press that a stand-in panel takes (the ad's
// close button, a panel that covers the game) goes no further, and neither do that finger's moves and
// release.
class InputFeed {
public:
    void Apply(const std::vector<InputAction>& actions, App& app);

private:
    std::set<int> taken_;
};

} // namespace engine::frontend
