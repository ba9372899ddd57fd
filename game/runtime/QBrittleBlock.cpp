#include "game/runtime/QBrittleBlock.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/KXTime.h"
#include "game/progression/PlayerManager.h"
#include "game/world/BlockData.h"

namespace game {

namespace {

constexpr float kCrystalShakeTime = 1.0f;

bool BlockyEquipped() {
    return PlayerManager::IsCritterEquipped(Critter::Blocky);
}

// Sums game time until it reaches the seconds; the sum stands still during pauses.
engine::Routine waitGameTime(float seconds) {
    float timer = 0.0f;
    while (timer < seconds) {
        co_await engine::NextFrame{};
        timer += KXTime::deltaTime();
    }
}

} // namespace

// Whole again, so a block that leaves the view while broken is solid when next shown.
void QBrittleBlock::OnDisable() {
    resetCurrentData();
    QHazardBlock::OnDisable();
}

void QBrittleBlock::OnPlayerLand(BlockData&) {
    if (BlockyEquipped()) {
        StartRoutine(waitForCrystalShake());
        return;
    }
    if (initialized && !breakRoutine.IsRunning() && !cooldownRoutine.IsRunning()) {
        breakRoutine = StartRoutine(waitToBreak(false));
    }
}

// Leaving during the grace time cancels the break; leaving later does not.
void QBrittleBlock::OnPlayerLeave() {
    if (BlockyEquipped() || !initialized || cooldownRoutine.IsRunning() || pastGracePeriod) {
        return;
    }
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), breakRoutine);
    resetState();
}

void QBrittleBlock::OnRipple() {
    if (BlockyEquipped()) {
        return;
    }
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), breakRoutine);
    if (!cooldownRoutine.IsRunning()) {
        breakRoutine = StartRoutine(waitToBreak(true));
    }
}

void QBrittleBlock::resetState() {
    breakRoutine.Reset();
    cooldownRoutine.Reset();
    play(BlockyEquipped() ? "IdleCrystals" : "Idle", true);
    resetCurrentData();
}

// The flying copy of an incoming block shows a record that is not in the grid: it never writes it.
void QBrittleBlock::resetCurrentData() {
    if (BlockData* data = currentData(); data != nullptr && !IsFakeBlock()) {
        data->SetSolidLayers(1);
    }
}

void QBrittleBlock::play(const char* clip, bool loop) {
    if (anim) {
        anim->state().SetAnimation(0, clip, loop);
    }
}

engine::Routine QBrittleBlock::waitToBreak(bool skipTelegraph) {
    if (skipTelegraph) {
        pastGracePeriod = true;
    } else {
        pastGracePeriod = false;
        co_await waitGameTime(DesignValues::Brittle::PreRumbleTime);
        pastGracePeriod = true;
        play("Shake", true);
        co_await waitGameTime(DesignValues::Brittle::RumbleTime);
    }
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayBrittleBlockSFX();
    }
    if (anim) {
        anim->state().SetAnimation(0, "Break", false);
        anim->state().AddAnimation(0, "Empty", true, 0.0f);
    }
    breakRoutine.Reset();
    cooldownRoutine = StartRoutine(waitForCooldown());
}

engine::Routine QBrittleBlock::waitForCooldown() {
    co_await waitGameTime(DesignValues::Brittle::PreBreakTime);
    if (BlockData* data = currentData(); data != nullptr && !IsFakeBlock()) {
        data->SetSolidLayers(0);
    }
    co_await waitGameTime(DesignValues::Brittle::BrokenTime);
    resetCurrentData();
    cooldownRoutine.Reset();
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayBrittleReformSFX();
    }
    if (anim) {
        anim->state().SetAnimation(0, "Regen", false);
        anim->state().AddAnimation(0, "Idle", true, 0.0f);
    }
}

engine::Routine QBrittleBlock::waitForCrystalShake() {
    play("ShakeCrystals", true);
    co_await waitGameTime(kCrystalShakeTime);
    play("IdleCrystals", true);
}

} // namespace game
