#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Context data sent with a report: key → value.
using AnalyticsContext = std::map<std::string, std::string>;

// A mobile analytics SDK: lifecycle data collection and tracked states.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    // Tells the SDK which platform the app runs on (a real SDK wants its host context here).
    virtual void SetPlatformContext(std::string_view platform) = 0;
    virtual void CollectLifecycleData(const AnalyticsContext& context) = 0;
    virtual void PauseCollectingLifecycleData() = 0;
    virtual void TrackState(std::string_view state, const AnalyticsContext& context) = 0;
};

// Our stand-in: every report is one JSON line appended to "analytics.log" in the data folder, for example
// {"time":"2024-05-01T10:00:00.000Z","event":"state","state":"default","context":{"language":"en"}}.
// A log that cannot be written is reported once and the reports are dropped; the game carries on.
class FileAnalyticsSdk final : public AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.log";

    explicit FileAnalyticsSdk(std::filesystem::path dataFolder);

    void SetPlatformContext(std::string_view platform) override;
    void CollectLifecycleData(const AnalyticsContext& context) override;
    void PauseCollectingLifecycleData() override;
    void TrackState(std::string_view state, const AnalyticsContext& context) override;

    const std::filesystem::path& LogPath() const { return path_; }

private:
    void Append(std::string_view event, const std::string* state, const AnalyticsContext* context);

    std::filesystem::path path_;
    bool reportedFailure_ = false;
};

// Records every report in memory, for tests.
class FakeAnalyticsSdk final : public AnalyticsSdk {
public:
    enum class Kind { PlatformContext, LifecycleStart, LifecyclePause, State };
    struct Report {
        Kind kind;
        std::string name; // the platform or the state
        AnalyticsContext context;
    };

    void SetPlatformContext(std::string_view platform) override;
    void CollectLifecycleData(const AnalyticsContext& context) override;
    void PauseCollectingLifecycleData() override;
    void TrackState(std::string_view state, const AnalyticsContext& context) override;

    const std::vector<Report>& Reports() const { return reports_; }
    void Clear() { reports_.clear(); }

private:
    std::vector<Report> reports_;
};

} // namespace engine
