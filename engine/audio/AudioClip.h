#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: its name and length, and for the front ends that make sound, its samples (interleaved floats in
// -1..1). Clips are shared and never change once made.
class AudioClip {
public:
    // A clip known only by its length (tests, and sounds a front end synthesises itself).
    static std::shared_ptr<AudioClip> Create(std::string name, double lengthSeconds);
    // The length follows from the samples; a rate or channel count below 1 gives an empty clip and a log
    // line.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels = 1);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }
    bool HasSamples() const { return !samples_.empty(); }

private:
    struct Token {
        explicit Token() = default;
    };

public:
    // Only the factories above can name the token.
    AudioClip(Token, std::string name, double length, std::vector<float> samples, int frequency,
              int channels);

private:
    std::string name_;
    double length_ = 0;
    std::vector<float> samples_;
    int frequency_ = 0;
    int channels_ = 0;
};

// Clips have no setters, so a shared clip never changes under its users.
using AudioClipRef = std::shared_ptr<AudioClip>;

} // namespace engine
