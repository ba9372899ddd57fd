#pragma once

#include "engine/tween/Tween.h"

#include <gtest/gtest.h>
#include <memory>

namespace tweentest {

// Every test starts and ends with no tween running.
class TweenFixture : public testing::Test {
protected:
    void SetUp() override { engine::tween::KillAllTweens(); }
    void TearDown() override { engine::tween::KillAllTweens(); }

    static void Step(float seconds) { engine::tween::TweenManager::Instance().Update(seconds, seconds); }
    static void Steps(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            Step(seconds);
        }
    }
};

// A float that can die, like an engine object.
struct Mortal {
    float value = 0.0f;
    std::shared_ptr<int> life = std::make_shared<int>(0);
    std::weak_ptr<const void> LifeToken() const { return life; }
};

struct V3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(float k) const { return {x * k, y * k, z * k}; }
    bool operator==(const V3&) const = default;
};

} // namespace tweentest
