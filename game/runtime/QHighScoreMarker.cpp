/*
 * Stands a scrolling banner at the row of the best score and plays one celebration when the run
 * climbs past it. Start hands the set-up to a coroutine, which removes the component when there is
 * nothing to celebrate and otherwise waits for the world before placing the banner. The static
 * calls reach the marker through Instance and do nothing without one.
 */
#include "game/runtime/QHighScoreMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "game/feedback/QTextSlammer.h"
#include "game/feedback/QZubAudioManager.h"
#include "game/framework/QGameManager.h"
#include "game/progression/PlayerManager.h"
#include "game/world/World.h"
#include "game/world/WorldGeneration.h"

#include <cstdint>

namespace game {

namespace {

constexpr float RowHeight = 192.0f;
// Half a row above the best row's top, so the banner sits over the cell the player must pass.
constexpr float BannerLift = 288.0f;
constexpr float ScrollDistance = 1000.0f;
constexpr float ScrollTime = 10.0f;

bool InSecretRoom() {
    const World* world = World::Instance();
    return world != nullptr && world->IsCurrentMapASecretRoom();
}

// The best score lies beyond this world's portal, so this world never reaches it.
bool BestBeyondThisWorld() {
    // Widened to 64 bits so the sum cannot wrap. With the portal at row 200 and 300 rows already
    // climbed the reach is 500: a best of 501 lies beyond, one of 500 does not.
    const std::int64_t reach =
        std::int64_t{WorldGeneration::PortalY()} + std::int64_t{PlayerManager::TotalHeight()};
    return reach < std::int64_t{PlayerManager::Instance().BestScore};
}

} // namespace

void QHighScoreMarker::Awake() {
    Instance = this;
}

void QHighScoreMarker::OnDestroy() {
    // A newer marker may have taken the slot in Awake; an older one must not clear it.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

void QHighScoreMarker::Start() {
    StartRoutine(startRoutine());
}

engine::Routine QHighScoreMarker::startRoutine() {
    if (QGameManager::ComingFromTutorial) {
        TriggeredHighscoreThisRun = true;
    }
    if (BestBeyondThisWorld() || !PlayerManager::Instance().HasFinishedTutorial || TriggeredHighscoreThisRun) {
        engine::Destroy(*this);
        co_return;
    }
    // InSecretRoom answers false without a world, so the banner's visibility has to wait for one.
    while (World::Instance() == nullptr) {
        co_await engine::NextFrame();
    }
    engine::Transform* banner = bannerParent.Get();
    if (banner != nullptr) {
        const std::uint32_t best = PlayerManager::Instance().BestScore;
        // The best row counted within this world: a best of 120 at a total height of 100 gives 21,
        // so the banner's y is 21 * 192 + 288 = 4320.
        const std::uint32_t rows = best - PlayerManager::TotalHeight() + 1u;
        const engine::Camera* camera = engine::Camera::main();
        const float x = camera != nullptr ? camera->transform().position().x : banner->position().x;
        banner->SetPosition({x, static_cast<float>(rows) * RowHeight + BannerLift, 0});
        banner->gameObject().SetActive(!InSecretRoom() && best != 0);
        // Incremental loops each start where the last ended, so the banner drifts on without
        // jumping back.
        scrollingTween = engine::tween::DOLocalMoveX(*banner, ScrollDistance, ScrollTime)
                             .SetRelative()
                             .SetEase(engine::tween::Ease::Linear)
                             .SetLoops(-1, engine::tween::LoopType::Incremental);
    }
    SetVisualStateBasedOnHeight(false);
}

bool QHighScoreMarker::bannerShowing() const {
    const engine::Transform* banner = bannerParent.Get();
    return banner != nullptr && banner->gameObject().activeInHierarchy();
}

void QHighScoreMarker::celebrationTest(bool fromMotion) const {
    const std::uint32_t best = PlayerManager::Instance().BestScore;
    // A best of 50 at the start needs a height of 51, since 50 merely equals it; 64 bits keep the
    // + 1 from wrapping.
    const bool passed = best == 0 || InSecretRoom() ||
                        std::uint64_t{PlayerManager::TotalHeight()} >= std::uint64_t{PlayerManager::BestScoreAtStart} + 1;
    if (!passed || best == 0 || !bannerShowing() || !fromMotion || TriggeredHighscoreThisRun) {
        return;
    }
    TriggeredHighscoreThisRun = true;
    QTextSlammer::DoTextSlam(HighScoreTerm, true);
    if (QZubAudioManager* audio = QZubAudioManager::Instance.Get()) {
        audio->PlayNewBestSting();
    }
}

void QHighScoreMarker::SetVisualStateBasedOnHeight(bool fromMotion) {
    if (const QHighScoreMarker* marker = Instance.Get()) {
        marker->celebrationTest(fromMotion);
    }
}

void QHighScoreMarker::PauseScrolling(bool pause) {
    const QHighScoreMarker* marker = Instance.Get();
    if (marker == nullptr || !marker->scrollingTween) {
        return;
    }
    if (pause) {
        marker->scrollingTween.Pause();
    } else {
        marker->scrollingTween.Play();
    }
}

void QHighScoreMarker::TurnOffVisuals() {
    if (engine::Transform* banner = bannerParent.Get()) {
        banner->gameObject().SetActive(false);
    }
}

} // namespace game
