#pragma once

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/KXTime.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace framework_test {

// A fresh app per test with quiet, readable logs, and the game clock released before and after.
class FrameworkTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { ResetClock(); }
    void TearDown() override { ResetClock(); }

    static void ResetClock() {
        game::KXTime::RemoveAll();
        game::KXTime::OnTimeScaleChange.Clear();
    }

    void Step(int frames = 1, float frameTime = kFrame) { app.RunFrames(frames, frameTime); }

    engine::GameObject& Make(std::string name = "GameObject") {
        return engine::GameObject::Create(std::move(name));
    }

    engine::ScopedLogCapture log;
    engine::App app;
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
