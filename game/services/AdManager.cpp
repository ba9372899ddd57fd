/*
 * Runs one rewarded video from request to outcome, and keeps the saved countdowns that space out
 * the offers. PlayAdForType hides and mutes the game, then hands AdProvider two callbacks;
 * whichever runs restores the game first and reports the outcome afterwards. What was hidden is
 * kept in a static list outside the saved record, so HideGame must come before ShowAd, and
 * RestoreGame empties the list. The countdown methods and the audio flag go through Instance(), so
 * they follow the record when SetInstance replaces it.
 */
#include "game/services/AdManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/feedback/QAudioManager.h"
#include "game/framework/QGameManager.h"
#include "game/framework/Zub2RandomUtilities.h"
#include "game/progression/PlayerManager.h"
#include "game/services/AdProvider.h"
#include "game/ui/QResultsOverlay.h"

#include <utility>
#include <vector>

namespace game {

namespace {

// Returned by reference so that SharedInstance and SetInstance can assign to the holder itself.
std::shared_ptr<AdManager>& CurrentRecord() {
    static std::shared_ptr<AdManager> record;
    return record;
}

// What the current video hid; never saved.
struct HiddenGame {
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Ref<engine::Canvas>> canvases;
};

HiddenGame& Hidden() {
    static HiddenGame hidden;
    return hidden;
}

template <class T> void EnableAll(const std::vector<engine::Ref<T>>& components) {
    for (const engine::Ref<T>& component : components) {
        if (component) {
            component->SetEnabled(true);
        }
    }
}

// Works on the record's field in place: 2 becomes 1, then 0, and then stays 0. A negative value
// that was set from outside is returned unchanged.
std::int32_t Decrement(std::int32_t& countdown) {
    if (countdown > 0) {
        --countdown;
    }
    return countdown;
}

} // namespace

// The returned holder can be filled after this call, because AdProvider never runs the reward
// inside ShowAd. The cancel handler has to be passed in up front, since it may run before this
// call returns.
std::shared_ptr<CallbackHelper> AdManager::PlayAdForType(KXAdType type, bool,
                                                         CallbackHelper::CallbackType onCancelled) {
    auto rewarded = std::make_shared<CallbackHelper>();
    auto cancelled = std::make_shared<CallbackHelper>();
    if (onCancelled) {
        cancelled->Add(std::move(onCancelled));
    }
    // The countdown restarts as soon as a revive video is requested, whether or not it ends in a
    // reward.
    if (type == KXAdType::Revive) {
        ResetRoundsSinceLastReviveOpportunity();
    }
    // Hiding must come before ShowAd: with no video, the close callback runs inside ShowAd and
    // needs the filled lists to restore from.
    HideGame();
    QAudioManager::ForceMuteAudio(true);
    Instance().AudioDisabledForAds = true;
    // Both callbacks are copied into the provider, so the flag lives on the heap, where every copy
    // sees the same value.
    auto closedRan = std::make_shared<bool>(false);
    AdProvider::ShowAd(
        [cancelled, closedRan] {
            RestoreGame();
            *closedRan = true;
            cancelled->Invoke();
        },
        [type, rewarded, closedRan] {
            // The cancel path already gave up on the revive (the death went on): a revive now would be a
            // second outcome of one video. A late earned spin harms nothing and is still given.
            if (type == KXAdType::Revive && *closedRan) {
                engine::Log::Warning("Rewarded video: the revive reward came after the close; it is ignored");
                return;
            }
            // When an earned reward follows a close, this is the second restore. The lists are
            // empty by then, so only the listener, the overlay and the mute are set again.
            RestoreGame();
            if (type == KXAdType::EarnResults) {
                QResultsOverlay::OnEarnAdWatched();
            } else {
                // Each type other than EarnResults ends here, so a new ad type needs its own
                // branch.
                PlayerManager::Revive(true);
            }
            rewarded->Invoke();
        });
    return rewarded;
}

// Adds to the hidden lists without clearing them, so a second call before a restore keeps what the
// first one recorded.
void AdManager::HideGame() {
    HiddenGame& hidden = Hidden();
    for (engine::Renderer* renderer : engine::GameObject::FindObjectsOfType<engine::Renderer>()) {
        // Only renderers that are on are recorded, so one that was already off stays off after the
        // video.
        if (renderer->enabled()) {
            hidden.renderers.emplace_back(renderer);
            renderer->SetEnabled(false);
        }
    }
    for (engine::Text* text : engine::GameObject::FindObjectsOfType<engine::Text>()) {
        hidden.texts.emplace_back(text);
        text->SetEnabled(false);
    }
    for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
        hidden.canvases.emplace_back(canvas);
        canvas->SetEnabled(false);
    }
    if (auto* listener = engine::GameObject::FindObjectOfType<engine::AudioListener>()) {
        listener->SetEnabled(false);
    }
    if (QGameManager* game = QGameManager::Instance.Get(); game != nullptr && game->BlackOverlayForAds) {
        game->BlackOverlayForAds->SetActive(true);
    }
}

// Texts and canvases come back on even when they were off before the video; our scenes hide them through
// their objects instead.
void AdManager::RestoreGame() {
    // Taking the lists out leaves empty ones behind, so a repeated restore switches no component
    // on twice.
    HiddenGame hidden = std::exchange(Hidden(), {});
    EnableAll(hidden.renderers);
    EnableAll(hidden.texts);
    EnableAll(hidden.canvases);
    if (auto* listener = engine::GameObject::FindObjectOfType<engine::AudioListener>()) {
        listener->SetEnabled(true);
    }
    if (QGameManager* game = QGameManager::Instance.Get(); game != nullptr && game->BlackOverlayForAds) {
        game->BlackOverlayForAds->SetActive(false);
    }
    QAudioManager::ForceMuteAudio(false);
    // The record is looked up again here, so the flag is cleared on the current one even if it was
    // replaced during the video.
    Instance().AudioDisabledForAds = false;
}

std::int32_t AdManager::RoundsSinceLastEarnOpportunity() {
    return Instance().roundsSinceLastEarnOpportunity;
}

void AdManager::SetRoundsSinceLastEarnOpportunity(std::int32_t rounds) {
    Instance().roundsSinceLastEarnOpportunity = rounds;
}

std::int32_t AdManager::RoundsSinceLastReviveOpportunity() {
    return Instance().roundsSinceLastReviveOpportunity;
}

void AdManager::SetRoundsSinceLastReviveOpportunity(std::int32_t rounds) {
    Instance().roundsSinceLastReviveOpportunity = rounds;
}

std::int32_t AdManager::DecrementRoundsSinceLastEarnOpportunity() {
    return Decrement(Instance().roundsSinceLastEarnOpportunity);
}

std::int32_t AdManager::DecrementRoundsSinceLastReviveOpportunity() {
    return Decrement(Instance().roundsSinceLastReviveOpportunity);
}

void AdManager::ResetRoundsSinceLastEarnOpportunity() {
    // The upper bound is excluded: Next(1, 3) gives 1 or 2.
    Instance().roundsSinceLastEarnOpportunity = Zub2RandomUtilities::SharedRandom().Next(1, 3);
}

void AdManager::ResetRoundsSinceLastReviveOpportunity() {
    Instance().roundsSinceLastReviveOpportunity = Zub2RandomUtilities::SharedRandom().Next(1, 4);
}

AdManager& AdManager::Instance() {
    return *SharedInstance();
}

std::shared_ptr<AdManager> AdManager::SharedInstance() {
    auto& record = CurrentRecord();
    if (!record) {
        record = std::make_shared<AdManager>();
    }
    return record;
}

// A reference taken from Instance() must not be kept across this call, because the old record goes
// away with its last owner. A null argument still leaves a usable record, so Instance() can
// dereference without a check.
void AdManager::SetInstance(std::shared_ptr<AdManager> record) {
    CurrentRecord() = record ? std::move(record) : std::make_shared<AdManager>();
}

} // namespace game
