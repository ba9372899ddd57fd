#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/feedback/QAudioManager.h"

#include <vector>

namespace engine {
class Camera;
class GameObject;
namespace skeleton {
class SkeletonAnimation;
}
} // namespace engine

namespace game {

// The passage from one world to the next: a flickering flash, a copy of the player rising through the portal
// backdrop, the reload of the gameplay scene, and the arrival in the new world. The manager and the interface
// camera live on across the reload.
class QPortalManager : public engine::Component {
public:
    // The first one created; one created later with a scene does not replace it.
    static inline engine::Ref<QPortalManager> Instance;
    // From the first step of the departure until the end of the arrival.
    static inline bool InTransition = false;

    // One half of a flicker cycle.
    static constexpr float flashInterval = 0.04f;
    // The flash's clip, whose length the flicker fills.
    static constexpr const char* PortalFlashClip = "PortalFlash";

    // Whole flicker cycles (two intervals each) that cover a flash clip of that length, at least one.
    static int FlickerCycles(float clipLength);

    // Set on the scene object: backdrop skeletons (children, inactive until the departure) and sounds.
    std::vector<engine::Ref<engine::skeleton::SkeletonAnimation>> portalBgs;
    engine::AudioClipRef portalStartSfx;
    engine::AudioClipRef portalLoopSfx;
    engine::AudioClipRef portalEndSfx;

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::GameObject> playerCopy;
    QAudioManager::Handle aw;

    // The departure sequence; it ends by reloading the gameplay scene.
    engine::RoutineHandle StartTransition();
    // The arrival sequence; the caller waits on the handle.
    engine::RoutineHandle EndTransition();

    void Awake() override;

private:
    engine::Routine departure();
    engine::Routine arrival();
    // A flash from the effects pool where the player shows on screen, under this manager; none without a
    // pool. Its flicker runs this many cycles.
    engine::GameObject* placeFlash(int& cycles);
    void releaseFlash(engine::GameObject* flash) const;
    void makePlayerCopy();
    void keepAcrossLoads(bool keep);
    void abandon();
};

} // namespace game
