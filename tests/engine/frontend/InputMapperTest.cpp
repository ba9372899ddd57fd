#include "engine/frontend/InputMapper.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/MoviePlayback.h"
#include "engine/platform/PlatformServices.h"

#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using engine::frontend::FitLetterBox;
using engine::frontend::InputAction;
using engine::frontend::InputMapper;
using engine::frontend::Key;
using engine::frontend::ViewMapping;
using Kind = InputAction::Kind;

// A 1000 x 960 window: the game view is x 230..770, the engine's screen 1080 x 1920 (2 screen pixels per
// window pixel).
InputMapper Mapper() {
    InputMapper mapper;
    mapper.SetMapping(ViewMapping(FitLetterBox(1000, 960), {1080, 1920}));
    return mapper;
}

InputAction Press(int finger, Vector2 at) {
    return {Kind::Press, finger, at, false};
}
InputAction Move(int finger, Vector2 at) {
    return {Kind::Move, finger, at, false};
}
InputAction Release(int finger, Vector2 at) {
    return {Kind::Release, finger, at, false};
}
InputAction Pause(bool paused) {
    return {Kind::Pause, 0, {}, paused};
}

// Kinds, fingers and notices exactly; positions to a thousandth of a pixel.
void ExpectActions(const std::vector<InputAction>& actual, const std::vector<InputAction>& expected,
                   const std::string& name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].kind, expected[i].kind) << name << " #" << i;
        EXPECT_EQ(actual[i].finger, expected[i].finger) << name << " #" << i;
        EXPECT_EQ(actual[i].paused, expected[i].paused) << name << " #" << i;
        EXPECT_NEAR(actual[i].position.x, expected[i].position.x, 1e-3) << name << " #" << i;
        EXPECT_NEAR(actual[i].position.y, expected[i].position.y, 1e-3) << name << " #" << i;
    }
}

constexpr int L = InputMapper::kLeftKeyFinger;
constexpr int R = InputMapper::kRightKeyFinger;
constexpr int S = InputMapper::kFirstSwipeFinger;
// Where the keys put their fingers: 0.25 W or 0.75 W, at 0.4 H.
constexpr Vector2 kLeft{270, 768};
constexpr Vector2 kRight{810, 768};

struct Case {
    std::string name;
    std::function<void(InputMapper&)> events;
    std::vector<InputAction> expected;
};

TEST(InputMapperTest, DesktopEventsBecomeFingersAndNotices) {
    const std::vector<Case> cases = {
        {"mouse press, drag and release is finger 0, y flipped",
         [](InputMapper& m) {
             m.MouseDown({500, 480});
             m.MouseMove({510, 470});
             m.MouseUp({510, 470});
         },
         {Press(0, {540, 960}), Move(0, {560, 980}), Release(0, {560, 980})}},
        {"a press on the bars is ignored, and so is its drag and release",
         [](InputMapper& m) {
             m.MouseDown({100, 480});
             m.MouseMove({500, 480});
             m.MouseUp({500, 480});
         },
         {}},
        {"a drag that leaves the view stays on its edge",
         [](InputMapper& m) {
             m.MouseDown({500, 480});
             m.MouseMove({900, 480});
         },
         {Press(0, {540, 960}), Move(0, {1080, 960})}},
        {"two fingers: the mouse and a touch device",
         [](InputMapper& m) {
             m.MouseDown({300, 600});
             m.FingerDown(77, {700, 600});
             m.FingerUp(77, {700, 600});
         },
         {Press(0, {140, 720}), Press(1, {940, 720}), Release(1, {940, 720})}},
        {"Left and A are one finger on the left half: a press is a tap, holding is a hold",
         [](InputMapper& m) {
             m.KeyDown(Key::Left, false, false);
             m.KeyDown(Key::A, false, false);
             m.KeyDown(Key::Left, false, true); // key repeat
             m.KeyUp(Key::Left);
         },
         {Press(L, kLeft), Release(L, kLeft)}},
        {"Left then Right: two fingers on opposite halves",
         [](InputMapper& m) {
             m.KeyDown(Key::Left, false, false);
             m.KeyDown(Key::D, false, false);
         },
         {Press(L, kLeft), Press(R, kRight)}},
        {"Escape is the back key",
         [](InputMapper& m) { m.KeyDown(Key::Escape, false, false); },
         {{Kind::BackKey, 0, {}, false}}},
        {"losing focus lifts every held finger and pauses; focus back resumes",
         [](InputMapper& m) {
             m.MouseDown({500, 480});
             m.KeyDown(Key::Right, false, false);
             m.FocusChanged(false);
             m.MinimizedChanged(true);
             m.FocusChanged(true);
             m.MinimizedChanged(false);
         },
         {Press(0, {540, 960}), Press(R, kRight), Release(0, {540, 960}), Release(R, kRight), Pause(true),
          Pause(false)}},
    };
    for (const Case& c : cases) {
        InputMapper mapper = Mapper();
        c.events(mapper);
        ExpectActions(mapper.TakeActions(), c.expected, c.name);
    }
}

TEST(InputMapperTest, SwipeKeysMoveTheirFingerFastOneStepPerFrame) {
    struct SwipeCase {
        std::string name;
        Key key;
        bool shift;
        Vector2 start;
        Vector2 direction;
    };
    const SwipeCase cases[] = {
        {"Shift+Left swipes left", Key::Left, true, kLeft, {-1, 0}},
        {"Shift+D swipes right", Key::D, true, kRight, {1, 0}},
        {"Down swipes straight down", Key::Down, false, kLeft, {0, -1}},
        {"S swipes straight down", Key::S, true, kLeft, {0, -1}},
    };
    for (const SwipeCase& c : cases) {
        InputMapper mapper = Mapper();
        mapper.KeyDown(c.key, c.shift, false);
        mapper.KeyUp(c.key); // a swipe plays out on its own
        const Vector2 half = c.start + c.direction * 60;
        const Vector2 end = c.start + c.direction * 120;
        const std::vector<std::vector<InputAction>> expected{
            {Press(S, c.start)}, {Move(S, half)}, {Move(S, end)}, {Release(S, end)}, {}};
        for (std::size_t frame = 0; frame < expected.size(); ++frame) {
            mapper.BeginFrame();
            ExpectActions(mapper.TakeActions(), expected[frame], c.name + ", frame " + std::to_string(frame));
        }
        EXPECT_FALSE(mapper.swiping());
    }
}

TEST(InputMapperTest, AppliedActionsReachTheEngineAsTouchPhases) {
    engine::ScopedLogCapture log;
    engine::App app;
    InputMapper mapper = Mapper();
    mapper.KeyDown(Key::Left, true, false);
    engine::frontend::InputFeed feed;
    std::vector<engine::TouchPhase> phases;
    std::vector<float> xs;
    for (int frame = 0; frame < 4; ++frame) {
        mapper.BeginFrame();
        feed.Apply(mapper.TakeActions(), app);
        app.Frame(1.0f / 60);
        ASSERT_EQ(engine::Input::touchCount(), 1);
        phases.push_back(engine::Input::GetTouch(0).phase);
        xs.push_back(engine::Input::GetTouch(0).position.x);
    }
    using engine::TouchPhase;
    EXPECT_EQ(phases,
              (std::vector{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended}));
    // More than 40 pixels within the first frames, where the gestures look for a swipe.
    EXPECT_GT(xs[0] - xs[2], 40);
}

} // namespace

namespace {

TEST(InputFeedTest, APressThatAStandInPanelTakesNeverReachesTheGame) {
    engine::ScopedLogCapture log;
    engine::App app;
    engine::PlatformServices::SetMovies(std::make_unique<engine::TitleCardPlayback>(5.0f));
    engine::PlatformServices::Movies().Play("intro.mp4");
    engine::frontend::InputFeed feed;
    const auto touchesAfter = [&](const std::vector<InputAction>& actions) {
        feed.Apply(actions, app);
        app.Frame(1.0f / 60);
        return engine::Input::touchCount();
    };
    EXPECT_EQ(touchesAfter({Press(0, {540, 960})}), 0) << "the title card covers the game";
    EXPECT_EQ(touchesAfter({Move(0, {600, 960}), Release(0, {600, 960})}), 0);

    engine::PlatformServices::SetMovies(nullptr);
    EXPECT_EQ(touchesAfter({Press(0, {540, 960})}), 1);
    EXPECT_EQ(touchesAfter({Release(0, {540, 960})}), 1) << "its end is reported";
    EXPECT_EQ(touchesAfter({}), 0);
}

} // namespace
