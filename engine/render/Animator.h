#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// One looping clip of an Animator: its length in seconds and how it poses the object at a time within it.
struct AnimatorClip {
    std::string name;
    float length = 1;
    std::function<void(GameObject& object, float time)> pose;
};

// The least of an animation controller: one idle clip that loops on engine-scaled time while the component
// is enabled and its object active; disabled, it holds the pose it reached.
class Animator : public Component {
public:
    const AnimatorClip& idleClip() const { return idle_; }
    // Starts the clip from its beginning; a clip without a pose or with a length that is not above 0 is
    // kept but never plays (with a warning).
    void SetIdleClip(AnimatorClip clip);
    // Seconds into the current loop.
    float time() const { return time_; }
    bool isPlaying() const;

    std::shared_ptr<Component> Clone() const override { return std::make_shared<Animator>(*this); }

    void Update() override;

private:
    AnimatorClip idle_;
    float time_ = 0;
};

} // namespace engine
