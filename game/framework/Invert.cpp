#include "game/framework/Invert.h"

#include "engine/core/GameObject.h"

namespace game {

void Invert::SetInactive(bool value) {
    gameObject().SetActive(!value);
}

} // namespace game
