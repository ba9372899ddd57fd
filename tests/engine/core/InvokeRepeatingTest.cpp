/*
 * Checks repeating calls on a component, which are keyed by name, follow the engine's scaled time
 * and last as long as their component. Blinker schedules one call and stores the frame number of
 * each run, so a test steps frames by hand and compares the list. Begin has to come before the
 * steps that should trigger it, since due times count from the moment it is called.
 */
#include "engine/core/Time.h"
#include "support/Headless.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Counts its steps, as a blinker toggles.
class Blinker : public engine::Component {
public:
    void Begin(float time, float rate) {
        InvokeRepeating(
            "doBlink", [this] { steps.push_back(engine::Time::frameCount()); }, time, rate);
    }
    std::vector<int> steps;
};

class InvokeRepeatingTest : public support::HeadlessTest {};

TEST_F(InvokeRepeatingTest, RunsAtOnceThenOnTheScaledScheduleUntilCancelled) {
    auto& blinker = MakeWith<Blinker>("player copy");
    Step(1, 0.1f); // frame 1
    blinker.Begin(0, 0.2f);
    EXPECT_EQ(blinker.steps, (std::vector<int>{1})) << "a first call due at once runs at once";
    EXPECT_TRUE(blinker.IsInvoking("doBlink"));
    EXPECT_FALSE(blinker.IsInvoking("other"));
    Step(4, 0.1f); // frames 2..5: due at 0.3 and 0.5
    EXPECT_EQ(blinker.steps, (std::vector<int>{1, 3, 5}));

    engine::Time::SetTimeScale(0);
    // At scale 0 the five frames still pass but scaled time stays put, so the call due at 0.7 is
    // not reached.
    Step(5, 0.1f);
    EXPECT_EQ(blinker.steps.size(), 3u) << "frozen with the engine's time";
    engine::Time::SetTimeScale(1);

    blinker.CancelInvoke("doBlink");
    EXPECT_FALSE(blinker.IsInvoking());
    Step(5, 0.1f);
    EXPECT_EQ(blinker.steps.size(), 3u);
}

TEST_F(InvokeRepeatingTest, ADelayedStartAndAtMostOneCallAFrame) {
    auto& blinker = MakeWith<Blinker>("blinker");
    blinker.Begin(0.25f, 0.05f);
    Step(2, 0.1f);
    EXPECT_TRUE(blinker.steps.empty());
    Step(1, 0.1f); // 0.3: due since 0.25
    Step(1, 0.1f); // 0.4: three calls due, one runs
    EXPECT_EQ(blinker.steps, (std::vector<int>{3, 4}));
}

TEST_F(InvokeRepeatingTest, StopsWithItsComponentAndWaitsWhileInactive) {
    auto& blinker = MakeWith<Blinker>("blinker");
    blinker.Begin(0.1f, 0.1f);
    blinker.gameObject().SetActive(false);
    Step(3, 0.1f);
    EXPECT_TRUE(blinker.steps.empty());
    EXPECT_TRUE(blinker.IsInvoking());
    blinker.gameObject().SetActive(true);
    // The calls missed during the three inactive frames are not made up: one frame after
    // reactivation gives one call.
    Step(1, 0.1f);
    EXPECT_EQ(blinker.steps.size(), 1u);

    auto& other = MakeWith<Blinker>("other");
    other.Begin(0.1f, 0.1f);
    engine::Destroy(blinker.gameObject());
    Step(3, 0.1f);
    EXPECT_EQ(other.steps.size(), 3u) << "another component's calls go on";
    other.CancelInvoke();
    EXPECT_FALSE(other.IsInvoking());
}

TEST_F(InvokeRepeatingTest, RefusesARateThatIsNotAboveZero) {
    auto& blinker = MakeWith<Blinker>("blinker");
    // NaN compares false with everything, so a plain "rate <= 0" test would let it through. Begin
    // passes a start time of 0, so an accepted rate would show in steps at once.
    for (const float rate : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        blinker.Begin(0, rate);
    }
    EXPECT_TRUE(blinker.steps.empty());
    EXPECT_FALSE(blinker.IsInvoking());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

} // namespace
