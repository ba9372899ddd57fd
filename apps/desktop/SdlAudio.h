#pragma once

#include "engine/frontend/Mixer.h"

#include <SDL.h>
#include <memory>

namespace desktop {

// One SDL audio device, 48 kHz stereo float, fed by the mixer from the device's own thread.
class SdlAudio {
public:
    // Opens the device, paused; on failure it logs one line and stays closed (the game runs silent).
    explicit SdlAudio(std::shared_ptr<engine::frontend::Mixer> mixer);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return device_ != 0; }
    // Starts the device's callback, once the mixer is hooked up to the game's audio clock.
    void Play();

private:
    static void Callback(void* self, Uint8* stream, int length);

    std::shared_ptr<engine::frontend::Mixer> mixer_;
    SDL_AudioDeviceID device_ = 0;
};

} // namespace desktop
