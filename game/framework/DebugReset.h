#pragma once

#include "engine/core/Component.h"

namespace game {

// A development button that shows the agreement gate again. Like the markers below, it removes its own
// object when created, so it never appears in the running app; its action exists for builds that keep it.
class DebugReset : public engine::Component {
public:
    static constexpr float MusicStopFade = 0.15f;

    void Awake() override;
    void OnPressed();
};

// Markers of development objects: the object removes itself when created.
class DebugOnly : public engine::Component {
public:
    void Awake() override;
};

class EditorOnly : public engine::Component {
public:
    void Awake() override;
};

} // namespace game
