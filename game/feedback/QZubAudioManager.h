#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The gameplay scene's sound vocabulary. The sounds themselves come with the audio subsystem; until then
// each moment plays nothing.
class QZubAudioManager : public engine::Component {
public:
    static inline engine::Ref<QZubAudioManager> Instance;

    void PlayPlayerJumpSFX() {}
    void PlayPlayerSlideSFX() {}
    void PlayCrystalHitSFX() {}
    void PlayCrateBreakSFX() {}
    void PlayBlockBreakSFX() {}

    void Awake() override { Instance = this; }
};

} // namespace game
