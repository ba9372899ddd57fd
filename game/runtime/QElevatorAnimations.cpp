/*
 * Swings the platform object up and down with a tween and switches the looping clips of the
 * platform and its two bubbles. Reset stores the resting height that settle puts back, so it has
 * to run before StartElevator or a disable; otherwise the object jumps to height 0 or to that of
 * an earlier placement.
 */
#include "game/runtime/QElevatorAnimations.h"

#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "game/feedback/QZubAudioManager.h"

namespace game {

namespace {

void Loop(const engine::Ref<engine::skeleton::SkeletonAnimation>& anim, const char* clip) {
    if (anim) {
        anim->state().SetAnimation(0, clip, true);
    }
}

void OnceThenLoop(const engine::Ref<engine::skeleton::SkeletonAnimation>& anim, const char* once,
                  const char* loop) {
    if (anim) {
        anim->state().SetAnimation(0, once, false);
        // Queued on the same track, so the loop takes over when the one-shot clip ends.
        anim->state().AddAnimation(0, loop, true, 0.0f);
    }
}

} // namespace

void QElevatorAnimations::Reset() {
    originalYPos = transform().position().y;
    Loop(platformAnim, "ElevatorIdle");
    Loop(rearBubbleAnim, "BubbleEmpty");
    Loop(frontBubbleAnim, "BubbleEmpty");
}

void QElevatorAnimations::StartBob() {
    // Relative with a yoyo: from y 100 the object swings to 85 and back, 0.4 s each way, until
    // settle kills the tween.
    engine::tween::DOMoveY(transform(), -15.0f, 0.4f)
        .SetRelative()
        .SetEase(engine::tween::Ease::InOutQuad)
        .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

// Back at the resting height at once, however far the bob had gone.
void QElevatorAnimations::settle() {
    // Killed first, since a live tween would write over the restored height on its next update.
    engine::tween::KillTweensOf(transform());
    engine::Vector3 position = transform().position();
    position.y = originalYPos;
    transform().SetPosition(position);
}

void QElevatorAnimations::StartElevator() {
    settle();
    OnceThenLoop(platformAnim, "ElevatorTakeOff", "ElevatorUp");
    OnceThenLoop(rearBubbleAnim, "BubbleIn", "BubbleIdle");
    OnceThenLoop(frontBubbleAnim, "BubbleIn", "BubbleIdle");
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->StartElevatorSFX();
    }
}

void QElevatorAnimations::StopElevator() {
    OnceThenLoop(platformAnim, "ElevatorStop", "ElevatorIdle");
    OnceThenLoop(rearBubbleAnim, "BubbleOut", "BubbleEmpty");
    OnceThenLoop(frontBubbleAnim, "BubbleOut", "BubbleEmpty");
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->StopElevatorSFX();
    }
}

void QElevatorAnimations::OnDisable() {
    settle();
}

} // namespace game
