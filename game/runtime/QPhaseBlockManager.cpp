/*
 * Drives one timed cycle that switches the world's phase blocks between solid, telegraph and
 * pass-through. Start resets the shared phase, applies it to the blocks and then either destroys
 * the manager, in an environment without the cycle, or runs cycle() as a routine. At each change
 * cycle() stores the new phase first and then calls setPhaseStates, which reads it, pushes it to
 * the blocks and returns the nearest block's position. playFade uses that position for the two
 * fades; the telegraph makes no sound here.
 */
#include "game/runtime/QPhaseBlockManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/KXTime.h"
#include "game/framework/QDifficultyManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/EnvironmentManager.h"
#include "game/runtime/QPhaseBlock.h"
#include "game/services/AdManager.h"

namespace game {

namespace {

// Built afresh on every call, so the waits in cycle() follow the world and height the player has
// reached by that frame.
QDifficultyManager Difficulty() {
    return QDifficultyManager(DifficultyInputs{PlayerManager::World, PlayerManager::TotalHeight(),
                                               PlayerManager::IsCritterEquipped(Critter::Zudododed)});
}

float SquaredDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

bool IsOrigin(const engine::Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

} // namespace

void QPhaseBlockManager::Awake() {
    Instance = this;
}

void QPhaseBlockManager::OnDestroy() {
    // Clears the reference only while it still points here, so an old manager that goes late
    // cannot wipe out its successor.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void QPhaseBlockManager::Start() {
    // The phase is static and outlives a manager, so it is put back to Solid before the
    // environment check can end this one.
    currentPhase_ = PhaseState::Solid;
    setPhaseStates();
    if (EnvironmentManager::Environment != DesignValues::Phase::Req.Environment) {
        engine::Destroy(*this);
        return;
    }
    StartRoutine(cycle());
}

engine::Vector3 QPhaseBlockManager::setPhaseStates() {
    const QPlayer* player = QPlayer::Instance.Get();
    const engine::Vector3 from = player != nullptr ? player->transform().position() : engine::Vector3{};
    engine::Vector3 best{};
    for (QPhaseBlock* block : engine::GameObject::FindObjectsOfType<QPhaseBlock>()) {
        // A flying copy shows a record that is not in the grid yet.
        if (block->IsFakeBlock()) {
            continue;
        }
        switch (currentPhase_) {
        case PhaseState::PassThrough:
            block->Disappear();
            break;
        case PhaseState::Telegraph:
            block->PlayTelegraph();
            break;
        case PhaseState::Solid:
            block->Reappear();
            break;
        }
        const engine::Vector3 position = block->transform().position();
        // The origin stands for no block yet, so the first block is taken whatever its distance.
        // With the player at (0, 10, 0) and one block at (5, 0, 0), the squared distances are 125
        // for the block and 100 for the origin; comparing alone would drop the block.
        if (IsOrigin(best) || SquaredDistance(position, from) < SquaredDistance(best, from)) {
            best = position;
        }
    }
    return best;
}

// One sound marks each fade for the whole world, at the nearest block so that it is quiet far away.
void QPhaseBlockManager::playFade(bool in, const engine::Vector3& position) {
    const QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr || !player->Alive || AdManager::Instance().AudioDisabledForAds) {
        return;
    }
    QZubAudioManager* audio = QZubAudioManager::Instance.Get();
    if (audio == nullptr) {
        return;
    }
    if (in) {
        audio->PlayPhaseBlockIn(position);
    } else {
        audio->PlayPhaseBlockOut(position);
    }
}

engine::Routine QPhaseBlockManager::cycle() {
    // Read once when the routine starts and applied to the solid time alone; the difficulty times
    // are read again on each frame of their waits.
    const float m =
        PlayerManager::IsCritterEquipped(Critter::Blocky) ? DesignValues::Blocky::PhaseModifier : 1.0f;
    float timer = 0.0f;
    while (true) {
        while (timer < m * Difficulty().PhaseSolidTime()) {
            co_await engine::NextFrame{};
            timer += KXTime::deltaTime();
        }
        currentPhase_ = PhaseState::Telegraph;
        setPhaseStates();
        timer = 0.0f;
        while (timer < DesignValues::Phase::TelegraphTime) {
            co_await engine::NextFrame{};
            timer += KXTime::deltaTime();
        }
        currentPhase_ = PhaseState::PassThrough;
        playFade(false, setPhaseStates());
        timer = 0.0f;
        while (timer < Difficulty().PhasePassThroughTime()) {
            co_await engine::NextFrame{};
            timer += KXTime::deltaTime();
        }
        currentPhase_ = PhaseState::Solid;
        playFade(true, setPhaseStates());
        timer = 0.0f;
    }
}

} // namespace game
