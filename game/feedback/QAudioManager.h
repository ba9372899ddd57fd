#pragma once

namespace game {

// The audio service's mute flags, which the save record keeps. The service itself comes with the audio
// subsystem.
class QAudioManager {
public:
    static inline bool MusicMuted = false;
    static inline bool SfxMuted = false;
};

} // namespace game
