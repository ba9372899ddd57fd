#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Swaps a button's icon for its pressed look while a finger holds it; the scene binds the two calls to the
// button's pointer down and up (through QButtonPointerHandler, for instance).
class QShiftButtonIconWithPress : public engine::Component {
public:
    engine::Ref<engine::GameObject> unpressedIcon;
    engine::Ref<engine::GameObject> pressedIcon;

    void ShiftIconDown();
    void ShiftIconUp();

private:
    void Show(bool pressed);
};

} // namespace game
