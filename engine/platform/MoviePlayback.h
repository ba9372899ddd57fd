#pragma once

#include <string>
#include <vector>

namespace engine {

// Full-screen movie playback as the platform offers it. Playback is advanced by the caller once per frame
// with the real time that passed, so it never blocks the frame.
class MoviePlayback {
public:
    virtual ~MoviePlayback() = default;
    virtual void Play(const std::string& movieFile) = 0;
    virtual void Advance(float realSeconds) = 0;
    virtual bool IsPlaying() const = 0;
};

// Our stand-in: the movie is a title card naming the file, shown full screen for a set time.
class TitleCardPlayback final : public MoviePlayback {
public:
    explicit TitleCardPlayback(float cardSeconds = 2.0f) : cardSeconds_(cardSeconds) {}

    void Play(const std::string& movieFile) override;
    void Advance(float realSeconds) override;
    bool IsPlaying() const override { return playing_; }

    // What the front end draws while playing.
    const std::string& CurrentMovie() const { return movie_; }
    float CardSeconds() const { return cardSeconds_; }

private:
    float cardSeconds_;
    float elapsed_ = 0;
    bool playing_ = false;
    std::string movie_;
};

// Scripted playback for tests: it plays until the test ends it.
class FakeMoviePlayback final : public MoviePlayback {
public:
    void Play(const std::string& movieFile) override {
        played.push_back(movieFile);
        playing = true;
    }
    void Advance(float /*realSeconds*/) override {}
    bool IsPlaying() const override { return playing; }
    void Finish() { playing = false; }

    std::vector<std::string> played;
    bool playing = false;
};

} // namespace engine
