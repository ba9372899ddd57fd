/*
 * Plays a phase block's clips and keeps the solid layers in its cell's record in step with them.
 * Disappear and Reappear each start a one-time clip whose completion handler moves on to the
 * matching loop. The block turns solid as Reappear starts but stops being solid only when the
 * Disappear clip has ended.
 */
#include "game/runtime/QPhaseBlock.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/runtime/QPhaseBlockManager.h"
#include "game/world/BlockData.h"

namespace game {

// A phase cell whose object leaves the view is solid.
void QPhaseBlock::OnDisable() {
    setLayers(1);
    QHazardBlock::OnDisable();
}

void QPhaseBlock::OnAcquired(int x, int y, BlockData& data) {
    QHazardBlock::OnAcquired(x, y, data);
    // A part that comes into view mid-phase joins the shared phase's loop, without the one-time
    // clips.
    switch (QPhaseBlockManager::CurrentPhase()) {
    case QPhaseBlockManager::PhaseState::Solid:
        play("SolidLoop", true);
        break;
    case QPhaseBlockManager::PhaseState::Telegraph:
        play("TelegraphLoop", true);
        break;
    case QPhaseBlockManager::PhaseState::PassThrough:
        play("PassThroughLoop", true);
        break;
    }
}

void QPhaseBlock::PlayTelegraph() {
    play("TelegraphLoop", true);
}

void QPhaseBlock::Disappear() {
    if (!anim) {
        // With no animation there is no completion event to wait for, so the layers go at once.
        setLayers(0);
        return;
    }
    if (const auto entry = anim->state().SetAnimation(0, "Disappear", false)) {
        entry.OnComplete().Add(this, &QPhaseBlock::onDisappeared);
    }
}

void QPhaseBlock::Reappear() {
    setLayers(1);
    if (!anim) {
        return;
    }
    if (const auto entry = anim->state().SetAnimation(0, "Reappear", false)) {
        entry.OnComplete().Add(this, &QPhaseBlock::onReappeared);
    }
}

void QPhaseBlock::onDisappeared(engine::skeleton::TrackEntry entry) {
    // Each handler serves one playback and takes itself off before the loop replaces the clip.
    entry.OnComplete().Remove(this, &QPhaseBlock::onDisappeared);
    play("PassThroughLoop", true);
    setLayers(0);
}

void QPhaseBlock::onReappeared(engine::skeleton::TrackEntry entry) {
    entry.OnComplete().Remove(this, &QPhaseBlock::onReappeared);
    play("SolidLoop", true);
}

void QPhaseBlock::play(const char* clip, bool loop) {
    if (anim) {
        anim->state().SetAnimation(0, clip, loop);
    }
}

// The flying copy of an incoming block shows a record that is not in the grid: it never writes it.
void QPhaseBlock::setLayers(int layers) {
    if (BlockData* data = currentData(); data != nullptr && !IsFakeBlock()) {
        data->SetSolidLayers(layers);
    }
}

} // namespace game
