#include "engine/platform/MoviePlayer.h"

#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"

namespace engine {

void MoviePlayer::Start() {
    if (playOnStart_) {
        StartRoutine(Playback(kStartDelay));
    }
}

void MoviePlayer::Play() {
    StartRoutine(Playback(0));
}

Routine MoviePlayer::Playback(float delay) {
    if (delay > 0) {
        co_await RealSeconds(delay);
    }
    PlatformServices::Movies().Play(movieFile_);
    playing_ = PlatformServices::Movies().IsPlaying();
    co_await WaitWhile([this] { return playing_; });
    co_await RealSeconds(kEndDelay);
    OnMovieEnded();
}

void MoviePlayer::Update() {
    if (!playing_) {
        return;
    }
    MoviePlayback& playback = PlatformServices::Movies();
    playback.Advance(Time::realDeltaTime());
    playing_ = playback.IsPlaying();
}

void MoviePlayer::OnMovieEnded() {
    MovieEnded.Raise();
}

} // namespace engine
