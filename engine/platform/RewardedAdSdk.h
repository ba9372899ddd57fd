#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct AdRequest {
    bool childDirected = false;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// What the SDK reports about rewarded videos. A real SDK calls these on a thread of its own, never on the
// main thread; whoever listens must hand the work over to the main thread.
struct RewardedAdCallbacks {
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onClosed;
    std::function<void(const AdReward& reward)> onRewarded;
};

// A rewarded-video advertising SDK.
class RewardedAdSdk {
public:
    virtual ~RewardedAdSdk() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual void LoadRewardedVideo(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded video; without one nothing is shown.
    virtual void Show() = 0;

    // Replaces the listener; safe from any thread.
    void SetCallbacks(RewardedAdCallbacks callbacks);

protected:
    void NotifyLoaded() const;
    void NotifyFailedToLoad(const std::string& message) const;
    void NotifyClosed() const;
    void NotifyRewarded(const AdReward& reward) const;

private:
    RewardedAdCallbacks Callbacks() const;

    mutable std::recursive_mutex callbacksMutex_;
    RewardedAdCallbacks callbacks_;
};

// What the desktop front end draws while a simulated video plays: a full-screen panel with a countdown and
// a close button.
struct SimulatedAdPanel {
    bool visible = false;
    float secondsLeft = 0;
    std::string adUnitId;
};

// Our stand-in: requests fill after a short delay and the video is a panel that counts down; running to the
// end rewards and then closes, the close button closes without a reward. Every notice comes from the
// stand-in's own thread, as from a real SDK.
class SimulatedRewardedAdSdk final : public RewardedAdSdk {
public:
    struct Options {
        std::chrono::milliseconds loadDelay{300};
        std::chrono::milliseconds videoLength{5000};
        // Ad units that fill; empty means every non-empty unit fills.
        std::set<std::string> knownAdUnits;
        AdReward reward{"Reward", 1};
    };

    SimulatedRewardedAdSdk();
    explicit SimulatedRewardedAdSdk(Options options);
    ~SimulatedRewardedAdSdk() override;

    void Initialize(const std::string& appId) override;
    void LoadRewardedVideo(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override { return loaded_.load(); }
    void Show() override;

    SimulatedAdPanel Panel() const;
    // The panel's close button.
    void PressClose();
    // The thread the notices come from.
    std::thread::id SdkThreadId() const { return thread_.get_id(); }

private:
    void Post(std::function<void()> task);
    void Run();
    void Load(const std::string& adUnitId);
    void PlayVideo(const std::string& adUnitId);
    // Waits on the stand-in's thread; false when the stand-in shuts down first.
    bool WaitFor(std::chrono::milliseconds delay);

    Options options_;
    std::atomic<bool> loaded_{false};
    std::string initializedAppId_;
    std::string loadedUnit_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    bool closePressed_ = false;
    SimulatedAdPanel panel_;
    std::chrono::steady_clock::time_point videoEnds_;
    std::thread thread_;
};

// Scripted SDK for tests: records every call; notices are raised by the test, on whatever thread it likes.
class FakeRewardedAdSdk final : public RewardedAdSdk {
public:
    struct LoadCall {
        std::string adUnitId;
        bool childDirected = false;
    };

    void Initialize(const std::string& appId) override;
    void LoadRewardedVideo(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override { return loaded_.load(); }
    void Show() override;

    void SetLoaded(bool loaded) { loaded_ = loaded; }
    std::vector<std::string> InitializedAppIds() const;
    std::vector<LoadCall> Loads() const;
    int ShowCount() const;

    void RaiseLoaded() const { NotifyLoaded(); }
    void RaiseFailedToLoad(const std::string& message) const { NotifyFailedToLoad(message); }
    void RaiseClosed() const { NotifyClosed(); }
    void RaiseRewarded(const AdReward& reward = {"Reward", 1}) const { NotifyRewarded(reward); }

private:
    mutable std::mutex mutex_;
    std::atomic<bool> loaded_{false};
    std::vector<std::string> appIds_;
    std::vector<LoadCall> loads_;
    int shows_ = 0;
};

} // namespace engine
