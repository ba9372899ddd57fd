#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "game/framework/OwnEvent.h"

namespace game {

// Turns the engine's touches into three events once per frame, so the gestures can follow fingers without
// reading the engine themselves.
class QTouchManager : public engine::Component {
public:
    // Finger id and position in screen pixels, origin at the lower left corner.
    using HandleTouchInput = void(int fingerId, engine::Vector2 position);

    // Static, so they outlive the component; their subscribers remove themselves.
    static inline EventFor<HandleTouchInput> OnTouchBegin;
    // Moved or resting: raised every frame while the finger stays down.
    static inline EventFor<HandleTouchInput> OnTouchMoved;
    static inline EventFor<HandleTouchInput> OnTouchEnd;

    void Update() override;
};

} // namespace game
