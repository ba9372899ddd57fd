#include "engine/platform/RewardedAdSdk.h"

#include "engine/core/Log.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Collects notices from whatever thread they arrive on.
class NoticeLog {
public:
    engine::RewardedAdCallbacks Callbacks() {
        return {[this] { Add("loaded"); }, [this](const std::string& message) { Add("failed: " + message); },
                [this] { Add("closed"); }, [this](const engine::AdReward&) { Add("rewarded"); }};
    }

    // Waits until `count` notices have arrived.
    bool WaitFor(std::size_t count, std::chrono::milliseconds limit = 3s) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return notices_.size() >= count; });
    }
    std::vector<std::string> Notices() const {
        std::lock_guard lock(mutex_);
        return notices_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    void Add(std::string notice) {
        {
            std::lock_guard lock(mutex_);
            notices_.push_back(std::move(notice));
            threads_.push_back(std::this_thread::get_id());
        }
        arrived_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> notices_;
    std::vector<std::thread::id> threads_;
};

engine::SimulatedRewardedAdSdk::Options QuickOptions(std::chrono::milliseconds video = 40ms) {
    engine::SimulatedRewardedAdSdk::Options options;
    options.loadDelay = 5ms;
    options.videoLength = video;
    options.knownAdUnits = {"unit-desktop"};
    return options;
}

class SimulatedAdTest : public ::testing::Test {
protected:
    void LoadOne() {
        sdk_.Initialize("app-desktop");
        sdk_.LoadRewardedVideo({true}, "unit-desktop");
        ASSERT_TRUE(log_.WaitFor(1));
        ASSERT_EQ(log_.Notices()[0], "loaded");
        ASSERT_TRUE(sdk_.IsLoaded());
    }

    engine::ScopedLogCapture capture_;
    NoticeLog log_;
    engine::SimulatedRewardedAdSdk sdk_{QuickOptions()};
};

TEST_F(SimulatedAdTest, NoticesArriveFromTheSdkThread) {
    sdk_.SetCallbacks(log_.Callbacks());
    LoadOne();
    EXPECT_FALSE(sdk_.Panel().visible);

    sdk_.Show();
    EXPECT_FALSE(sdk_.IsLoaded()); // showing uses the video up
    const engine::SimulatedAdPanel panel = sdk_.Panel();
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(panel.adUnitId, "unit-desktop");
    EXPECT_LE(panel.secondsLeft, 0.04f);

    // Watching to the end rewards, then closes.
    ASSERT_TRUE(log_.WaitFor(3));
    EXPECT_EQ(log_.Notices(), (std::vector<std::string>{"loaded", "rewarded", "closed"}));
    EXPECT_FALSE(sdk_.Panel().visible);
    for (const std::thread::id id : log_.Threads()) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, sdk_.SdkThreadId());
    }
}

TEST_F(SimulatedAdTest, ClosingEarlyGivesNoReward) {
    engine::SimulatedRewardedAdSdk sdk(QuickOptions(10s));
    sdk.SetCallbacks(log_.Callbacks());
    sdk.Initialize("app-desktop");
    sdk.LoadRewardedVideo({}, "unit-desktop");
    ASSERT_TRUE(log_.WaitFor(1));
    sdk.Show();
    EXPECT_GT(sdk.Panel().secondsLeft, 5.0f);
    sdk.PressClose();
    ASSERT_TRUE(log_.WaitFor(2));
    std::this_thread::sleep_for(20ms); // nothing else follows
    EXPECT_EQ(log_.Notices(), (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_FALSE(sdk.Panel().visible);
}

TEST_F(SimulatedAdTest, ListenersMayAskForTheNextVideoFromTheNotice) {
    engine::RewardedAdCallbacks callbacks = log_.Callbacks();
    auto closed = callbacks.onClosed;
    callbacks.onClosed = [this, closed] {
        closed();
        sdk_.LoadRewardedVideo({true}, "unit-desktop");
    };
    sdk_.SetCallbacks(callbacks);
    LoadOne();
    sdk_.Show();
    ASSERT_TRUE(log_.WaitFor(4));
    EXPECT_EQ(log_.Notices().back(), "loaded");
    EXPECT_TRUE(sdk_.IsLoaded());
}

TEST_F(SimulatedAdTest, LoadsFailForUnknownUnitsOrWithoutInitializing) {
    sdk_.SetCallbacks(log_.Callbacks());
    sdk_.LoadRewardedVideo({}, "unit-desktop");
    ASSERT_TRUE(log_.WaitFor(1));
    sdk_.Initialize("app-desktop");
    sdk_.LoadRewardedVideo({}, "unexpected-unit");
    sdk_.LoadRewardedVideo({}, "");
    ASSERT_TRUE(log_.WaitFor(3));
    const auto notices = log_.Notices();
    EXPECT_EQ(notices[0], "failed: the SDK is not initialized");
    EXPECT_EQ(notices[1], "failed: no fill for the ad unit \"unexpected-unit\"");
    EXPECT_EQ(notices[2], "failed: no fill for the ad unit \"\"");
    EXPECT_FALSE(sdk_.IsLoaded());
}

TEST_F(SimulatedAdTest, ShowingWithoutAVideoDoesNothing) {
    sdk_.SetCallbacks(log_.Callbacks());
    sdk_.Show();
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(log_.Notices().empty());
    EXPECT_FALSE(sdk_.Panel().visible);
    EXPECT_TRUE(capture_.Contains(engine::LogLevel::Warning, "nothing loaded"));
}

TEST(SimulatedAdShutdownTest, StopsQuietlyDuringAVideo) {
    NoticeLog log;
    {
        engine::SimulatedRewardedAdSdk sdk(QuickOptions(10s));
        sdk.SetCallbacks(log.Callbacks());
        sdk.Initialize("app");
        sdk.LoadRewardedVideo({}, "unit-desktop");
        ASSERT_TRUE(log.WaitFor(1));
        sdk.Show();
    }
    EXPECT_EQ(log.Notices(), std::vector<std::string>{"loaded"});
}

TEST(FakeRewardedAdTest, RecordsCallsAndRaisesOnTheCallersThread) {
    engine::FakeRewardedAdSdk sdk;
    NoticeLog log;
    sdk.SetCallbacks(log.Callbacks());
    sdk.Initialize("app-id");
    sdk.LoadRewardedVideo({true}, "unit");
    EXPECT_EQ(sdk.InitializedAppIds(), std::vector<std::string>{"app-id"});
    ASSERT_EQ(sdk.Loads().size(), 1u);
    EXPECT_TRUE(sdk.Loads()[0].childDirected);
    EXPECT_EQ(sdk.Loads()[0].adUnitId, "unit");

    sdk.SetLoaded(true);
    sdk.Show();
    EXPECT_EQ(sdk.ShowCount(), 1);
    EXPECT_FALSE(sdk.IsLoaded());

    std::thread other([&] {
        sdk.RaiseRewarded();
        sdk.RaiseClosed();
    });
    other.join();
    ASSERT_TRUE(log.WaitFor(2));
    EXPECT_EQ(log.Notices(), (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_NE(log.Threads()[0], std::this_thread::get_id());
}

} // namespace
