#include "engine/platform/MoviePlayback.h"

namespace engine {

void TitleCardPlayback::Play(const std::string& movieFile) {
    movie_ = movieFile;
    elapsed_ = 0;
    playing_ = true;
    Advance(0);
}

void TitleCardPlayback::Advance(float realSeconds) {
    if (!playing_) {
        return;
    }
    elapsed_ += realSeconds;
    if (elapsed_ >= cardSeconds_) {
        playing_ = false;
    }
}

} // namespace engine
