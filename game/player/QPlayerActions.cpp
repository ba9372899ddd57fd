/*
 * Carries out swipes and punches. InputSlide filters a swipe, offers it to the queue and then
 * starts one of two routines: slide hands the movement to fall, while slideInPlace plays clip and
 * dust for the length of a move. A punch stays on its cell too, waits for the moment of impact,
 * shows effects that fit the block and has the world break a layer. The three routines note their
 * action number first and pass it to completeActionOf at the end, so an outdated routine can't
 * complete a later action.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/feedback/SkeletonUtilities.h"
#include "game/framework/DesignValues.h"
#include "game/framework/ObjectPool.h"
#include "game/framework/QGameManager.h"
#include "game/framework/QRoutine.h"
#include "game/player/QCameraCreepAndFollow.h"
#include "game/player/QInputManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/CritterPerkManager.h"
#include "game/progression/PlayerManager.h"
#include "game/ui/QTutorialManager.h"
#include "game/world/World.h"

namespace game {

namespace {

float SlideTime() {
    return DesignValues::Player::MoveDuration * (PlayerManager::IsCritterEquipped(Critter::InkEye) ? 0.75f : 1.0f);
}

QZubAudioManager* Audio() {
    return QZubAudioManager::Instance.Get();
}

QEffectsPool* Effects() {
    return QEffectsPool::Instance.Get();
}

} // namespace

bool QPlayer::refusesSwipe() const {
    // FreezeAllButSlide isn't tested here, since a slide is the one input it leaves open. The
    // target column is checked by InputSlide.
    return !CanMove() || World::Instance() == nullptr || InKeyRingOrElevatorPassPrompt ||
           QTutorialManager::FreezeAll || QTutorialManager::FreezeAllButSlam || performingSlam;
}

void QPlayer::InputSlide(MoveDirection direction, bool wasQueued) {
    if (refusesSwipe()) {
        return;
    }
    World& world = *World::Instance();
    const int column = X() + static_cast<int>(direction);
    // A slide toward a column off the map is refused, as a tap is.
    if (column < 0 || column >= world.CurrentMapWidth()) {
        return;
    }
    if (!PlayerManager::Instance().HasFinishedTutorial && QTutorialManager::HasReachedTutorialCheckpoint2) {
        QTutorialManager::FreezeAllButSlide = false;
    }
    if (QCameraCreepAndFollow* camera = QCameraCreepAndFollow::Instance.Get()) {
        camera->LeadCamera(direction);
    }
    if (checkQueuedAction(queuedSlide, direction, false)) {
        return;
    }
    updateFacing(direction);
    const Block side = world.GetBlock(column, Y());
    const Block above = world.GetBlock(column, Y() + 1);
    const QGameManager* manager = QGameManager::Instance.Get();
    if (wasQueued && manager != nullptr &&
        static_cast<float>(landingRowBelow(side.X(), side.Y())) < manager->LavaY) {
        return;
    }
    OnPlayerActionStart.Raise(MoveType::Slide);
    previousMove = MoveType::Slide;
    // With the player on (4, 7) and (5, 7) solid, a swipe right slides across onto (5, 7) if (5,
    // 8) is open and stays in place if it is solid. With air at (5, 7) the target is (5, 6), one
    // row down.
    if (!side.Solid()) {
        startAction(slide(world.GetBlock(column, Y() - 1)));
    } else if (above.Solid()) {
        startAction(slideInPlace());
    } else {
        startAction(slide(side));
    }
}

engine::Routine QPlayer::slide(Block target) {
    const unsigned action = actionsStarted;
    PlayerManager::OnPlayerSlide.Raise();
    co_await fall(target, MoveType::Slide);
    completeActionOf(action);
}

engine::Routine QPlayer::slideInPlace() {
    const unsigned action = actionsStarted;
    doAnimation(MoveType::Slide, 0);
    doSlideFx(true);
    float timer = 0.0f;
    co_await waitGameTime(timer, SlideTime());
    completeActionOf(action);
}

void QPlayer::doSlideFx(bool inPlace) {
    if (QZubAudioManager* audio = Audio()) {
        audio->PlayPlayerSlideSFX();
    }
    QEffectsPool* effects = Effects();
    if (effects == nullptr || effects->SlideDustPool == nullptr) {
        return;
    }
    const bool facingLeft = Facing == MoveDirection::Left;
    // Dust of a slide in place starts 50 units behind the player, which is to the right when
    // facing left; the move tween below takes it further back.
    const float offsetX = inPlace ? (facingLeft ? 50.0f : -50.0f) : 0.0f;
    engine::GameObject* dust =
        effects->CreateSkeletonEffect(effects->SlideDustPool, transform().position() + engine::Vector3{offsetX, 95.0f, 0.0f},
                                      facingLeft, true, inPlace ? 1.0f : 0.75f);
    if (dust == nullptr) {
        return;
    }
    auto* skeleton = dust->GetComponentInChildren<engine::skeleton::SkeletonAnimation>();
    const float duration = skeleton != nullptr ? 1.5f * SkeletonUtilities::GetTimeForClip(*skeleton, "SlideVFX") : 0.0f;
    if (skeleton != nullptr) {
        engine::Color color = skeleton->GetColor();
        // Alpha is set anew because a pooled dust object may have been faded to 0 by an earlier
        // use.
        color.a = inPlace ? 0.7f : 1.0f;
        skeleton->SetColor(color);
        // Delay and fade add up to the full duration, so the dust has faded out when it returns to
        // the pool. A 0.4 s clip gives 0.6 s: in place it waits 0.45 s and fades for 0.15 s,
        // otherwise both take 0.3 s.
        engine::tween::DOFade(*skeleton, 0.0f, duration * (inPlace ? 0.25f : 0.5f))
            .SetDelay(duration * (inPlace ? 0.75f : 0.5f))
            .SetEase(engine::tween::Ease::Linear);
    }
    engine::tween::DOMoveX(dust->transform(), facingLeft ? 35.0f : -35.0f, duration)
        .SetRelative()
        .SetEase(engine::tween::Ease::InOutQuad);
    const engine::Ref<engine::GameObject> kept = dust;
    // The callback captures no player, looks up the pool again and tests its reference, since
    // these objects may be gone when the wait ends.
    QRoutine::WaitAndPerform(
        [kept] {
            QEffectsPool* pool = Effects();
            if (pool != nullptr && pool->SlideDustPool != nullptr && kept) {
                pool->SlideDustPool->Release(kept.Get());
            }
        },
        duration);
}

std::optional<Block> QPlayer::getInkSlideBlock(const Block& block, MoveType kind, int offset) const {
    World* world = World::Instance();
    if (world == nullptr || !PlayerManager::IsCritterEquipped(Critter::InkEye) || kind != MoveType::Slide ||
        offset == 0 || !QInputManager::RawTouchHeld) {
        return std::nullopt;
    }
    const BlockItem item = block.Item();
    if (item == BlockItem::Portal || item == BlockItem::Elevator || item == BlockItem::SecretRoomDoor) {
        return std::nullopt;
    }
    const int column = block.X() + offset;
    // The map's edge ends the slide.
    if (column < 0 || column >= world->CurrentMapWidth()) {
        return std::nullopt;
    }
    // The cell at body height decides whether the way is open. From (5, 7) with offset 1 this
    // tests (6, 8) and returns (6, 7), which may itself be air; the caller has to deal with that.
    const BlockData* above = world->GetBlockData(column, block.Y() + 1);
    if (above != nullptr && above->Solid()) {
        return std::nullopt;
    }
    return world->GetBlock(column, block.Y());
}

engine::Routine QPlayer::punch(Block block) {
    const unsigned action = actionsStarted;
    doAnimation(MoveType::Punch, 0);
    const float factor = PlayerManager::IsCritterEquipped(Critter::Aggrobear) ? 0.75f : 1.0f;
    moveTime = factor * DesignValues::Player::PunchDuration;
    const float duration = moveTime;
    // If PunchDuration were 0.4 and the break share 0.5, Aggrobear would shorten the punch to 0.3
    // s, with the block breaking at 0.15 s and another 0.15 s to wait after it.
    const float breakTime = duration * DesignValues::PercentOfBreakTimeBlockActuallyBreaks;
    float timer = 0.0f;
    co_await waitGameTime(timer, breakTime);

    const engine::Vector3 where = World::WorldPosition(block.X(), block.Y());
    bool showBreak = true;
    if (block.SolidLayers() > 1) {
        if (QZubAudioManager* audio = Audio()) {
            audio->PlayCrystalHitSFX();
        }
        PlayerManager::OnCrystalBreak.Raise();
        if (QEffectsPool* effects = Effects()) {
            effects->CreateCrystalBreakFX(where);
        }
        // A block with several layers shows just the crystal hit, unless the perk adds the effects
        // of a full break.
        showBreak = CritterPerkManager::Instance().CrystalSmashPerkActive();
    }
    if (showBreak && block.Type() == BlockType::Crate) {
        PlayerManager::OnCrateBreak.Raise();
        if (QEffectsPool* effects = Effects()) {
            effects->DoAllCrateFX(where);
        }
        if (QZubAudioManager* audio = Audio()) {
            audio->PlayCrateBreakSFX();
        }
    } else if (showBreak) {
        if (QEffectsPool* effects = Effects()) {
            effects->CreateBlockBreakFX(where, block.X() < X());
        }
        if (QZubAudioManager* audio = Audio()) {
            audio->PlayBlockBreakSFX();
        }
    }
    if (World* world = World::Instance()) {
        // A punch stopped before this point, as by stopPunchForFall, leaves the block as it was.
        world->BreakBlockLayer(block.X(), block.Y());
    }
    // The timer already stands at breakTime or beyond, so without the reset the second wait would
    // be cut short.
    timer = 0.0f;
    co_await waitGameTime(timer, duration - breakTime);
    completeActionOf(action);
}

} // namespace game
