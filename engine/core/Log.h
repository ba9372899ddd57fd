#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are kept by sinks but not written to standard error unless asked for.
enum class LogLevel { Debug, Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

// A destination for log lines. Sinks are called under the log's lock, from any thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Writes "[level] message" lines to standard error.
class StderrSink final : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

// Keeps every line in memory so tests can assert on what was logged.
class CaptureSink final : public LogSink {
public:
    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

class Log {
public:
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Sinks are shared so a test can keep reading its capture after removing it.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // The standard-error sink is on by default; tests usually silence it.
    static void SetStderrEnabled(bool enabled);
    static LogLevel MinimumStderrLevel();
    static void SetMinimumStderrLevel(LogLevel level);
};

// Adds a capture sink for its lifetime; quiet by default so test output stays readable.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(bool quiet = true);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    CaptureSink& sink() { return *sink_; }
    bool Contains(std::string_view text) const { return sink_->Contains(text); }
    bool Contains(LogLevel level, std::string_view text) const { return sink_->Contains(level, text); }
    std::size_t Count(LogLevel level) const { return sink_->Count(level); }

private:
    std::shared_ptr<CaptureSink> sink_;
    bool quiet_;
    bool wasEnabled_;
};

} // namespace engine
