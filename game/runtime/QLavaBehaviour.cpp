/*
 * Checks on every update whether the player is below the lava's row and kills them, directly or
 * after a breath countdown when the perk is on. killTest starts and stops the countdown, and the
 * two share canDieToLava: the countdown sets it when the breath runs out, and the next killTest
 * acts on it. Changes of look go out as a broadcast that also reaches setLavaAlpha here. Ground
 * enemies die by trigger contact instead, with no row test or countdown.
 */
#include "game/runtime/QLavaBehaviour.h"

#include "engine/core/BroadcastMessage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/creatures/QEnemyManager.h"
#include "game/creatures/QGroundEnemy.h"
#include "game/feedback/SkeletonUtilities.h"
#include "game/framework/DesignValuesCreatures.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/KXTime.h"
#include "game/framework/QGameManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"

#include <string>

namespace game {

namespace {

constexpr float AlphaFadeTime = 0.1f;
constexpr float BreathingSkeletonAlpha = 0.5f;

int LavaRow() {
    // The cast cuts towards zero, so a LavaY of -3.5 would give row -3.
    const QGameManager* manager = QGameManager::Instance.Get();
    return manager != nullptr ? static_cast<int>(manager->LavaY) : 0;
}

} // namespace

void QLavaBehaviour::Start() {
    // Read once, so a critter equipped later is not noticed here.
    hasGillPerkActive = PlayerManager::IsCritterEquipped(Critter::DidoDaz);
}

void QLavaBehaviour::Update() {
    killTest();
}

void QLavaBehaviour::killTest() {
    QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr || !player->Alive) {
        return;
    }
    if (player->Y() >= LavaRow()) {
        // Being at or above the row arms the kill, so a player without the perk dies on the first
        // check below it.
        canDieToLava = true;
        if (hasGillPerkActive && transparent) {
            // A countdown left running would set canDieToLava during a later dive; the next dive
            // starts a new one with the full time.
            EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), waitRoutine);
            transparent = false;
            broadcastLavaAlpha(false);
        }
        return;
    }
    if (hasGillPerkActive && !transparent) {
        // Stays true until the player is back up, so an expired countdown is not started again in
        // the same dive.
        transparent = true;
        broadcastLavaAlpha(true);
        canDieToLava = false;
        if (waitRoutine.IsRunning()) {
            return;
        }
        broadcastLavaAlpha(true);
        waitRoutine = StartRoutine(countdown());
    }
    if (canDieToLava) {
        player->Die(DeathType::Lava, nullptr, DeathFromDirection::NotApplicable);
    }
}

void QLavaBehaviour::broadcastLavaAlpha(bool overlap) {
    engine::Transform* parent = transform().parent();
    engine::GameObject& root = parent != nullptr ? parent->gameObject() : gameObject();
    engine::BroadcastMessage<LavaAlphaReceiver>(root, [overlap](LavaAlphaReceiver& r) { r.setLavaAlpha(overlap); });
}

void QLavaBehaviour::setLavaAlpha(bool overlap) {
    if (engine::CanvasGroup* canvas = parentCanvas.Get()) {
        engine::tween::KillTweensOf(*canvas);
        engine::tween::DOFade(*canvas, overlap ? 1.0f : 0.0f, AlphaFadeTime).SetEase(engine::tween::Ease::Linear);
    }
    if (engine::skeleton::SkeletonAnimation* skeleton = anim.Get()) {
        engine::tween::KillTweensOf(*skeleton);
        // The explicit target lets KillTweensOf find this fade when the look flips midway.
        SkeletonUtilities::DOFade(*skeleton, overlap ? BreathingSkeletonAlpha : 1.0f, AlphaFadeTime)
            .SetTarget(*skeleton);
    }
}

// Game time, so a pause holds the breath too.
engine::Routine QLavaBehaviour::countdown() {
    constexpr float length = DesignValues::Gill::LavaBreatheTime;
    float timer = 0.0f;
    while (timer < length) {
        if (engine::Image* image = timerImage.Get()) {
            image->SetFillAmount(1.0f - timer / length);
        }
        co_await engine::NextFrame();
        timer += KXTime::deltaTime();
        if (engine::Text* text = timerText.Get()) {
            // Both parts are cut to whole seconds: with a length of 5, a timer at 1.2 shows 4.
            text->SetText(std::to_string(static_cast<int>(length) - static_cast<int>(timer)));
        }
    }
    if (engine::Image* image = timerImage.Get()) {
        image->SetFillAmount(0.0f);
    }
    canDieToLava = true;
    waitRoutine.Reset();
}

void QLavaBehaviour::OnTriggerStay2D(engine::Collider2D& other) {
    if (!other.CompareTag("Enemy")) {
        return;
    }
    QGroundEnemy* enemy = other.GetComponent<QGroundEnemy>();
    QEnemyManager* manager = QEnemyManager::Instance.Get();
    if (enemy == nullptr || manager == nullptr) {
        return;
    }
    manager->KillEnemy(*enemy, other.transform().position(), DeathType::Lava, DeathFromDirection::NotApplicable);
}

} // namespace game
