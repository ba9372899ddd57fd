#include "engine/platform/RewardedAdSdk.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

void RewardedAdSdk::SetCallbacks(RewardedAdCallbacks callbacks) {
    std::lock_guard lock(callbacksMutex_);
    callbacks_ = std::move(callbacks);
}

// Each notice runs under the listener lock, so replacing the listener waits for a notice in progress on
// another thread and a listener that has gone away is never called.
void RewardedAdSdk::NotifyLoaded() const {
    std::lock_guard lock(callbacksMutex_);
    if (callbacks_.onLoaded) {
        callbacks_.onLoaded();
    }
}

void RewardedAdSdk::NotifyFailedToLoad(const std::string& message) const {
    std::lock_guard lock(callbacksMutex_);
    if (callbacks_.onFailedToLoad) {
        callbacks_.onFailedToLoad(message);
    }
}

void RewardedAdSdk::NotifyClosed() const {
    std::lock_guard lock(callbacksMutex_);
    if (callbacks_.onClosed) {
        callbacks_.onClosed();
    }
}

void RewardedAdSdk::NotifyRewarded(const AdReward& reward) const {
    std::lock_guard lock(callbacksMutex_);
    if (callbacks_.onRewarded) {
        callbacks_.onRewarded(reward);
    }
}

SimulatedRewardedAdSdk::SimulatedRewardedAdSdk() : SimulatedRewardedAdSdk(Options{}) {}

SimulatedRewardedAdSdk::SimulatedRewardedAdSdk(Options options)
    : options_(std::move(options)), thread_([this] { Run(); }) {}

SimulatedRewardedAdSdk::~SimulatedRewardedAdSdk() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SimulatedRewardedAdSdk::Initialize(const std::string& appId) {
    std::lock_guard lock(mutex_);
    initializedAppId_ = appId;
}

void SimulatedRewardedAdSdk::LoadRewardedVideo(const AdRequest& /*request*/, const std::string& adUnitId) {
    Post([this, adUnitId] { Load(adUnitId); });
}

void SimulatedRewardedAdSdk::Show() {
    if (!loaded_.exchange(false)) {
        Log::Warning("Rewarded video: nothing loaded to show");
        return;
    }
    std::string unit;
    {
        std::lock_guard lock(mutex_);
        unit = loadedUnit_;
        closePressed_ = false;
        videoEnds_ = std::chrono::steady_clock::now() + options_.videoLength;
        panel_ = {true, 0, unit};
    }
    Post([this, unit] { PlayVideo(unit); });
}

SimulatedAdPanel SimulatedRewardedAdSdk::Panel() const {
    std::lock_guard lock(mutex_);
    SimulatedAdPanel panel = panel_;
    if (panel.visible) {
        const auto left = videoEnds_ - std::chrono::steady_clock::now();
        panel.secondsLeft = std::max(0.0f, std::chrono::duration<float>(left).count());
    }
    return panel;
}

void SimulatedRewardedAdSdk::PressClose() {
    {
        std::lock_guard lock(mutex_);
        if (!panel_.visible) {
            return;
        }
        closePressed_ = true;
    }
    wake_.notify_all();
}

void SimulatedRewardedAdSdk::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void SimulatedRewardedAdSdk::Run() {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

bool SimulatedRewardedAdSdk::WaitFor(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, delay, [this] { return stopping_; });
}

void SimulatedRewardedAdSdk::Load(const std::string& adUnitId) {
    if (!WaitFor(options_.loadDelay)) {
        return;
    }
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        if (initializedAppId_.empty()) {
            failure = "the SDK is not initialized";
        } else if (adUnitId.empty() ||
                   (!options_.knownAdUnits.empty() && !options_.knownAdUnits.contains(adUnitId))) {
            failure = Format("no fill for the ad unit \"{0}\"", adUnitId);
        } else {
            loadedUnit_ = adUnitId;
        }
    }
    if (!failure.empty()) {
        NotifyFailedToLoad(failure);
        return;
    }
    loaded_ = true;
    NotifyLoaded();
}

void SimulatedRewardedAdSdk::PlayVideo(const std::string& /*adUnitId*/) {
    bool rewarded = false;
    {
        std::unique_lock lock(mutex_);
        wake_.wait_until(lock, videoEnds_, [this] { return stopping_ || closePressed_; });
        if (stopping_) {
            return;
        }
        rewarded = !closePressed_;
        panel_.visible = false;
        closePressed_ = false;
    }
    if (rewarded) {
        NotifyRewarded(options_.reward);
    }
    NotifyClosed();
}

void FakeRewardedAdSdk::Initialize(const std::string& appId) {
    std::lock_guard lock(mutex_);
    appIds_.push_back(appId);
}

void FakeRewardedAdSdk::LoadRewardedVideo(const AdRequest& request, const std::string& adUnitId) {
    std::lock_guard lock(mutex_);
    loads_.push_back({adUnitId, request.childDirected});
}

void FakeRewardedAdSdk::Show() {
    std::lock_guard lock(mutex_);
    ++shows_;
    loaded_ = false;
}

std::vector<std::string> FakeRewardedAdSdk::InitializedAppIds() const {
    std::lock_guard lock(mutex_);
    return appIds_;
}

std::vector<FakeRewardedAdSdk::LoadCall> FakeRewardedAdSdk::Loads() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

int FakeRewardedAdSdk::ShowCount() const {
    std::lock_guard lock(mutex_);
    return shows_;
}

} // namespace engine
