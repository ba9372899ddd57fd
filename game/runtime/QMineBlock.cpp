#include "game/runtime/QMineBlock.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/framework/DesignValues.h"
#include "game/runtime/QMineBlockManager.h"

#include <cmath>

namespace game {

namespace {

constexpr float kTickingSpeed = 1.5f;

} // namespace

void QMineBlock::OnDisable() {
    QHazardBlock::OnDisable();
    RemoveZapkinDisabledEffect();
}

// The look comes from the manager's state of the cell, not from whatever this pooled part showed before.
void QMineBlock::OnAcquired(int x, int y, BlockData& data) {
    QHazardBlock::OnAcquired(x, y, data);
    const QMineBlockManager* manager = QMineBlockManager::Instance.Get();
    const float left =
        manager != nullptr ? manager->GetTimeRemaining(x, y) : DesignValues::Mine::TelegraphTime;
    if (std::abs(left) < 1e-5f) {
        playExplodedIdle();
    } else if (left < DesignValues::Mine::TelegraphTime) {
        playTicking();
    } else {
        playArmedIdle();
    }
}

void QMineBlock::OnPlayerLand(BlockData&) {
    QMineBlockManager* manager = QMineBlockManager::Instance.Get();
    if (initialized && manager != nullptr && manager->TriggerMine(X(), Y(), *this)) {
        playTicking();
    }
}

// A mine that has gone off is refused by its cell's state: a reused part's own flag may belong to another
// mine.
void QMineBlock::DisableForZapkin() {
    QMineBlockManager* manager = QMineBlockManager::Instance.Get();
    if (manager != nullptr && manager->HasGoneOff(X(), Y())) {
        return;
    }
    // A second touch keeps the speed saved at the first, or the mine would stay frozen.
    if (!Disabled && anim) {
        ogTimescale = anim->timeScale();
    }
    Disabled = true;
    QHazardBlock::DisableForZapkin();
    if (manager != nullptr) {
        manager->DisableMineBlock(*this);
    }
    if (anim) {
        anim->SetTimeScale(0.0f);
    }
}

void QMineBlock::RemoveZapkinDisabledEffect() {
    if (Disabled && anim) {
        anim->SetTimeScale(ogTimescale);
    }
    Disabled = false;
    QHazardBlock::RemoveZapkinDisabledEffect();
}

void QMineBlock::PlayExplode() {
    exploded = true;
    if (!anim) {
        return;
    }
    if (const auto entry = anim->state().SetAnimation(0, DetonatedExplosion, false)) {
        entry.OnComplete().Add(this, &QMineBlock::onExplosionComplete);
    }
}

void QMineBlock::onExplosionComplete(engine::skeleton::TrackEntry entry) {
    entry.OnComplete().Remove(this, &QMineBlock::onExplosionComplete);
    playExplodedIdle();
}

void QMineBlock::playArmedIdle() {
    if (anim) {
        anim->state().SetAnimation(0, ArmedIdle, true);
    }
}

void QMineBlock::playTicking() {
    if (anim) {
        anim->state().SetAnimation(0, ArmedBeep, true).SetTimeScale(kTickingSpeed);
    }
}

void QMineBlock::playExplodedIdle() {
    if (anim) {
        anim->state().SetAnimation(0, DetonatedIdle, true);
    }
}

} // namespace game
