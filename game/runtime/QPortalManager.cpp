/*
 * Plays the passage between worlds as two routines on one manager that lives through the scene
 * reload. departure() flickers the screen, raises a copy of the player over the backdrops, saves
 * and asks for the gameplay scene; if that is refused, abandon() ends the passage. arrival() must
 * run on the same manager, since it goes on with the copy, the loop sound and the interface camera
 * that departure() left in its fields, and it ends by destroying the camera and the manager. Both
 * use placeFlash and releaseFlash around their flicker, whose steps last flashInterval each.
 */
#include "game/runtime/QPortalManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Shortcuts.h"
#include "game/creatures/QCritterManager.h"
#include "game/feedback/QCharacterBlinker.h"
#include "game/feedback/QEffectsPool.h"
#include "game/feedback/QScreenFlasher.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/feedback/SkeletonUtilities.h"
#include "game/framework/KXTime.h"
#include "game/framework/QEmptySceneGarbageCollector.h"
#include "game/framework/QGameManager.h"
#include "game/player/QPlayer.h"
#include "game/progression/PlayerManager.h"
#include "game/progression/SaveLoadManager.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using engine::skeleton::SkeletonAnimation;

constexpr int InterfaceLayer = 5;
constexpr float FlashAbovePlayer = 90.0f;
// The copy starts this far below the manager and rises by the same amount, so it ends at local
// height 0; the later sink of 200 leaves it at -200.
constexpr float CopyDrop = 1000.0f;
constexpr float CopyRiseTime = 1.5f;
constexpr float WhiteOutTime = 0.75f;
constexpr float BlinkForAges = 100.0f;
constexpr float BeforeRise = 0.25f;
constexpr float ArrivalWait = 0.5f;
constexpr float BackdropFadeTime = 0.5f;
// Counted from the start of the backdrop fade, not its end: 0.25 here plus the 0.25 of the sink
// make up the 0.5 of the fade, so both finish together.
constexpr float AfterBackdropFade = 0.25f;
constexpr float CopySink = 200.0f;
constexpr float CopySinkTime = 0.25f;

void WhiteOn() {
    if (QScreenFlasher* flasher = QScreenFlasher::Instance.Get()) {
        flasher->FadeWhiteIn(0);
    }
}

void WhiteOff() {
    if (QScreenFlasher* flasher = QScreenFlasher::Instance.Get()) {
        flasher->FadeWhiteOut(0);
    }
}

void BlackOn() {
    if (QScreenFlasher* flasher = QScreenFlasher::Instance.Get()) {
        flasher->FadeBlackIn(0);
    }
}

// A layer is set on one object at a time, so the children are walked as well; otherwise parts of
// the flash would stay on their old layer.
void SetLayerOfTree(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform().children()) {
        SetLayerOfTree(child->gameObject(), layer);
    }
}

SkeletonAnimation* SkeletonOf(engine::GameObject* object) {
    return object != nullptr ? object->GetComponentInChildren<SkeletonAnimation>(true) : nullptr;
}

void SetFlashColor(engine::GameObject* flash, const engine::Color& color) {
    if (SkeletonAnimation* skeleton = SkeletonOf(flash)) {
        skeleton->SetColor(color);
    }
}

// The player's look: the first child of its object.
void ShowPlayerLook(bool shown) {
    QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr || player->transform().childCount() == 0) {
        return;
    }
    player->transform().GetChild(0)->gameObject().SetActive(shown);
}

} // namespace

int QPortalManager::FlickerCycles(float clipLength) {
    constexpr double cycle = 2.0 * static_cast<double>(flashInterval);
    // A clip of an exact number of cycles must not gain one from rounding.
    constexpr double slack = 1e-6;
    // With a clip of 0.4 the float values divide to about 5.0000002, which would round up to 6
    // cycles; less the slack it gives 5. A clip of 0.41 gives 5.125 and so 6.
    const double cycles = std::ceil(static_cast<double>(clipLength) / cycle - slack);
    // A length of 0 still gives one cycle, and the cap keeps the value within what an int can hold
    // before the cast.
    return std::max(1, static_cast<int>(std::min(cycles, 1e6)));
}

void QPortalManager::Awake() {
    // The manager that ran the departure holds the copy, the sound and the camera the arrival
    // needs, so a later one must not take its place.
    if (!Instance) {
        Instance = this;
    }
}

engine::RoutineHandle QPortalManager::StartTransition() {
    return StartRoutine(departure());
}

engine::RoutineHandle QPortalManager::EndTransition() {
    return StartRoutine(arrival());
}

engine::GameObject* QPortalManager::placeFlash(int& cycles) {
    // Set before anything can fail, so the callers' flicker loops run once even when no flash
    // comes back.
    cycles = 1;
    const QEffectsPool* effects = QEffectsPool::Instance.Get();
    if (effects == nullptr || !effects->PortalFlashPool) {
        engine::Log::Warning("The portal flash has no effects pool; the screen flickers without it");
        return nullptr;
    }
    engine::GameObject& flash = effects->PortalFlashPool->Acquire();
    if (SkeletonAnimation* skeleton = SkeletonOf(&flash)) {
        skeleton->state().SetAnimation(0, PortalFlashClip, false);
        cycles = FlickerCycles(SkeletonUtilities::GetTimeForClip(*skeleton, PortalFlashClip));
    }
    engine::Vector3 at = flash.transform().position();
    if (const QPlayer* player = QPlayer::Instance.Get()) {
        at = player->transform().position() + engine::Vector3{0, FlashAbovePlayer, 0};
        const engine::Camera* main = engine::Camera::main();
        const engine::Camera* ui = uiCamera.Get();
        if (main != nullptr && ui != nullptr) {
            // The player is seen by the main camera but the flash lies on the interface layer, so
            // the point goes through screen coordinates to where the interface camera shows it at
            // the same spot.
            at = ui->ScreenToWorldPoint(main->WorldToScreenPoint(at));
            at.z = 0;
        }
    }
    flash.transform().SetPosition(at);
    SetLayerOfTree(flash, InterfaceLayer);
    flash.transform().SetParent(&transform(), true);
    return &flash;
}

void QPortalManager::releaseFlash(engine::GameObject* flash) const {
    const QEffectsPool* effects = QEffectsPool::Instance.Get();
    if (flash == nullptr) {
        return;
    }
    if (effects != nullptr && effects->PortalFlashPool) {
        effects->PortalFlashPool->Release(flash);
    } else {
        engine::Destroy(*flash);
    }
}

void QPortalManager::makePlayerCopy() {
    QPlayer* player = QPlayer::Instance.Get();
    if (player == nullptr) {
        engine::Log::Warning("The portal has no player to show rising");
        return;
    }
    // The engine's copy leaves the player component out, so the copy never becomes QPlayer.Instance.
    engine::GameObject& copy = engine::Instantiate(player->gameObject());
    copy.SetLayer(InterfaceLayer);
    if (copy.transform().childCount() > 0) {
        copy.transform().GetChild(0)->gameObject().SetLayer(InterfaceLayer);
    }
    copy.transform().SetParent(&transform(), false);
    copy.transform().SetLocalPosition({0, 0, 0});
    // A relative move of no duration, completed at once, so the copy is already at -1000 when
    // departure() starts the rise.
    engine::tween::DOLocalMoveY(copy.transform(), -CopyDrop, 0).SetRelative().Complete();
    if (auto* look = copy.GetComponentInChildren<engine::MeshRenderer>(true)) {
        look->SetSortingLayerName("Portal");
        look->SetSortingOrder(1);
    }
    if (SkeletonAnimation* skeleton = copy.GetComponentInChildren<SkeletonAnimation>(true)) {
        skeleton->state().SetAnimation(0, QPlayer::jumpMiddleClip, true);
    }
    playerCopy = copy;
}

// With false the objects go into the active scene, so they are unloaded with it again like
// ordinary ones.
void QPortalManager::keepAcrossLoads(bool keep) {
    engine::GameObject* camera = uiCamera ? &uiCamera->gameObject() : nullptr;
    for (engine::GameObject* object : {&gameObject(), camera}) {
        if (object == nullptr) {
            continue;
        }
        if (keep) {
            engine::SceneManager::DontDestroyOnLoad(*object);
        } else {
            engine::SceneManager::MoveGameObjectToScene(*object, engine::SceneManager::GetActiveScene());
        }
    }
}

// A refused reload would leave input held for ever and a stray arrival in a later gameplay scene.
void QPortalManager::abandon() {
    engine::Log::Warning("The portal's reload was refused, since a scene switch already runs; the passage "
                         "is abandoned");
    InTransition = false;
    if (aw) {
        aw->Stop();
        aw.reset();
    }
    keepAcrossLoads(false);
}

engine::Routine QPortalManager::departure() {
    InTransition = true;
    WhiteOn();
    QAudioManager::CreateAndPlaySfx(portalStartSfx, 1, 1, 0);
    aw = QAudioManager::CreateSfx(portalLoopSfx);
    if (aw) {
        aw->SetLoop(true).Play();
    }
    co_await KXTime::WaitForSeconds(flashInterval);

    if (QGameManager* manager = QGameManager::Instance.Get()) {
        manager->TurnOffRadius();
    }
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->StopMainMusicAndAmbience(0);
    }
    // keepAcrossLoads and placeFlash both read uiCamera, so it is looked up before them; without
    // the tagged object it is null and both go on without it.
    engine::GameObject* cameraObject = engine::GameObject::FindWithTag("UICamera");
    uiCamera = cameraObject != nullptr ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    keepAcrossLoads(true);
    int cycles = 1;
    engine::GameObject* flash = placeFlash(cycles);
    WhiteOff();
    SetFlashColor(flash, engine::Color::White());
    co_await KXTime::WaitForSeconds(flashInterval);

    // The white flash above and each black one here make one cycle: with cycles at 2 the flash
    // goes white, black, white, black, which is four intervals or 0.16 seconds. The loop leaves
    // after a black flash, with the screen white.
    for (int cycle = 1;; ++cycle) {
        WhiteOn();
        SetFlashColor(flash, engine::Color::Black());
        co_await KXTime::WaitForSeconds(flashInterval);
        if (cycle >= cycles) {
            break;
        }
        WhiteOff();
        SetFlashColor(flash, engine::Color::White());
        co_await KXTime::WaitForSeconds(flashInterval);
    }
    BlackOn();
    // Returned before the reload, since the flash hangs under the manager and would be carried
    // along.
    releaseFlash(flash);
    co_await KXTime::WaitForSeconds(flashInterval);

    // The backdrops and the copy are set up behind full white, which then clears in 0.75 seconds,
    // half of the 1.5 the rise takes.
    WhiteOn();
    for (const auto& backdrop : portalBgs) {
        if (backdrop) {
            backdrop->gameObject().SetActive(true);
        }
    }
    makePlayerCopy();
    co_await engine::NextFrame();

    if (playerCopy) {
        QCharacterBlinker::AddBlinkForDuration(*playerCopy, BlinkForAges, BlinkForAges);
    }
    co_await KXTime::WaitForSeconds(BeforeRise);

    if (playerCopy) {
        engine::tween::DOLocalMoveY(playerCopy->transform(), CopyDrop, CopyRiseTime)
            .SetRelative()
            .SetEase(engine::tween::Ease::OutQuad);
    }
    if (QScreenFlasher* flasher = QScreenFlasher::Instance.Get()) {
        flasher->FadeWhiteOut(WhiteOutTime);
    }
    co_await KXTime::WaitForSeconds(CopyRiseTime);

    SaveLoadManager::SaveImmediateIfSaving();
    if (!QEmptySceneGarbageCollector::GoToScene("gameplay")) {
        abandon();
    }
}

engine::Routine QPortalManager::arrival() {
    co_await KXTime::WaitForSeconds(ArrivalWait);
    if (QCritterManager* critters = QCritterManager::Instance.Get()) {
        co_await KXTime::WaitForSeconds(critters->HideCrittersWithFlash());
    }

    // The copy stands in for the player until it is destroyed below, so the real look stays hidden
    // or two would show.
    ShowPlayerLook(false);
    for (const auto& backdrop : portalBgs) {
        if (SkeletonAnimation* skeleton = backdrop.Get()) {
            // The routine does not wait for the fade to end, so the callback holds a handle and
            // checks that the object still exists.
            engine::Ref<engine::GameObject> object(skeleton->gameObject());
            SkeletonUtilities::DOFade(*skeleton, 0, BackdropFadeTime).OnComplete([object] {
                if (object) {
                    object->SetActive(false);
                }
            });
        }
    }
    co_await KXTime::WaitForSeconds(AfterBackdropFade);

    if (playerCopy) {
        engine::tween::DOLocalMoveY(playerCopy->transform(), -CopySink, CopySinkTime)
            .SetRelative()
            .SetEase(engine::tween::Ease::InOutQuad);
    }
    co_await KXTime::WaitForSeconds(CopySinkTime);

    BlackOn();
    if (aw) {
        aw->Stop();
        aw.reset();
    }
    QAudioManager::CreateAndPlaySfx(portalEndSfx, 1, 1, 0);
    co_await KXTime::WaitForSeconds(flashInterval);

    engine::Destroy(playerCopy);
    playerCopy = nullptr;
    ShowPlayerLook(true);
    int cycles = 1;
    engine::GameObject* flash = placeFlash(cycles);
    WhiteOn();
    SetFlashColor(flash, engine::Color::Black());
    co_await KXTime::WaitForSeconds(flashInterval);

    // The mirror of the departure's flicker: it starts on a black flash and leaves after a white
    // one, so the last thing done to the screen is WhiteOff.
    for (int cycle = 1;; ++cycle) {
        WhiteOff();
        SetFlashColor(flash, engine::Color::White());
        co_await KXTime::WaitForSeconds(flashInterval);
        if (cycle >= cycles) {
            break;
        }
        WhiteOn();
        SetFlashColor(flash, engine::Color::Black());
        co_await KXTime::WaitForSeconds(flashInterval);
    }
    releaseFlash(flash);
    QCritterManager::MoveAndShowCrittersWithFlash();
    // Cleared before the event is raised, so a listener run by it already finds the passage over.
    InTransition = false;
    if (QGameManager::ComingFromTutorial) {
        QGameManager::ComingFromTutorial = false;
    } else {
        PlayerManager::OnPortalTaken.Raise();
    }
    QGameManager::UnpauseRunTimer();
    if (uiCamera) {
        engine::Destroy(uiCamera->gameObject());
    }
    engine::Destroy(gameObject());
}

} // namespace game
