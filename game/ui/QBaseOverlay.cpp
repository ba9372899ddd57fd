#include "game/ui/QBaseOverlay.h"

#include "engine/input/Input.h"

namespace game {

void QBaseOverlay::Update() {
    if (!canCallEscape || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        return;
    }
    canCallEscape = false;
    onEscape();
}

} // namespace game
