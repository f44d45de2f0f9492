/*
 * Passes log lines to the captures currently alive and, when the level is high enough, to stderr.
 * The public logging calls funnel into Write, which works on one process-wide LogState under its
 * mutex. A LogCapture adds its own address to that state when built and takes it out when
 * destroyed, so Write can append straight into its entries.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<LogCapture*> captures;
};
// Built on first use, so logging from another file's static initializers finds a ready state.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Debug::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The switch is tested before the captures, so they receive nothing either while logging is
    // off.
    if (!s.enabled) return;
    for (auto* c : s.captures) c->entries_.push_back({level, std::string(message)});
    // Relies on LogLevel being declared in rising severity: with consoleLevel at Warning (1), Info
    // (0) is skipped and Error (2) is printed.
    if (s.console && level >= s.consoleLevel) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
    }
}

void Debug::Log(std::string_view m) { Write(LogLevel::Info, m); }
void Debug::LogWarning(std::string_view m) { Write(LogLevel::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogLevel::Error, m); }
void Debug::LogException(const std::exception& e) { Write(LogLevel::Exception, e.what()); }
void Debug::LogException(std::string_view m) { Write(LogLevel::Exception, m); }

void Debug::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}
bool Debug::IsEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}
void Debug::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}
void Debug::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}
LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message.find(text) != std::string::npos; });
}
// Counts matching entries, not occurrences: a message holding the text twice adds 1. An empty text
// matches every entry.
size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; }));
}

}  // namespace engine
