/*
 * Picks the clips for a move and sets their speeds so that they fit the time the move takes.
 * doAnimation is the entry: it handles a punch by itself, and for jumps and slides it takes names
 * from getAnimClipNames and speeds from getAnimTimeScale, then puts the clips on track 0 one after
 * another. Other kinds are logged and leave the skeleton as it is.
 */
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/feedback/SkeletonUtilities.h"
#include "game/framework/DesignValues.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"

#include <string>

namespace game {

namespace {

std::string KindName(MoveType kind) {
    switch (kind) {
    case MoveType::Jump:
        return "Jump";
    case MoveType::Slide:
        return "Slide";
    case MoveType::Fall:
        return "Fall";
    case MoveType::FallInPlace:
        return "FallInPlace";
    case MoveType::Punch:
        return "Punch";
    case MoveType::Slam:
        return "Slam";
    }
    return std::to_string(static_cast<int>(kind));
}

// A kind the clips have no answer for is logged; the caller then plays nothing new.
void Unhandled(const char* operation, MoveType kind) {
    engine::Log::Error(std::string(operation) + ": Unhandled MoveType: " + KindName(kind));
}

} // namespace

std::array<std::string_view, 3> QPlayer::getAnimClipNames(MoveType kind) {
    switch (kind) {
    case MoveType::Slide:
        return {slideStartClip, slideMiddleClip, slideEndClip};
    case MoveType::Jump:
        return {jumpStartClip, jumpMiddleClip, jumpEndClip};
    default:
        Unhandled("getAnimClipNames", kind);
        return {};
    }
}

float QPlayer::clipLength(std::string_view clip) const {
    const engine::skeleton::SkeletonAnimation* skeleton = animator.Get();
    return skeleton != nullptr ? SkeletonUtilities::GetTimeForClip(*skeleton, clip) : 0.0f;
}

// Short clips keep their start and end at speed 1 and stretch the middle; clips longer than the move play
// uniformly faster.
std::array<float, 3> QPlayer::getAnimTimeScale(MoveType kind, int fallHeight) const {
    if (kind != MoveType::Jump && kind != MoveType::Slide) {
        Unhandled("getAnimTimeScale", kind);
        return {1.0f, 1.0f, 1.0f};
    }
    const auto names = getAnimClipNames(kind);
    const float s = clipLength(names[0]);
    const float m = clipLength(names[1]);
    const float e = clipLength(names[2]);
    // The end clip of a slide is left out of the sum, as doAnimation doesn't queue it.
    const float total = kind == MoveType::Jump ? s + m + e : s + m;
    const float target = static_cast<float>(fallHeight) * DesignValues::Player::FallDurationPerBlock +
                         DesignValues::Player::MoveDuration;
    // Without a fall, clips shorter than the move are slowed evenly as well: 0.2 s of clips in a
    // 0.4 s move play at 0.5.
    if (fallHeight == 0 || total > target) {
        const float speed = total / target;
        return {speed, speed, speed};
    }
    // Past the test above, the target is at least the sum of the clips, so middleTime is no
    // shorter than m. Jump clips of 0.1, 0.2 and 0.1 s with a target of 0.6 s leave 0.4 s for the
    // middle, which plays at 0.2 / 0.4 = 0.5.
    const float middleTime = kind == MoveType::Jump ? target - s - e : target - s;
    return {1.0f, m / middleTime, 1.0f};
}

void QPlayer::doAnimation(MoveType kind, int fallHeight) {
    if (kind != MoveType::Jump && kind != MoveType::Slide && kind != MoveType::Punch) {
        Unhandled("doAnimation", kind);
        return;
    }
    engine::skeleton::SkeletonAnimation* skeleton = animator.Get();
    if (skeleton == nullptr) {
        return;
    }
    auto& state = skeleton->state();
    if (kind == MoveType::Punch) {
        // This time has to equal the one punch computes, or clip and action end apart: 0.225
        // matches its factor of 0.75 for a PunchDuration of 0.3.
        const float duration =
            PlayerManager::IsCritterEquipped(Critter::Aggrobear) ? 0.225f : DesignValues::Player::PunchDuration;
        state.SetAnimation(0, punchClip, false).SetTimeScale(clipLength(punchClip) / duration);
        return;
    }
    auto speeds = getAnimTimeScale(kind, fallHeight);
    const auto names = getAnimClipNames(kind);
    if (kind == MoveType::Slide && PlayerManager::IsCritterEquipped(Critter::InkEye)) {
        speeds[0] *= 0.75f;
        speeds[1] *= 0.75f;
    }
    state.SetAnimation(0, names[0], false).SetTimeScale(speeds[0]);
    state.AddAnimation(0, names[1], false, 0.0f).SetTimeScale(speeds[1]);
    if (kind == MoveType::Jump) {
        state.AddAnimation(0, names[2], false, 0.0f).SetTimeScale(speeds[2]);
    }
}

void QPlayer::playIdle() {
    if (engine::skeleton::SkeletonAnimation* skeleton = animator.Get()) {
        // Idle loops, unlike the move clips, because no clip is queued behind it.
        skeleton->state().SetAnimation(0, idleClip, true);
    }
}

} // namespace game
