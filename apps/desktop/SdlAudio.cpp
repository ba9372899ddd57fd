/*
 * Opens an SDL output device in the mixer's sample rate and lets the device's thread pull sound
 * from the mixer. If any step of opening fails, the device id stays 0, and that one value tells
 * Play and the destructor to do nothing.
 */
#include "SdlAudio.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace desktop {

SdlAudio::SdlAudio(std::shared_ptr<engine::frontend::Mixer> mixer) : mixer_(std::move(mixer)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(engine::Format("No audio device: {0}; the game runs silent", SDL_GetError()));
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixer_->sampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 512; // about 10 ms
    wanted.callback = &SdlAudio::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // The final 0 allows no change of format, so SDL converts if needed and Callback can count on
    // stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        engine::Log::Warning(engine::Format("No audio device: {0}; the game runs silent", SDL_GetError()));
        // Undone here because the destructor skips a device that never opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
}

void SdlAudio::Play() {
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
    }
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
    auto& audio = *static_cast<SdlAudio*>(self);
    // A stereo float frame is 8 bytes, so 4096 bytes are 512 frames.
    const int frames = length / static_cast<int>(2 * sizeof(float));
    audio.mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace desktop
