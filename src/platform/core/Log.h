#pragma once
// Engine log: information, warning, error and exception levels, an off switch, and
// capture sinks for tests.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // When off, every line is discarded (the boot scene turns it off).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Lines below this level are not printed to stderr (captures still see them).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
};

// Collects every line written while it lives; several may be stacked.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    friend class Debug;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
