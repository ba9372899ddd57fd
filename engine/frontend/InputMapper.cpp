/*
 * Window events become finger actions queued in actions_, which TakeActions hands over and
 * InputFeed::Apply plays into the app. Mouse, touch and held keys queue their actions at once,
 * while a key swipe is only recorded and then played by BeginFrame, so BeginFrame has to run
 * before TakeActions for a frame to get its swipe step. Finger actions go through Emit, which
 * remembers where each finger was last, so a lift can be queued even when no position comes with
 * it.
 */
#include "engine/frontend/InputMapper.h"

#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "engine/platform/StandInPanels.h"

#include <algorithm>
#include <utility>

namespace engine::frontend {
namespace {

// The gestures read fingers below the top 15 % of the screen, by the half they touched down on.
constexpr float kKeyHeightFraction = 0.4f;
constexpr float kLeftFraction = 0.25f;
constexpr float kRightFraction = 0.75f;
constexpr int kFirstDeviceFinger = 1;

bool IsLeft(Key key) {
    return key == Key::Left || key == Key::A;
}
bool IsRight(Key key) {
    return key == Key::Right || key == Key::D;
}
bool IsDown(Key key) {
    return key == Key::Down || key == Key::S;
}

} // namespace

std::string_view InputMapper::KeyMapText() {
    return "  mouse             a finger: click = tap, hold = hold, drag = swipe\n"
           "  Left / A          tap or hold on the left half of the screen\n"
           "  Right / D         tap or hold on the right half of the screen\n"
           "  Shift+Left/Right  a fast horizontal swipe that way (slide)\n"
           "  Down / S          a fast downward swipe (slam, with the critter that slams)\n"
           "  Left+Right        within 0.1 s: two fingers on opposite halves (slam)\n"
           "  Escape            the back key\n";
}

// A release drops the finger's entry, so lastPositions_ holds just the fingers that are down.
void InputMapper::Emit(InputAction::Kind kind, int finger, const Vector2& position) {
    if (kind == InputAction::Kind::Release) {
        lastPositions_.erase(finger);
    } else {
        lastPositions_[finger] = position;
    }
    actions_.push_back({kind, finger, position, false});
}

// Returns a copy, since Emit erases the entry before it queues the position and a reference into
// the map would dangle. A finger that is not down gives a default vector.
Vector2 InputMapper::LastPosition(int finger) const {
    const auto it = lastPositions_.find(finger);
    return it != lastPositions_.end() ? it->second : Vector2{};
}

void InputMapper::MouseDown(const Vector2& window) {
    const std::optional<Vector2> screen = mapping_.WindowToScreen(window);
    if (!screen || mouseDown_) {
        return; // a press on the bars is not a touch
    }
    mouseDown_ = true;
    Emit(InputAction::Kind::Press, 0, *screen);
}

void InputMapper::MouseMove(const Vector2& window) {
    if (!mouseDown_) {
        return;
    }
    // Moves use the clamped mapping, unlike the press, so a drag can go on after leaving the
    // picture. Without a mapped point the move is dropped and the finger stays where it was.
    if (const std::optional<Vector2> screen = mapping_.WindowToScreenClamped(window)) {
        Emit(InputAction::Kind::Move, 0, *screen);
    }
}

void InputMapper::MouseUp(const Vector2& window) {
    if (!mouseDown_) {
        return;
    }
    mouseDown_ = false;
    const std::optional<Vector2> screen = mapping_.WindowToScreenClamped(window);
    // The release is queued even when the mapping gives no point; otherwise finger 0 would stay
    // down in the game.
    Emit(InputAction::Kind::Release, 0, screen.value_or(LastPosition(0)));
}

void InputMapper::FingerDown(std::int64_t deviceFinger, const Vector2& window) {
    const std::optional<Vector2> screen = mapping_.WindowToScreen(window);
    if (!screen || deviceFingers_.contains(deviceFinger)) {
        return;
    }
    // Takes one more than the highest id in use, not the lowest free one: with 1 and 3 held, the
    // next finger gets 4. Numbering starts at 1 again once all have lifted. A finger turned away
    // here is not recorded, so its later moves and lift are ignored too.
    int id = kFirstDeviceFinger;
    for (const auto& [device, used] : deviceFingers_) {
        id = std::max(id, used + 1);
    }
    if (id >= kLeftKeyFinger) {
        return; // more fingers than a phone reports
    }
    deviceFingers_[deviceFinger] = id;
    Emit(InputAction::Kind::Press, id, *screen);
}

void InputMapper::FingerMove(std::int64_t deviceFinger, const Vector2& window) {
    const auto it = deviceFingers_.find(deviceFinger);
    if (it == deviceFingers_.end()) {
        return;
    }
    if (const std::optional<Vector2> screen = mapping_.WindowToScreenClamped(window)) {
        Emit(InputAction::Kind::Move, it->second, *screen);
    }
}

void InputMapper::FingerUp(std::int64_t deviceFinger, const Vector2& window) {
    const auto it = deviceFingers_.find(deviceFinger);
    if (it == deviceFingers_.end()) {
        return;
    }
    const int id = it->second;
    deviceFingers_.erase(it);
    const std::optional<Vector2> screen = mapping_.WindowToScreenClamped(window);
    Emit(InputAction::Kind::Release, id, screen.value_or(LastPosition(id)));
}

Vector2 InputMapper::KeyPoint(float widthFraction) const {
    const Vector2 screen = mapping_.screenSize();
    return {screen.x * widthFraction, screen.y * kKeyHeightFraction};
}

void InputMapper::PressKeyFinger(int finger, float widthFraction) {
    if (keyFingers_.contains(finger)) {
        return; // Left and A (or Right and D) share one finger
    }
    const Vector2 point = KeyPoint(widthFraction);
    keyFingers_[finger] = point;
    Emit(InputAction::Kind::Press, finger, point);
}

void InputMapper::ReleaseKeyFinger(int finger) {
    const auto it = keyFingers_.find(finger);
    if (it == keyFingers_.end()) {
        return;
    }
    // Emit takes the position by reference into keyFingers_, so the entry may be erased only
    // afterwards.
    Emit(InputAction::Kind::Release, finger, it->second);
    keyFingers_.erase(it);
}

// Queues nothing itself; the press comes with the next BeginFrame. While four swipes are running,
// a further one is ignored.
void InputMapper::StartSwipe(const Vector2& start, const Vector2& direction) {
    if (swipes_.size() >= kSwipeFingers) {
        return;
    }
    const int finger = kFirstSwipeFinger + nextSwipe_;
    // Swipes all last the same number of steps and so end in the order they began. With at most
    // four running, the id next in turn, from 22 to 25, is therefore free again.
    nextSwipe_ = (nextSwipe_ + 1) % kSwipeFingers;
    swipes_.push_back({finger, start, direction, 0});
}

void InputMapper::KeyDown(Key key, bool shift, bool repeat) {
    if (repeat) {
        return;
    }
    if (key == Key::Escape) {
        actions_.push_back({InputAction::Kind::BackKey, 0, {}, false});
        return;
    }
    // Tested before shift, so Shift+Down is the same downward swipe. Screen y grows upward, hence
    // the -1.
    if (IsDown(key)) {
        StartSwipe(KeyPoint(kLeftFraction), {0, -1});
        return;
    }
    // Escape and the down keys have returned by now, so in the shift branch a key that is not left
    // is a right one.
    const bool left = IsLeft(key);
    if (shift) {
        StartSwipe(KeyPoint(left ? kLeftFraction : kRightFraction), {left ? -1.0f : 1.0f, 0});
        return;
    }
    if (left) {
        PressKeyFinger(kLeftKeyFinger, kLeftFraction);
    } else if (IsRight(key)) {
        PressKeyFinger(kRightKeyFinger, kRightFraction);
    }
}

void InputMapper::KeyUp(Key key) {
    if (IsLeft(key)) {
        ReleaseKeyFinger(kLeftKeyFinger);
    } else if (IsRight(key)) {
        ReleaseKeyFinger(kRightKeyFinger);
    }
}

void InputMapper::BeginFrame() {
    // Step 0 presses, steps 1 and 2 move half the distance each, step 3 lifts.
    for (Swipe& swipe : swipes_) {
        // Capping the step at 2 makes the finger lift where its last move ended. On a screen 1000
        // pixels wide, a swipe to the right presses at x 750, moves to 810 and 870, and lifts at
        // 870.
        const Vector2 at = swipe.start + swipe.direction * (kSwipeDistance * std::min(swipe.step, 2) / 2.0f);
        if (swipe.step == 0) {
            Emit(InputAction::Kind::Press, swipe.finger, at);
        } else if (swipe.step < 3) {
            Emit(InputAction::Kind::Move, swipe.finger, at);
        } else {
            Emit(InputAction::Kind::Release, swipe.finger, at);
        }
        ++swipe.step;
    }
    // The step was already advanced above, so a value over 3 means the release has been queued.
    std::erase_if(swipes_, [](const Swipe& swipe) { return swipe.step > 3; });
}

// Running key swipes are left alone: they wait for no key-up and lift themselves through
// BeginFrame.
void InputMapper::ReleaseEverything() {
    // Without focus no key-up or button-up arrives, so held fingers are lifted here.
    if (mouseDown_) {
        mouseDown_ = false;
        Emit(InputAction::Kind::Release, 0, LastPosition(0));
    }
    for (const auto& [device, id] : deviceFingers_) {
        Emit(InputAction::Kind::Release, id, LastPosition(id));
    }
    deviceFingers_.clear();
    ReleaseKeyFinger(kLeftKeyFinger);
    ReleaseKeyFinger(kRightKeyFinger);
}

void InputMapper::FocusChanged(bool focused) {
    focused_ = focused;
    if (!focused) {
        // Runs before UpdatePause, so the game sees the fingers lift before it is told of the
        // pause.
        ReleaseEverything();
    }
    UpdatePause();
}

void InputMapper::MinimizedChanged(bool minimized) {
    minimized_ = minimized;
    UpdatePause();
}

// Queues a notice only when the combined state changes. Losing focus and then being minimized
// gives one pause, and the resume waits until the window is both restored and focused.
void InputMapper::UpdatePause() {
    const bool paused = !focused_ || minimized_;
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    actions_.push_back({InputAction::Kind::Pause, 0, {}, paused});
}

std::vector<InputAction> InputMapper::TakeActions() {
    // Leaves the queue empty, so no action is handed over twice.
    return std::exchange(actions_, {});
}

// taken_ outlives the call, because a finger's press and release can arrive in different batches.
void InputFeed::Apply(const std::vector<InputAction>& actions, App& app) {
    TouchTracker& touches = app.GetSystem<InputSystem>().touches();
    for (const InputAction& action : actions) {
        switch (action.kind) {
        case InputAction::Kind::Press:
            if (StandInPanels::Click(action.position)) {
                taken_.insert(action.finger);
            } else {
                // Clears any mark left by an earlier press of this finger, which would otherwise
                // swallow the moves and release of this touch.
                taken_.erase(action.finger);
                touches.Press(action.finger, action.position);
            }
            break;
        case InputAction::Kind::Move:
            if (!taken_.contains(action.finger)) {
                touches.Move(action.finger, action.position);
            }
            break;
        case InputAction::Kind::Release:
            // erase returns 1 if a panel took the press, so the mark is cleared and the release
            // withheld in one step.
            if (taken_.erase(action.finger) == 0) {
                touches.Release(action.finger, action.position);
            }
            break;
        case InputAction::Kind::BackKey:
            app.GetSystem<InputSystem>().PressBackKey();
            break;
        case InputAction::Kind::Pause:
            app.NotifyApplicationPause(action.paused);
            break;
        }
    }
}

} // namespace engine::frontend
