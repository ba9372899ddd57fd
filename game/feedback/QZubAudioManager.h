#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// The gameplay scene's sound moments; silent until the sounds themselves arrive.
class QZubAudioManager : public engine::Component {
public:
    static inline engine::Ref<QZubAudioManager> Instance;

    void StartSecretRoomMusic() {}
    void StopSecretMusic(float) {}
    void PauseMainMusicAndAmbience(float, bool) {}
    void StartElevatorSFX() {}
    void StopElevatorSFX() {}
    void PlayZapkinDisableSFX() {}
    void PlaySecretRoomReachedSFX() {}

    void Awake() override { Instance = this; }
};

} // namespace game
