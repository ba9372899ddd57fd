#pragma once

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace uitest {

// A fresh app with a 1080 x 1920 overlay canvas (one canvas unit per pixel) and a pointer feed.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        canvasObject = &engine::GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }
    ~UiFixture() override { engine::EventSystem::SetPointerSource(nullptr); }

    engine::RectTransform& canvasRect() {
        return static_cast<engine::RectTransform&>(canvasObject->transform());
    }

    // An object with a rectangle under `parent`, placed by its lower left corner in the parent's rectangle.
    engine::GameObject& Box(const std::string& name, engine::Transform& parent, engine::Vector2 lowerLeft,
                            engine::Vector2 size) {
        engine::GameObject& object = engine::GameObject::Create(name, &parent);
        engine::RectTransform& rect = engine::EnsureRectTransform(object);
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(lowerLeft);
        return object;
    }
    engine::Image& ImageBox(const std::string& name, engine::Transform& parent, engine::Vector2 lowerLeft,
                            engine::Vector2 size) {
        return Box(name, parent, lowerLeft, size).AddComponent<engine::Image>();
    }

    // One frame of pointers through the event system (no frame loop needed).
    void Pointer(int id, engine::PointerPhase phase, engine::Vector2 position) {
        engine::EventSystem::EnsureExists().Process({{id, phase, position}});
    }
    void Tap(engine::Vector2 position) {
        Pointer(0, engine::PointerPhase::Began, position);
        Pointer(0, engine::PointerPhase::Ended, position);
    }

    engine::ScopedLogCapture capture;
    engine::App app;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace uitest
