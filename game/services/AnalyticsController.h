#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/AnalyticsSdk.h"

#include <string>
#include <string_view>

namespace game {

// The analytics wrapper, one per app (the first stays across loads, later ones remove themselves): it
// starts lifecycle collection at creation, and pauses and resumes it with the app once its first 2 s of
// engine time have passed.
class AnalyticsController : public engine::Component {
public:
    static constexpr float ContextGuardSeconds = 2.0f;
    static constexpr const char* SdkVersionPrefix = "4.13.1:";

    static inline engine::Ref<AnalyticsController> Instance;

    std::string appName = "blockclimb";
    bool setContextComplete = false;

    // {"appname" → appName, "sdkversion" → "4.13.1:" + the app's version}.
    engine::AnalyticsContext ContextData() const;

    // Tracks the state "default" with {key → the current language code}; needs no controller.
    static void TrackLanguage(std::string_view key);

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    engine::Routine GuardContext();
};

} // namespace game
