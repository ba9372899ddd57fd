#include "engine/core/Log.h"

#include <algorithm>
#include <iostream>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    StderrSink stderrSink;
    bool stderrEnabled = true;
    LogLevel minimumStderrLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void StderrSink::Write(const LogEntry& entry) {
    std::cerr << '[' << ToString(entry.level) << "] " << entry.message << '\n';
}

void CaptureSink::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

std::vector<LogEntry> CaptureSink::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool CaptureSink::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

std::size_t CaptureSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    const LogEntry entry{level, std::string(message)};
    std::lock_guard lock(state.mutex);
    if (state.stderrEnabled && level >= state.minimumStderrLevel) {
        state.stderrSink.Write(entry);
    }
    for (const auto& sink : state.sinks) {
        sink->Write(entry);
    }
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.sinks, sink);
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

LogLevel Log::MinimumStderrLevel() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.minimumStderrLevel;
}

void Log::SetMinimumStderrLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.minimumStderrLevel = level;
}

ScopedLogCapture::ScopedLogCapture(bool quiet) : sink_(std::make_shared<CaptureSink>()), quiet_(quiet) {
    LogState& state = State();
    {
        std::lock_guard lock(state.mutex);
        wasEnabled_ = state.stderrEnabled;
    }
    if (quiet_) {
        Log::SetStderrEnabled(false);
    }
    Log::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
    if (quiet_) {
        Log::SetStderrEnabled(wasEnabled_);
    }
}

} // namespace engine
