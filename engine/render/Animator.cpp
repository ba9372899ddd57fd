#include "engine/render/Animator.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

namespace engine {

void Animator::SetIdleClip(AnimatorClip clip) {
    idle_ = std::move(clip);
    time_ = 0;
    if (!isPlaying()) {
        Log::Warning(Format("The idle clip '{0}' has no pose or a length of {1}: it does not play",
                            idle_.name, idle_.length));
    }
}

bool Animator::isPlaying() const {
    return idle_.pose && idle_.length > 0 && std::isfinite(idle_.length);
}

void Animator::Update() {
    if (!isPlaying()) {
        return;
    }
    time_ = std::fmod(time_ + Time::deltaTime(), idle_.length);
    idle_.pose(gameObject(), time_);
}

} // namespace engine
