/*
 * Runs the jets of a reusable turret block, either as a cycle of rest, warning and burst or as
 * jets that burn without a break while the block spins. OnAcquired picks the routine from the
 * block type, and both routines act through setVisualState, setHitBoxState and setBaseAnimation. A
 * freeze stops the routine and sets the frozen flag, which keeps OnAcquired from starting another
 * until EnableFromFreeze clears it and acquires again. OnDisable puts the jets, angle, hum, freeze
 * and pause subscription back for the next cell.
 */
#include "game/runtime/QTurretBlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/KXTime.h"
#include "game/framework/QRoutine.h"
#include "game/player/QPlayer.h"
#include "game/services/AdManager.h"
#include "game/ui/QPauseOverlay.h"
#include "game/world/BlockData.h"

namespace game {

namespace {

constexpr int kFourWayJets = 4;

// Counts game time frame by frame, so a frame of no game time adds nothing. A wait of 0.1 with
// frames of 0.04 ends on the third one, at 0.12, and the extra 0.02 is not carried over.
engine::Routine waitGameTime(float seconds) {
    float timer = 0.0f;
    while (timer < seconds) {
        co_await engine::NextFrame{};
        timer += KXTime::deltaTime();
    }
}

engine::Routine waitForCompletion(engine::skeleton::TrackEntry track) {
    // Returns at once for an empty entry, as when no hand has a skeleton, and also stops for an
    // entry that ended without completing, which would otherwise hold up the cycle.
    while (track && !track.IsComplete() && !track.IsEnded()) {
        co_await engine::NextFrame{};
    }
}

bool PlayerAlive() {
    const QPlayer* player = QPlayer::Instance.Get();
    return player != nullptr && player->Alive;
}

void SetJetRendererEnabled(const TurretHand& hand, bool enabled) {
    if (hand.anim) {
        if (auto* renderer = hand.anim->GetComponent<engine::MeshRenderer>()) {
            renderer->SetEnabled(enabled);
        }
    }
}

} // namespace

void QTurretBlock::OnAcquired(int x, int y, BlockData& data) {
    QHazardBlock::OnAcquired(x, y, data);
    for (const TurretHand& hand : hands) {
        SetJetRendererEnabled(hand, true);
    }
    // Set before the routine starts, because setBaseAnimation reads it to choose the clip.
    turretType = data.Type();
    if (frozen || actionRoutine.IsRunning()) {
        return;
    }
    actionRoutine = StartRoutine(turretType == BlockType::SpinnerTurret ? doRotateAction() : doOnOffAction());
    subscribeToPause();
}

// Everything back as the template made it, so the next cell gets a fresh turret.
void QTurretBlock::OnDisable() {
    QHazardBlock::OnDisable();
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), actionRoutine);
    // This wait is stopped through its own owner, not through the turret; left alone it would wake
    // the turret in its next cell, perhaps in the middle of a new freeze.
    EngineUtilities::SafeStopRoutine(reenableRoutine.Owner(), reenableRoutine);
    setVisualState(TurretState::Off, true, kFourWayJets);
    setHitBoxState(false, kFourWayJets);
    setChassisRotation(0.0f);
    if (QAudioManager::RawInstance() != nullptr) {
        stopHum();
    }
    spinIdleLoop.reset();
    // Clears the freeze for the next use. No new routine starts from here as long as the object is
    // already inactive in the hierarchy, since the acquire inside depends on that.
    EnableFromFreeze();
    angle = 0.0f;
    unsubscribeFromPause();
}

void QTurretBlock::OnDestroy() {
    unsubscribeFromPause();
    EngineUtilities::SafeStopRoutine(reenableRoutine.Owner(), reenableRoutine);
}

void QTurretBlock::EnableFromFreeze() {
    frozen = false;
    if (gameObject().activeInHierarchy()) {
        if (BlockData* data = currentData()) {
            OnAcquired(X(), Y(), *data);
        }
    }
    RemoveZapkinDisabledEffect();
    reenableRoutine.Reset();
}

void QTurretBlock::SetAsFakeBlock() {
    MarkAsFake();
    freeze();
}

// Harmless and still: no cycle may start until it is enabled again.
void QTurretBlock::freeze() {
    frozen = true;
    // Without this stop the routine's next step would switch the jets and hit boxes on again.
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), actionRoutine);
    for (const TurretHand& hand : hands) {
        SetJetRendererEnabled(hand, false);
        if (hand.anim) {
            hand.anim->state().SetAnimation(0, getAnimForState(TurretState::End), false);
        }
    }
    setHitBoxState(false, kFourWayJets);
    setBaseAnimation(false);
}

void QTurretBlock::DisableForZapkin() {
    // A set handle means a wait is running, so a second call neither restarts nor lengthens it.
    if (reenableRoutine.IsSet()) {
        return;
    }
    freeze();
    stopHum();
    QHazardBlock::DisableForZapkin();
    // The turret may be gone when the time is up, so the callback holds a handle and looks the
    // turret up again.
    const engine::Ref<QTurretBlock> self(this);
    reenableRoutine = QRoutine::WaitAndPerform(
        [self] {
            if (QTurretBlock* turret = self.Get()) {
                turret->EnableFromFreeze();
            }
        },
        DesignValues::Zapkin::DisableTime);
}

bool QTurretBlock::HitBoxOn(int jet) const {
    if (jet < 0 || jet >= static_cast<int>(hands.size()) || !hands[static_cast<std::size_t>(jet)].collider) {
        return false;
    }
    const auto& collider = hands[static_cast<std::size_t>(jet)].collider;
    return collider->enabled() && collider->gameObject().activeInHierarchy();
}

// Returns the entry of the last jet that got a clip, which doOnOffAction waits on for all of them;
// it is empty when every jet is off.
engine::skeleton::TrackEntry QTurretBlock::setVisualState(TurretState state, bool loop, int numberOfJets) {
    engine::skeleton::TrackEntry last;
    for (std::size_t k = 0; k < hands.size(); ++k) {
        const TurretHand& hand = hands[k];
        if (!hand.anim) {
            continue;
        }
        // Jets count from 1 here: with numberOfJets at 2, indexes 0 and 1 take the state and any
        // later ones are switched off.
        const TurretState jetState = static_cast<int>(k) + 1 > numberOfJets ? TurretState::Off : state;
        engine::GameObject& jet = hand.anim->gameObject();
        auto& track = hand.anim->state();
        if (jetState == TurretState::Off) {
            jet.SetActive(false);
            track.SetEmptyAnimation(0, 0.0f);
            continue;
        }
        jet.SetActive(true);
        if (jetState == TurretState::Telegraph) {
            last = track.SetAnimation(0, "TelegraphStart", false);
            track.AddAnimation(0, "TelegraphLoop", loop, 0.0f);
            continue;
        }
        last = track.SetAnimation(0, getAnimForState(jetState), loop);
    }
    return last;
}

void QTurretBlock::setHitBoxState(bool on, int numberOfJets) {
    for (std::size_t k = 0; k < hands.size(); ++k) {
        if (hands[k].collider) {
            hands[k].collider->SetEnabled(on && static_cast<int>(k) + 1 <= numberOfJets);
        }
    }
}

void QTurretBlock::setBaseAnimation(bool on) {
    if (!anim) {
        return;
    }
    // A spinner uses the names ending in OnSingle and OffSingle, other turrets those ending in On
    // and Off.
    const std::string name =
        chasisAnimPrefix + (on ? "On" : "Off") + (turretType == BlockType::SpinnerTurret ? "Single" : "");
    anim->state().SetAnimation(0, name, true);
}

std::string QTurretBlock::getAnimForState(TurretState state) const {
    switch (state) {
    case TurretState::Start:
        return animPrefix + "Start";
    case TurretState::Loop:
        return animPrefix + "Loop";
    case TurretState::End:
        return animPrefix + "End";
    // Telegraph would land here too, but setVisualState deals with it and with Off before it asks
    // for a name.
    default:
        return animPrefix + "Off";
    }
}

void QTurretBlock::onPauseChange(bool paused) {
    if (!spinIdleLoop) {
        return;
    }
    if (paused) {
        spinIdleLoop->Pause();
    } else {
        spinIdleLoop->UnPause();
    }
}

// Every re-enable passes through the acquire; one subscription is enough.
void QTurretBlock::subscribeToPause() {
    if (!pauseSubscribed) {
        QPauseOverlay::OnPauseChange.Add(this, &QTurretBlock::onPauseChange);
        pauseSubscribed = true;
    }
}

void QTurretBlock::unsubscribeFromPause() {
    // OnDisable and OnDestroy may both come here; the flag makes the second call do nothing.
    if (pauseSubscribed) {
        QPauseOverlay::OnPauseChange.Remove(this, &QTurretBlock::onPauseChange);
        pauseSubscribed = false;
    }
}

void QTurretBlock::stopHum() {
    if (spinIdleLoop) {
        spinIdleLoop->Stop();
        spinIdleLoop.reset();
    }
}

void QTurretBlock::setChassisRotation(float degrees) {
    transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

engine::Routine QTurretBlock::doOnOffAction() {
    setVisualState(TurretState::Off, true, kFourWayJets);
    setBaseAnimation(false);
    while (true) {
        co_await waitGameTime(DesignValues::FourWayTurret::OffTime);
        setBaseAnimation(true);
        setVisualState(TurretState::Telegraph, telegraphAnimShouldLoop, kFourWayJets);
        if (PlayerAlive() && !AdManager::Instance().AudioDisabledForAds) {
            if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
                audio->PlayTurretOneShot(transform().position());
            }
        }
        co_await waitGameTime(DesignValues::FourWayTurret::TelegraphTime);
        // The hit boxes go on only after the start clip has run out and go off before the end clip
        // begins, so they match the time the loop clip shows.
        co_await waitForCompletion(setVisualState(TurretState::Start, false, kFourWayJets));
        setVisualState(TurretState::Loop, true, kFourWayJets);
        setHitBoxState(true, kFourWayJets);
        co_await waitGameTime(DesignValues::FourWayTurret::OnTime);
        setHitBoxState(false, kFourWayJets);
        co_await waitForCompletion(setVisualState(TurretState::End, false, kFourWayJets));
        setVisualState(TurretState::Off, true, kFourWayJets);
        setBaseAnimation(false);
    }
}

engine::Routine QTurretBlock::doRotateAction() {
    setBaseAnimation(true);
    setVisualState(TurretState::Loop, true, DesignValues::SpinnerTurret::NumberOfJets);
    setHitBoxState(true, DesignValues::SpinnerTurret::NumberOfJets);
    co_await engine::NextFrame{};
    // The handle is about to be overwritten; a hum still held in it would play on with nothing
    // left to stop it.
    stopHum();
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        spinIdleLoop = audio->PlaySpinTurretIdle(transform().position());
    }
    // The angle survives a freeze, so the turret goes on from where it stopped; OnDisable is what
    // sets it back to 0.
    setChassisRotation(angle);
    co_await engine::NextFrame{};
    while (true) {
        angle += DesignValues::SpinnerTurret::RotationSpeed * KXTime::deltaTime();
        // The hum does not come back after a revive.
        if (!PlayerAlive()) {
            stopHum();
        }
        setChassisRotation(angle);
        co_await engine::NextFrame{};
    }
}

} // namespace game
