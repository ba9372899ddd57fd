/*
 * Carries rewarded-video events from the SDK's thread to the main thread. ShowAd stores the two
 * callbacks and starts the video; the SDK handlers then update the shared state and queue one of
 * them, and Update takes the queue and runs it. Awake picks the one wrapper in charge and resets
 * the state, and Start sets the ad unit and the handlers before it asks for the first video. Each
 * close or reward requests the next video. The lock is held only while the state is read or
 * changed, never during a call into the SDK or a game callback.
 */
#include "game/services/AdProvider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformServices.h"

#include <mutex>
#include <utility>

namespace game {
namespace {

// Everything the SDK's thread and the main thread share. The SDK's handlers read and write only this and
// call the SDK that raised them, so they never reach a component that may be gone.
struct SharedState {
    // Guards every field below; take it for reads as well as writes.
    std::mutex lock;
    bool isPlaying = false;
    // Set by a reward so that the close that follows it queues nothing.
    bool didReward = false;
    AdProvider::Event onClosed;
    AdProvider::Event onRewarded;
    // Filled by the SDK handlers and QueueCallback, and emptied by Update.
    std::vector<AdProvider::Event> queue;
    // A copy of the wrapper's ad unit, so that the handlers need not read the component.
    std::string adUnit;
};

SharedState& Shared() {
    static SharedState state;
    return state;
}

engine::Ref<AdProvider>& InCharge() {
    static engine::Ref<AdProvider> provider;
    return provider;
}

// Call this without holding the lock, since it enters the SDK. An empty unit requests nothing.
void RequestOn(engine::RewardedAdSdk& sdk, const std::string& adUnit) {
    if (adUnit.empty()) {
        return;
    }
    sdk.LoadRewardedVideo(engine::AdRequest{.childDirected = true}, adUnit);
    engine::Log::Info("adUnit: " + adUnit);
}

// Returns a copy, so the caller can use the text after the lock is released.
std::string CurrentAdUnit() {
    SharedState& shared = Shared();
    std::lock_guard guard(shared.lock);
    return shared.adUnit;
}

} // namespace

AdProvider::PlayingFlag::operator bool() const {
    SharedState& shared = Shared();
    std::lock_guard guard(shared.lock);
    return shared.isPlaying;
}

AdProvider::PlayingFlag& AdProvider::PlayingFlag::operator=(bool playing) {
    SharedState& shared = Shared();
    std::lock_guard guard(shared.lock);
    shared.isPlaying = playing;
    return *this;
}

engine::Ref<AdProvider> AdProvider::Instance() {
    return InCharge();
}

// The pointer leads into Platforms, so it is valid only until that list changes.
const Platform* AdProvider::platform() const {
    const std::string_view running = engine::Application::Platform();
    for (const Platform& record : Platforms) {
        if (record.RuntimePlatform == running) {
            return &record;
        }
    }
    return nullptr;
}

// On an unlisted platform this gives the placeholder text, which is not empty and so passes the
// check in Start. A listed record with an empty id makes Start skip Initialize.
std::string AdProvider::appId() const {
    const Platform* record = platform();
    return record != nullptr ? record->AppId : UnexpectedPlatform;
}

std::string AdProvider::adUnit() const {
    const Platform* record = platform();
    return record != nullptr ? record->AdUnitId : UnexpectedPlatform;
}

void AdProvider::Awake() {
    // A later wrapper leaves before it touches the shared state, so a video in progress keeps its
    // callbacks.
    if (InCharge() && InCharge().Get() != this) {
        engine::Destroy(*this);
        return;
    }
    InCharge() = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    SharedState& shared = Shared();
    std::lock_guard guard(shared.lock);
    // The state is static and outlives its wrapper, so a new one clears what an earlier one left
    // behind.
    shared.isPlaying = false;
    shared.didReward = false;
    shared.onClosed = nullptr;
    shared.onRewarded = nullptr;
    shared.queue.clear();
    shared.adUnit.clear();
}

// The records are set after the component is added, so the SDK starts here.
void AdProvider::Start() {
    if (InCharge().Get() != this) {
        return;
    }
    engine::RewardedAdSdk& sdk = engine::PlatformServices::Ads();
    const std::string id = appId();
    {
        SharedState& shared = Shared();
        std::lock_guard guard(shared.lock);
        // Stored before Subscribe, because the handlers read the unit from the shared state.
        shared.adUnit = adUnit();
    }
    if (!id.empty()) {
        sdk.Initialize(id);
        engine::Log::Info("appId: " + id);
    }
    // The handlers are set before the first request, so a failure of that load is already
    // reported.
    Subscribe(sdk);
    RequestRewardedAd();
}

// The handlers capture the SDK and not this component. Close and reward may come in either order:
// reward first, and the close queues nothing; close first, and the reward replaces the queued
// close if Update has not taken it yet. If Update has, both callbacks run, and the receiver must
// cope with that.
void AdProvider::Subscribe(engine::RewardedAdSdk& sdk) {
    engine::RewardedAdSdk* source = &sdk;
    engine::RewardedAdCallbacks callbacks;
    callbacks.onFailedToLoad = [](const std::string& message) {
        engine::Log::Warning("OnAdFailedToLoad: " + message);
    };
    callbacks.onClosed = [source] {
        engine::Log::Info("OnAdClosed");
        std::string unit;
        {
            SharedState& shared = Shared();
            std::lock_guard guard(shared.lock);
            shared.isPlaying = false;
            if (shared.onClosed && !shared.didReward) {
                shared.queue.push_back(shared.onClosed);
            }
            // Reset here for the usual order of reward, then close. If the reward comes last, the
            // flag stays set until the next ShowAd clears it.
            shared.didReward = false;
            unit = shared.adUnit;
        }
        RequestOn(*source, unit);
    };
    callbacks.onRewarded = [source](const engine::AdReward&) {
        engine::Log::Info("OnAdRewarded");
        std::string unit;
        {
            SharedState& shared = Shared();
            std::lock_guard guard(shared.lock);
            shared.isPlaying = false;
            shared.didReward = true;
            // A close queued before the reward is dropped: the reward stands for the whole video.
            if (shared.onRewarded) {
                // This empties the whole queue, including anything added through QueueCallback.
                shared.queue.clear();
                shared.queue.push_back(shared.onRewarded);
            }
            unit = shared.adUnit;
        }
        RequestOn(*source, unit);
    };
    sdk.SetCallbacks(std::move(callbacks));
}

void AdProvider::ShowAd(Event onAdClosed, Event onAdRewarded) {
    engine::RewardedAdSdk& sdk = engine::PlatformServices::Ads();
    // Without a wrapper in charge nobody hears the video end or drains the queue: the game would stay hidden.
    const bool inCharge = static_cast<bool>(InCharge());
    if (!inCharge) {
        engine::Log::Warning("Rewarded video: no ad provider runs; the video counts as closed");
    }
    const bool loaded = inCharge && sdk.IsLoaded();
    {
        SharedState& shared = Shared();
        std::lock_guard guard(shared.lock);
        // Callbacks and flags are in place before Show, so an event raised right away finds them.
        // The close callback is copied, not moved, because it is needed again below when no video
        // is loaded.
        shared.onClosed = onAdClosed;
        shared.onRewarded = std::move(onAdRewarded);
        shared.didReward = false;
        shared.isPlaying = loaded;
    }
    if (loaded) {
        sdk.Show();
        return;
    }
    // Called after the lock is released: the callback may call ShowAd again, and the mutex cannot
    // be locked twice by one thread.
    if (onAdClosed) {
        onAdClosed();
    }
}

void AdProvider::RequestRewardedAd() {
    RequestOn(engine::PlatformServices::Ads(), CurrentAdUnit());
}

// With clear set, callbacks still waiting are dropped without running. An empty callback is
// accepted, and Update skips it.
void AdProvider::QueueCallback(Event callback, bool clear) {
    SharedState& shared = Shared();
    std::lock_guard guard(shared.lock);
    if (clear) {
        shared.queue.clear();
    }
    shared.queue.push_back(std::move(callback));
}

bool AdProvider::isReady() {
    return engine::PlatformServices::Ads().IsLoaded();
}

void AdProvider::Update() {
    if (InCharge().Get() != this) {
        return;
    }
    std::vector<Event> due;
    {
        SharedState& shared = Shared();
        std::lock_guard guard(shared.lock);
        // Repeated each frame, which is how a flag changed on the SDK's thread reaches the game's
        // audio.
        engine::AudioListener::SetPause(shared.isPlaying);
        // The swap leaves an empty queue, so a callback queued while these run waits for the next
        // frame.
        due.swap(shared.queue);
    }
    // Run outside the lock: a callback may show the next video.
    for (const Event& callback : due) {
        if (callback) {
            callback();
        }
    }
}

// Only the wrapper in charge unhooks the SDK; a duplicate going away must not silence the one that
// stays. Afterwards ShowAd treats each request as closed until another wrapper takes over.
void AdProvider::OnDestroy() {
    if (InCharge().Get() != this) {
        return;
    }
    if (engine::RewardedAdSdk* sdk = engine::PlatformServices::AdsIfMade()) {
        sdk->SetCallbacks({});
    }
    InCharge() = nullptr;
}

} // namespace game
