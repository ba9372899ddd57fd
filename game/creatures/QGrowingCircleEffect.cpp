/*
 * Runs a cycle of delay, growth, hold and reset around the player while one of two critters is
 * equipped. The end of a player action restarts the cycle, and a single tween drives the radius.
 * Each tween update scans the cells around the player, acts on the blocks newly in reach and
 * redraws the ring. Every way out, whether a new action, death, disabling or the end of the hold,
 * goes through resetTween, which stops the tween, the routine, the loop effects and the sounds,
 * and forgets the touched blocks. The critter checks are asked afresh at each step, not stored.
 */
#include "game/creatures/QGrowingCircleEffect.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/feedback/SkeletonUtilities.h"
#include "game/framework/DesignValues.h"
#include "game/framework/EngineUtilities.h"
#include "game/framework/KXTime.h"
#include "game/framework/ObjectPool.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/runtime/QHazardBlock.h"
#include "game/runtime/QWorldManager.h"
#include "game/ui/QPauseOverlay.h"
#include "game/world/World.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace game {

namespace tw = engine::tween;

namespace {

bool IsTurret(BlockType type) {
    return type == BlockType::FourWayTurret || type == BlockType::SpinnerTurret;
}

// Filters the scan before the distance test. A turret or mine reaches onTouch only if it passes
// here too, for example by having at least one solid layer.
bool IsCandidate(const Block& block) {
    return block.SolidLayers() > 0 || block.Item() == BlockItem::Coin || block.Type() == BlockType::Phase ||
           block.Type() == BlockType::BrittleBlock;
}

// Keeps red, green and blue, so a fade towards the result changes only the opacity.
engine::Color Transparent(engine::Color colour) {
    colour.a = 0.0f;
    return colour;
}

engine::Color Mix(const engine::Color& from, const engine::Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

} // namespace

// Uses only fields that BlockEqual also compares, so equal blocks get equal hashes. A field added
// here must be added there as well, or the set could hold the same block twice.
std::size_t QGrowingCircleEffect::BlockHash::operator()(const Block& block) const {
    std::size_t h = std::hash<int>{}(block.X());
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<int>{}(block.Y()));
    mix(static_cast<std::size_t>(block.Type()));
    mix(static_cast<std::size_t>(block.Item()));
    mix(static_cast<std::size_t>(block.SolidLayers()));
    return h;
}

// Compares the block's whole state, not just its cell. A cell whose item or solid layers change
// during a growth no longer matches its entry in visited and can be touched again.
bool QGrowingCircleEffect::BlockEqual::operator()(const Block& a, const Block& b) const {
    return a.X() == b.X() && a.Y() == b.Y() && a.Type() == b.Type() && a.Breakable() == b.Breakable() &&
           a.SolidLayers() == b.SolidLayers() && a.BaseImageID() == b.BaseImageID() &&
           a.TopperImageID() == b.TopperImageID() && a.CrateImageID() == b.CrateImageID() && a.Top() == b.Top() &&
           a.OutOfBounds() == b.OutOfBounds() && a.Item() == b.Item() && a.MetaData() == b.MetaData();
}

bool QGrowingCircleEffect::mantisEquipped() {
    return PlayerManager::IsCritterEquipped(Critter::Mantis);
}

// What this class calls Zapkin is switched on by Critter::Minotaur.
bool QGrowingCircleEffect::zapkinEquipped() {
    return PlayerManager::IsCritterEquipped(Critter::Minotaur);
}

void QGrowingCircleEffect::Awake() {
    line = GetComponent<engine::LineRenderer>();
    engine::LineRenderer* ring = line.Get();
    if (ring == nullptr) {
        engine::Log::Warning("The critter aura has no line renderer; its ring is not drawn");
        return;
    }
    ring->SetWidthMultiplier(1.0f);
    ring->SetStartWidth(lineWidth);
    ring->SetEndWidth(lineWidth);
    // One point more than there are segments, because the last point repeats the first to close
    // the ring. drawLine writes exactly these points.
    ring->SetPositionCount(segments + 1);
    // Hidden until onStart, so no ring shows during the start delay.
    ring->SetEnabled(false);
}

void QGrowingCircleEffect::OnEnable() {
    // Without a player there is nobody to hear; the aura still waits for the pause screen and deaths.
    if (QPlayer* player = QPlayer::Instance.Get()) {
        player->OnPlayerActionStart.Add(this, &QGrowingCircleEffect::onPlayerActionStart);
        player->OnPlayerActionEnd.Add(this, &QGrowingCircleEffect::onPlayerActionEnd);
    }
    PlayerManager::OnPlayerDeath.Add(this, &QGrowingCircleEffect::onPlayerDeath);
    QPauseOverlay::OnPauseChange.Add(this, &QGrowingCircleEffect::onPauseChange);
    // The listeners are added before this check, so OnDisable has the same set to remove whichever
    // way it goes. With neither critter equipped the component switches itself off.
    if (mantisEquipped() || zapkinEquipped()) {
        restartGrowSequence();
        return;
    }
    SetEnabled(false);
}

void QGrowingCircleEffect::OnDisable() {
    if (QPlayer* player = QPlayer::Instance.Get()) {
        player->OnPlayerActionStart.Remove(this, &QGrowingCircleEffect::onPlayerActionStart);
        player->OnPlayerActionEnd.Remove(this, &QGrowingCircleEffect::onPlayerActionEnd);
    }
    PlayerManager::OnPlayerDeath.Remove(this, &QGrowingCircleEffect::onPlayerDeath);
    QPauseOverlay::OnPauseChange.Remove(this, &QGrowingCircleEffect::onPauseChange);
    // Ends the growth, the hold and the loops along with the listeners, since no later event would
    // reach this component to stop them.
    resetTween();
}

// A slam neither stops nor restarts the growth.
void QGrowingCircleEffect::onPlayerActionStart(MoveType type) {
    if (type != MoveType::Slam && growTween) {
        resetTween();
    }
}

void QGrowingCircleEffect::onPlayerActionEnd(MoveType type) {
    if (type != MoveType::Slam) {
        restartGrowSequence();
    }
}

void QGrowingCircleEffect::onPlayerDeath(DeathType) {
    resetTween();
}

void QGrowingCircleEffect::onPauseChange(bool paused) {
    engine::Log::Debug("event heard");
    // Covers the loops of both critters, since both can be equipped and playing together. An empty
    // handle means that loop is not playing.
    for (const LoopSound* sound : {&zapkinLoopSfx, &mantisLoopSfx}) {
        if (*sound == nullptr) {
            continue;
        }
        if (paused) {
            (*sound)->Pause();
        } else {
            (*sound)->UnPause();
        }
    }
}

// Counts the loop sounds and effects as well as the tween and the hold, because any of them still
// held needs releasing before a restart overwrites its handle. The line fade is left out, as it
// finishes by itself.
bool QGrowingCircleEffect::anythingRunning() const {
    return growTween.IsActive() || growEndRoutine.IsRunning() || mantisLoopSfx || zapkinLoopSfx ||
           mantisLoopEffect || zapkinLoopEffect;
}

// An action end without its start would otherwise start a second growth over the first and lose the
// handles of its loop sounds, which would then play for good.
void QGrowingCircleEffect::restartGrowSequence() {
    if (anythingRunning()) {
        resetTween();
    }
    radius = 0.0f;
    // With both critters equipped the Mantis time wins. The final radius is the Mantis value in
    // either case.
    const float growTime = mantisEquipped() ? DesignValues::Mantis::FullGrowTime : DesignValues::Zapkin::FullGrowTime;
    const engine::Ref<QGrowingCircleEffect> self(this);
    // The getter and setter use this object directly, so the tween must not outlive it; OnDisable
    // kills it through resetTween. The callbacks go through a Ref and do nothing once the
    // component is gone.
    growTween = tw::To<float>([this] { return radius; }, [this](const float& value) { radius = value; },
                              DesignValues::Mantis::MaxRadius, growTime)
                    .SetTarget(*this)
                    .SetEase(tw::Ease::InOutSine)
                    .SetDelay(startDelay)
                    .OnStart([self] {
                        if (QGrowingCircleEffect* aura = self.Get()) {
                            aura->onStart();
                        }
                    })
                    .OnUpdate([self] {
                        if (QGrowingCircleEffect* aura = self.Get()) {
                            aura->onGrow();
                        }
                    })
                    .OnComplete([self] {
                        if (QGrowingCircleEffect* aura = self.Get()) {
                            // The handle is kept so that an action or a death during the hold can
                            // stop the routine before it resets a newer growth.
                            aura->growEndRoutine = aura->StartRoutine(aura->holdThenReset());
                        }
                    });
    // Raised on each restart with either critter, when the growth is scheduled and not when it
    // finishes.
    PlayerManager::OnMantisMoveEnd.Raise();
}

engine::Routine QGrowingCircleEffect::holdThenReset() {
    KXTime::WaitForSeconds hold(holdTime);
    co_await hold;
    // Cleared first, because resetTween stops whatever routine this handle names, and here that
    // would be the one now running.
    growEndRoutine = {};
    resetTween();
}

void QGrowingCircleEffect::onStart() {
    if (engine::LineRenderer* ring = line.Get()) {
        ring->SetEnabled(true);
    }
    QEffectsPool* effects = QEffectsPool::Instance.Get();
    QZubAudioManager* audio = QZubAudioManager::Instance.Get();
    // Both loop effects are created at the aura's own position, while the scan in onGrow measures
    // from the player's.
    const engine::Vector3 at = transform().position();
    if (mantisEquipped()) {
        if (effects != nullptr) {
            mantisLoopEffect = QEffectsPool::CreateSkeletonEffect(effects->MantisLoopPool, at, false, true, 1.0f);
        }
        if (audio != nullptr) {
            mantisLoopSfx = audio->PlayMantisLoopSFX();
        }
    }
    // Not an else: with both critters equipped, both effects and both sounds run, each under its
    // own handle.
    if (zapkinEquipped()) {
        if (effects != nullptr) {
            zapkinLoopEffect = QEffectsPool::CreateSkeletonEffect(effects->ZapkinLoopPool, at, false, true, 1.0f);
        }
        if (audio != nullptr) {
            zapkinLoopSfx = audio->PlayZapkinLoopSFX();
        }
    }
}

void QGrowingCircleEffect::onGrow() {
    QPlayer* player = QPlayer::Instance.Get();
    // Checked on each update, so a player who is gone or dead ends the growth even if no death
    // event was heard.
    if (player == nullptr || !player->Alive) {
        resetTween();
        return;
    }
    World* world = World::Instance();
    if (world != nullptr) {
        const int x = player->X();
        const int y = player->Y();
        const engine::Vector3 p = player->transform().position();
        // Truncates to whole blocks to bound the scan. A radius of 0.9 scans just the one cell
        // above the player's, while 2.7 scans 5 by 5 cells centred on it.
        const int r = static_cast<int>(radius);
        // The touch reaches one block beyond the drawn ring: at a radius of 2.7 it is 3.7 block
        // sizes.
        const float reach = (radius + 1.0f) * Block::Size;
        for (int i = -r; i <= r; ++i) {
            for (int j = -r; j <= r; ++j) {
                const Block block = world->GetBlock(x + i, y + 1 + j);
                if (!IsCandidate(block)) {
                    continue;
                }
                engine::Vector3 point = World::WorldPosition(block.X(), block.Y());
                if (block.Item() == BlockItem::Coin) {
                    // A coin is measured one block above its cell's position, so the height that
                    // counts is not that of the cell holding it.
                    point.y += Block::Size;
                }
                // Cuts the scanned square down to a circle. A block out of reach is not marked as
                // visited, so a later update with a larger radius can still take it.
                if (std::hypot(point.x - p.x, point.y - p.y) > reach || visited.contains(block)) {
                    continue;
                }
                // Marked before the touch, so a block is handled once per growth even when onTouch
                // finds nothing to do.
                visited.insert(block);
                onTouch(block);
            }
        }
    }
    drawLine();
}

// The two halves are independent: one block can give its coin to Mantis and also have its hazard
// switched off.
void QGrowingCircleEffect::onTouch(const Block& block) {
    if (mantisEquipped() && block.Item() == BlockItem::Coin) {
        if (QPlayer* player = QPlayer::Instance.Get()) {
            player->CollectCoin(block.X(), block.Y(), true);
        }
    }
    const BlockType type = block.Type();
    if (!zapkinEquipped() || (!IsTurret(type) && type != BlockType::Mine)) {
        return;
    }
    QWorldManager* view = QWorldManager::Instance.Get();
    engine::GameObject* object = view != nullptr ? view->InspectBlock(block.X(), block.Y()) : nullptr;
    QHazardBlock* hazard = object != nullptr ? object->GetComponentInChildren<QHazardBlock>() : nullptr;
    // The hazard lives on the cell's game object, not in the block data, so there may be none to
    // find. The block is already in visited and is not retried on the next update.
    if (hazard == nullptr) {
        engine::Log::Warning(engine::Format("The aura found no hazard object at ({0}, {1}); the cell is skipped",
                                            block.X(), block.Y()));
        return;
    }
    hazard->DisableForZapkin();
    // Mines are disabled too, but the event is raised for turrets alone.
    if (IsTurret(type)) {
        PlayerManager::OnZapkinTurretHack.Raise();
    }
}

void QGrowingCircleEffect::drawLine() {
    engine::LineRenderer* ring = line.Get();
    if (ring == nullptr) {
        return;
    }
    const float size = radius * Block::Size;
    for (int k = 0; k <= segments; ++k) {
        // Steps of 2 degrees starting at 20, measured from straight up towards the right. The last
        // point, k = 180, lies at 380 degrees, the same direction as 20, which closes the ring.
        const float a = static_cast<float>(20 + 2 * k) * std::numbers::pi_v<float> / 180.0f;
        ring->SetPosition(k, {size * std::sin(a), size * std::cos(a), 0.0f});
    }
}

// The common teardown, also called when nothing is running, as on disabling. The radius keeps its
// last value until restartGrowSequence sets it to 0.
void QGrowingCircleEffect::resetTween() {
    EngineUtilities::SafeStopRoutine(engine::Ref<engine::Component>(this), growEndRoutine);
    killEffects();
    growTween.Kill();
    growTween = {};
    // Lets the next growth touch the same blocks again.
    visited.clear();
    killLine();
}

// The fields are cleared at once, so a restart within the fade takes fresh effects and a second reset
// cannot release the same effect twice.
void QGrowingCircleEffect::killEffects() {
    QEffectsPool* effects = QEffectsPool::Instance.Get();
    if (engine::GameObject* effect = mantisLoopEffect.Get()) {
        // Without the effects pool object a null pool is passed on, and the effect is destroyed
        // after its fade instead of being released.
        fadeAndRelease(*effect, effects != nullptr ? effects->MantisLoopPool : nullptr);
    }
    if (engine::GameObject* effect = zapkinLoopEffect.Get()) {
        fadeAndRelease(*effect, effects != nullptr ? effects->ZapkinLoopPool : nullptr);
    }
    mantisLoopEffect.Reset();
    zapkinLoopEffect.Reset();
    for (LoopSound* sound : {&mantisLoopSfx, &zapkinLoopSfx}) {
        if (*sound != nullptr) {
            (*sound)->Stop(fadeOutTime);
            sound->reset();
        }
    }
}

// Static, and its callback holds only weak or Ref handles, because the fade can end after the aura
// or the pool is gone.
void QGrowingCircleEffect::fadeAndRelease(engine::GameObject& effect, const std::shared_ptr<ObjectPool>& pool) {
    const std::weak_ptr<ObjectPool> owner = pool;
    const engine::Ref<engine::GameObject> object(effect);
    auto* skeleton = effect.GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true);
    const auto release = [owner, object, skeleton = engine::Ref<engine::skeleton::SkeletonAnimation>(skeleton)] {
        if (engine::skeleton::SkeletonAnimation* s = skeleton.Get()) {
            engine::Color colour = s->GetColor();
            // Restores full opacity before the object goes back, or its next user would get an
            // invisible effect.
            colour.a = 1.0f;
            s->SetColor(colour);
        }
        if (const auto live = owner.lock()) {
            live->Release(object);
        } else {
            engine::Destroy(object);
        }
    };
    // With no skeleton there is nothing to fade, so the effect is released at once.
    if (skeleton == nullptr) {
        release();
        return;
    }
    SkeletonUtilities::DOFade(*skeleton, 0.0f, fadeOutTime).OnComplete(release);
}

void QGrowingCircleEffect::killLine() {
    engine::LineRenderer* ring = line.Get();
    if (ring == nullptr) {
        return;
    }
    if (!lineColours) {
        lineColours = std::pair{ring->startColor(), ring->endColor()};
    }
    // Stops an earlier fade, so that two tweens do not write the ring's colours at the same time.
    lineFade.Kill();
    // The fade begins at the colours shown now, not at the ring's own, so a reset in mid-fade
    // causes no jump. A ring at alpha 0.5 goes from 0.5 to 0.
    const engine::Color fromStart = ring->startColor();
    const engine::Color fromEnd = ring->endColor();
    const engine::Color ownStart = lineColours->first;
    const engine::Color ownEnd = lineColours->second;
    // Shared by the getter and the setter, so the tweened value lives as long as the tween does.
    auto level = std::make_shared<float>(0.0f);
    const engine::Ref<engine::LineRenderer> target(ring);
    lineFade = tw::To<float>([level] { return *level; },
                             [level, target, fromStart, fromEnd](const float& t) {
                                 *level = t;
                                 if (engine::LineRenderer* r = target.Get()) {
                                     r->SetStartColor(Mix(fromStart, Transparent(fromStart), t));
                                     r->SetEndColor(Mix(fromEnd, Transparent(fromEnd), t));
                                 }
                             },
                             1.0f, fadeOutTime)
                   .SetTarget(*ring)
                   .SetEase(tw::Ease::Linear)
                   .OnComplete([target, ownStart, ownEnd] {
                       if (engine::LineRenderer* r = target.Get()) {
                           // The own colours come back as the ring is switched off, so onStart
                           // only has to enable it.
                           r->SetStartColor(ownStart);
                           r->SetEndColor(ownEnd);
                           r->SetEnabled(false);
                       }
                   });
}

} // namespace game
