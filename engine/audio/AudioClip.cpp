#include "engine/audio/AudioClip.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(Token, std::string name, double length, std::vector<float> samples, int frequency,
                     int channels)
    : name_(std::move(name)), length_(length), samples_(std::move(samples)), frequency_(frequency),
      channels_(channels) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, double lengthSeconds) {
    if (!(lengthSeconds >= 0)) {
        Log::Error(Format("Audio clip \"{0}\" has length {1}; using 0", name, lengthSeconds));
        lengthSeconds = 0;
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), lengthSeconds, std::vector<float>{}, 0, 0);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels) {
    if (frequency < 1 || channels < 1) {
        Log::Error(Format("Audio clip \"{0}\" has {1} Hz and {2} channels; it stays silent", name, frequency,
                          channels));
        return Create(std::move(name), 0);
    }
    const double frames = static_cast<double>(samples.size() / static_cast<std::size_t>(channels));
    const double length = frames / frequency;
    return std::make_shared<AudioClip>(Token{}, std::move(name), length, std::move(samples), frequency,
                                       channels);
}

} // namespace engine
