#pragma once

#include "engine/core/Component.h"
#include "game/framework/KXTime.h"
#include "support/Headless.h"

#include <functional>
#include <utility>

namespace framework_test {

// The headless fixture with the game clock released before and after each test, since its holds are
// process-wide.
class FrameworkTest : public support::HeadlessTest {
protected:
    void SetUp() override { ResetClock(); }
    void TearDown() override { ResetClock(); }

    static void ResetClock() {
        game::KXTime::RemoveAll();
        game::KXTime::OnTimeScaleChange.Clear();
    }
};

// Runs a function in every Update, for reading the clocks inside a frame.
class UpdateProbe : public engine::Component {
public:
    explicit UpdateProbe(std::function<void()> onUpdate) : onUpdate_(std::move(onUpdate)) {}
    void Update() override { onUpdate_(); }

private:
    std::function<void()> onUpdate_;
};

} // namespace framework_test
