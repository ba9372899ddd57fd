#include "engine/platform/AnalyticsSdk.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::ostringstream out;
    out << std::put_time(&utc, "%Y-%m-%dT%H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << millis
        << 'Z';
    return out.str();
}

} // namespace

FileAnalyticsSdk::FileAnalyticsSdk(std::filesystem::path dataFolder)
    : path_(std::move(dataFolder) / kFileName) {}

void FileAnalyticsSdk::SetPlatformContext(std::string_view platform) {
    const std::string name(platform);
    Append("platform-context", &name, nullptr);
}

void FileAnalyticsSdk::CollectLifecycleData(const AnalyticsContext& context) {
    Append("lifecycle-start", nullptr, &context);
}

void FileAnalyticsSdk::PauseCollectingLifecycleData() {
    Append("lifecycle-pause", nullptr, nullptr);
}

void FileAnalyticsSdk::TrackState(std::string_view state, const AnalyticsContext& context) {
    const std::string name(state);
    Append("state", &name, &context);
}

void FileAnalyticsSdk::Append(std::string_view event, const std::string* state,
                              const AnalyticsContext* context) {
    nlohmann::json line;
    line["time"] = UtcTimestamp();
    line["event"] = event;
    if (state != nullptr) {
        line[event == "platform-context" ? "platform" : "state"] = *state;
    }
    if (context != nullptr) {
        line["context"] = *context;
    }
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    // Invalid UTF-8 in a value is replaced rather than thrown on.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out && !reportedFailure_) {
        reportedFailure_ = true;
        Log::Error(Format("Analytics: cannot write {0}; reports are dropped", path_.string()));
    }
}

void FakeAnalyticsSdk::SetPlatformContext(std::string_view platform) {
    reports_.push_back({Kind::PlatformContext, std::string(platform), {}});
}

void FakeAnalyticsSdk::CollectLifecycleData(const AnalyticsContext& context) {
    reports_.push_back({Kind::LifecycleStart, {}, context});
}

void FakeAnalyticsSdk::PauseCollectingLifecycleData() {
    reports_.push_back({Kind::LifecyclePause, {}, {}});
}

void FakeAnalyticsSdk::TrackState(std::string_view state, const AnalyticsContext& context) {
    reports_.push_back({Kind::State, std::string(state), context});
}

} // namespace engine
