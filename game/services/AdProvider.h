#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class RewardedAdSdk;
}

namespace game {

// The ids of one running platform, set on the wrapper in the scene.
struct Platform {
    std::string RuntimePlatform;
    std::string AppId;
    std::string AdUnitId;
};

// The wrapper over the rewarded-video SDK, one per app: the first wrapper stays across loads and later
// ones remove themselves. The SDK reports on its own thread; its handlers touch only the shared state below
// (under one lock) and the SDK, and the game's callbacks run on the main thread in the per-frame step.
class AdProvider : public engine::Component {
public:
    using Event = std::function<void()>;
    static constexpr const char* UnexpectedPlatform = "unexpected_platform";

    // A video is on screen. Reads and writes take the wrapper's lock.
    struct PlayingFlag {
        operator bool() const; // NOLINT: reads like the flag it stands for
        PlayingFlag& operator=(bool playing);
    };
    static inline PlayingFlag isPlaying;

    std::vector<Platform> Platforms;

    static engine::Ref<AdProvider> Instance();

    // Shows the loaded video; without one, onAdClosed runs at once, inside this call.
    static void ShowAd(Event onAdClosed, Event onAdRewarded);
    static void RequestRewardedAd();
    static void QueueCallback(Event callback, bool clear);
    // The SDK has a video loaded.
    static bool isReady();
    static bool CanDisplayAd() { return isReady(); }

    // The first record for the running platform, or none.
    const Platform* platform() const;
    std::string appId() const;
    std::string adUnit() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe(engine::RewardedAdSdk& sdk);
};

// A debug button's target: shows a video with no callbacks.
class DebugPlayAd : public engine::Component {
public:
    void PlayAd() { AdProvider::ShowAd(nullptr, nullptr); }
};

} // namespace game
