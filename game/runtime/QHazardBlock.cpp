/*
 * Ties a hazard object to its cell and that cell's record while it is in use, and shows or takes
 * away one pooled effect for the time it is switched off.
 */
#include "game/runtime/QHazardBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/world/BlockData.h"

namespace game {

void QHazardBlock::Start() {
    initialized = true;
    // Called by hand once initialized is set, so a derived class's override runs with the flag
    // true.
    OnEnable();
}

void QHazardBlock::OnDisable() {
    currentData_ = nullptr;
    fakeBlock_ = false;
}

void QHazardBlock::OnAcquired(int x, int y, BlockData& data) {
    x_ = x;
    y_ = y;
    currentData_ = &data;
}

void QHazardBlock::OnMove(int x, int y, BlockData& data) {
    x_ = x;
    y_ = y;
    currentData_ = &data;
}

void QHazardBlock::DisableForZapkin() {
    // A repeated call keeps the effect it already has, though the sound plays again.
    if (!disabledEffect) {
        if (QEffectsPool* effects = QEffectsPool::Instance.Get()) {
            disabledEffect = QEffectsPool::CreateSkeletonEffect(effects->ZapkinDisablePool, transform().position(),
                                                                false, true, 1.0f);
        }
    }
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayZapkinDisableSFX();
    }
}

void QHazardBlock::RemoveZapkinDisabledEffect() {
    if (!disabledEffect) {
        return;
    }
    if (QEffectsPool* effects = QEffectsPool::Instance.Get()) {
        if (effects->ZapkinDisablePool) {
            effects->ZapkinDisablePool->Release(disabledEffect);
        }
    }
    // Dropped even without a pool to take it, so the next switch-off can create a new one.
    disabledEffect.Reset();
}

} // namespace game
