#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {

// Plays a movie full screen through the platform's playback (our title card unless another was installed).
// Set to play on start, it waits 0.5 s after the scene starts, plays, and 0.7 s after the playback returns
// gives its movie-ended notice. All its waits are real time.
class MoviePlayer : public Component {
public:
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kEndDelay = 0.7f;

    const std::string& movieFile() const { return movieFile_; }
    void SetMovieFile(std::string file) { movieFile_ = std::move(file); }
    bool playOnStart() const { return playOnStart_; }
    void SetPlayOnStart(bool play) { playOnStart_ = play; }

    // Plays now; the notice follows 0.7 s after the playback returns.
    void Play();
    bool isPlaying() const { return playing_; }

    // Raised by the movie-ended notice below.
    Event<> MovieEnded;
    // The movie-ended notice; a specialised player overrides it.
    virtual void OnMovieEnded();

    void Start() override;
    void Update() override;

private:
    Routine Playback(float delay);

    std::string movieFile_;
    bool playOnStart_ = true;
    bool playing_ = false;
};

} // namespace engine
