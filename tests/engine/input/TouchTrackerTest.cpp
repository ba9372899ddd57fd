#include "engine/input/TouchTracker.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

struct Seen {
    int finger;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "finger " << s.finger << " phase " << static_cast<int>(s.phase) << " at " << s.position
               << " delta " << s.delta;
}

std::vector<Seen> Frame(engine::TouchTracker& tracker) {
    std::vector<Seen> seen;
    for (const Touch& t : tracker.NextFrame()) {
        seen.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
    }
    return seen;
}

TEST(TouchTrackerTest, AHeldFingerBeginsThenMovesOrStaysStillEveryFrameThenEndsOnce) {
    engine::TouchTracker tracker;
    EXPECT_TRUE(Frame(tracker).empty());
    tracker.Press(0, {100, 200});
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{0, TouchPhase::Began, {100, 200}, {}}}));
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{0, TouchPhase::Stationary, {100, 200}, {}}}));
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{0, TouchPhase::Stationary, {100, 200}, {}}}));
    tracker.Move(0, {110, 200});
    tracker.Move(0, {130, 190});
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{0, TouchPhase::Moved, {130, 190}, {30, -10}}}));
    tracker.Move(0, {130, 190}); // a move to where it already is
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{0, TouchPhase::Stationary, {130, 190}, {}}}));
    tracker.Release(0, {140, 190});
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{0, TouchPhase::Ended, {140, 190}, {10, 0}}}));
    EXPECT_TRUE(Frame(tracker).empty());
    EXPECT_FALSE(tracker.IsDown(0));
}

TEST(TouchTrackerTest, EventsOfOneFrameThatNeedTwoFramesSpillIntoTheNext) {
    engine::TouchTracker tracker;
    tracker.Press(3, {10, 10});
    tracker.Release(3, {12, 10}); // a tap shorter than a frame
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{3, TouchPhase::Began, {10, 10}, {}}}));
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{3, TouchPhase::Ended, {12, 10}, {2, 0}}}));
    EXPECT_TRUE(Frame(tracker).empty());

    tracker.Press(3, {50, 50});
    Frame(tracker);
    tracker.Release(3);
    tracker.Press(3, {60, 60}); // down again at once: a new touch after the end
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{3, TouchPhase::Ended, {50, 50}, {}}}));
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{3, TouchPhase::Began, {60, 60}, {}}}));
}

TEST(TouchTrackerTest, FingersKeepTheOrderTheyWentDownAndCancelIsItsOwnEnd) {
    engine::TouchTracker tracker;
    tracker.Press(7, {900, 100});
    tracker.Press(2, {100, 100});
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{7, TouchPhase::Began, {900, 100}, {}},
                                                 {2, TouchPhase::Began, {100, 100}, {}}}));
    tracker.Cancel(7);
    tracker.Move(2, {100, 150});
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{7, TouchPhase::Canceled, {900, 100}, {}},
                                                 {2, TouchPhase::Moved, {100, 150}, {0, 50}}}));
    tracker.Move(9, {1, 1}); // a finger that is not down
    tracker.Release(9);
    EXPECT_EQ(Frame(tracker), (std::vector<Seen>{{2, TouchPhase::Stationary, {100, 150}, {}}}));
}

TEST(InputTest, TheFrameTakesTheQueuedInputBeforeAnyUpdate) {
    struct Reader : engine::Component {
        std::vector<std::string>* seen;
        void Update() override {
            std::string line = engine::Input::GetKeyDown(engine::KeyCode::Escape) ? "back" : "-";
            for (const Touch& t : engine::Input::touches()) {
                line += " " + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase));
            }
            seen->push_back(line);
        }
    };
    engine::App app;
    std::vector<std::string> seen;
    engine::GameObject::Create("reader").AddComponent<Reader>().seen = &seen;
    app.Frame(0.02f);
    engine::Input::PressBackKey();
    engine::Input::Inject().Press(4, {5, 5});
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape)) << "not before the frame starts";
    app.Frame(0.02f);
    app.Frame(0.02f);
    engine::Input::Inject().Release(4);
    app.Frame(0.02f);
    app.Frame(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "back 4:0", "- 4:2", "- 4:3", "-"}));
    EXPECT_EQ(engine::Input::touchCount(), 0);
    {
        engine::ScopedLogCapture capture;
        EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 0);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "GetTouch(1)"));
    }
}

TEST(ScreenTest, KeepsTheLastValidSize) {
    engine::ScopedLogCapture capture;
    engine::Screen::SetSize(720, 1280);
    engine::Screen::SetSize(0, 1280);
    EXPECT_EQ(engine::Screen::width(), 720);
    EXPECT_EQ(engine::Screen::height(), 1280);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "refused"));
    engine::Screen::SetSize(1080, 1920);
}

} // namespace
