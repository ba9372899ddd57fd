#pragma once

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace support {

// A shared list of what happened, in order, for tests that check the order of hooks.
using Journal = std::vector<std::string>;

// A fresh app per test, quiet logs that can be read back, and helpers to build objects and step frames.
class HeadlessTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Steps whole frames of the given frame time.
    void Step(int frames = 1, float frameTime = kFrame) { app.RunFrames(frames, frameTime); }

    engine::GameObject& Make(std::string name = "GameObject", engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(std::move(name), parent);
    }

    template <class T, class... Args> T& MakeWith(std::string name, Args&&... args) {
        return Make(std::move(name)).AddComponent<T>(std::forward<Args>(args)...);
    }

    // Registers a scene and loads it at once, outside a frame.
    void LoadScene(const std::string& name, engine::SceneBuilder builder) {
        engine::SceneManager::Register(name, std::move(builder));
        ASSERT_TRUE(app.LoadSceneNow(name));
    }

    engine::ScopedLogCapture log;
    // Outlives the app, so hooks that run while it shuts down can still write to it.
    Journal journal;
    engine::App app;
};

} // namespace support
