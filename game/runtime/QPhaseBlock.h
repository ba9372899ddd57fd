#pragma once

#include "game/runtime/QHazardBlock.h"

namespace engine::skeleton {
class TrackEntry;
}

namespace game {

// A block that phases in and out of being solid with the world's shared cycle.
class QPhaseBlock : public QHazardBlock {
public:
    void OnDisable() override;
    void OnAcquired(int x, int y, BlockData& data) override;
    void OnPlayerLand(BlockData&) override {}
    void OnPlayerLeave() override {}
    void SetAsFakeBlock() override { MarkAsFake(); }
    void DisableForZapkin() override {}

    void PlayTelegraph();
    // The cell stops being solid when the fade-out ends, not when the phase begins.
    void Disappear();
    void Reappear();

private:
    void play(const char* clip, bool loop);
    void onDisappeared(engine::skeleton::TrackEntry entry);
    void onReappeared(engine::skeleton::TrackEntry entry);
    void setLayers(int layers);
};

} // namespace game
