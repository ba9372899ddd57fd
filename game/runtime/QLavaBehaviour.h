#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
namespace skeleton {
class SkeletonAnimation;
}
} // namespace engine

namespace game {

// Hears the lava's look change while a player breathes under it (true) and when that ends (false).
class LavaAlphaReceiver {
public:
    virtual ~LavaAlphaReceiver() = default;
    virtual void setLavaAlpha(bool overlap) = 0;
};

// The lava's kill rule: a player below the lava's row dies, unless DidoDaz lets them hold their breath for
// a countdown; ground enemies that touch the lava die too.
class QLavaBehaviour : public engine::Component, public LavaAlphaReceiver {
public:
    // Set on the scene object.
    engine::Ref<engine::CanvasGroup> parentCanvas;
    engine::Ref<engine::Image> timerImage;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::skeleton::SkeletonAnimation> anim;

    bool hasGillPerkActive = false;
    // The countdown look is on.
    bool transparent = false;
    // A player below the lava's row dies this frame.
    bool canDieToLava = false;
    engine::RoutineHandle waitRoutine;

    void setLavaAlpha(bool overlap) override;

    void Start() override;
    void Update() override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

private:
    void killTest();
    // To every receiver on the lava object's parent and below it.
    void broadcastLavaAlpha(bool overlap);
    engine::Routine countdown();
};

} // namespace game
