/*
 * Starts analytics collection once per app and switches it off and on with the app's pauses. Awake
 * settles which controller stays, sends the platform and context, and starts the guard routine;
 * until that routine sets its flag, pause events are ignored. TrackLanguage stands apart and goes
 * straight to the SDK.
 */
#include "game/services/AnalyticsController.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformServices.h"

namespace game {

engine::AnalyticsContext AnalyticsController::ContextData() const {
    return {{"appname", appName},
            {"sdkversion", SdkVersionPrefix + std::string(engine::Application::Version())}};
}

void AnalyticsController::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Destroy(*this);
        return;
    }
    Instance = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    engine::Log::Info("Analytics: initializing");
    engine::AnalyticsSdk& sdk = engine::PlatformServices::Analytics();
    // The platform is set before collection starts.
    sdk.SetPlatformContext(engine::Application::Platform());
    sdk.CollectLifecycleData(ContextData());
    StartRoutine(GuardContext());
}

engine::Routine AnalyticsController::GuardContext() {
    co_await engine::Seconds(ContextGuardSeconds);
    engine::Log::Info("Analytics: the start-up guard has passed");
    setContextComplete = true;
}

// The first seconds are left out: the app's own start reports a pause and resume pair.
void AnalyticsController::OnApplicationPause(bool paused) {
    // With the 2 s guard, a pause at 1 s is ignored and one at 3 s stops collection.
    if (!setContextComplete || Instance.Get() != this) {
        return;
    }
    engine::AnalyticsSdk& sdk = engine::PlatformServices::Analytics();
    if (paused) {
        sdk.PauseCollectingLifecycleData();
    } else {
        sdk.CollectLifecycleData(ContextData());
    }
}

void AnalyticsController::OnDestroy() {
    // A duplicate removed in Awake must not clear the reference to the controller that stays.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

// With the key "lang" and French as the current language, the state carries {"lang", "fr"}.
void AnalyticsController::TrackLanguage(std::string_view key) {
    const std::string code = engine::Localization::CurrentLanguageCode();
    engine::PlatformServices::Analytics().TrackState("default", {{std::string(key), code}});
    engine::Log::Info(engine::Format("Analytics: language tracked under \"{0}\": {1}", key, code));
}

} // namespace game
