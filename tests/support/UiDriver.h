#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/Headless.h"

#include <string>
#include <string_view>

namespace support {

// Drives a scene's interface as a player would: taps buttons by name through the event system, presses the
// back key and lets real time pass.
class UiDriverTest : public HeadlessTest {
protected:
    // Registers and loads a scene made by the builder, then runs its first frame so its screens wake.
    void BuildScene(const std::string& name, engine::SceneBuilder builder) {
        engine::EventSystem::EnsureExists();
        LoadScene(name, std::move(builder));
        Step();
    }

    // The first active, enabled button of that name, or null.
    static engine::Button* FindButton(std::string_view name) {
        for (engine::Button* button : engine::GameObject::FindObjectsOfType<engine::Button>()) {
            if (button->isActiveAndEnabled() && button->gameObject().name() == name) {
                return button;
            }
        }
        return nullptr;
    }

    // The centre of the button in screen pixels, as its canvas draws it.
    static engine::Vector2 CentreOf(const engine::Button& button) {
        const engine::RectTransform& rect = engine::EnsureRectTransform(button.gameObject());
        const engine::Vector3 world = rect.TransformPoint(engine::Vector3(rect.rect().center()));
        const auto* canvas = button.GetComponentInParent<engine::Canvas>();
        return canvas != nullptr ? canvas->WorldToScreen(world) : world.xy();
    }

    // Presses and lifts a finger on the button's centre, one frame each; false when no such button shows.
    bool Tap(std::string_view name) {
        engine::Button* button = FindButton(name);
        if (button == nullptr) {
            ADD_FAILURE() << "no active button named \"" << name << "\"";
            return false;
        }
        TapAt(CentreOf(*button));
        return true;
    }

    void TapAt(const engine::Vector2& screen) {
        engine::Input::Inject().Press(0, screen);
        Step();
        engine::Input::Inject().Release(0, screen);
        Step();
    }

    // One frame with the back key down.
    void PressBack() {
        engine::Input::PressBackKey();
        Step();
    }

    // Frames of kFrame until that much real time has passed; unaffected by any time scale.
    void StepRealSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        Step(frames > 0 ? frames : 1);
    }
};

} // namespace support
