// Logging for the engine and the game: one line per message on stderr, with a
// level. Tests can capture the lines to assert that a warning was given.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one line. Thread-safe.
void logMessage(LogLevel level, const std::string& text);

/// Writes the line only the first time this exact text is given in the process
/// (missing images and sounds are reported once, not every frame).
void logOnce(LogLevel level, const std::string& text);

/// Replaces where lines go (nullptr restores stderr). Used by tests.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

/// Forgets which once-only lines were already written.
void resetLogOnce();

/// Captures log lines for as long as it lives; lines are not written to stderr meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }
    [[nodiscard]] bool contains(const std::string& fragment) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

namespace detail {
template <typename... Args>
std::string concat(Args&&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}
}  // namespace detail

template <typename... Args>
void logDebug(Args&&... args) { logMessage(LogLevel::Debug, detail::concat(std::forward<Args>(args)...)); }
template <typename... Args>
void logInfo(Args&&... args) { logMessage(LogLevel::Info, detail::concat(std::forward<Args>(args)...)); }
template <typename... Args>
void logWarning(Args&&... args) { logMessage(LogLevel::Warning, detail::concat(std::forward<Args>(args)...)); }
template <typename... Args>
void logError(Args&&... args) { logMessage(LogLevel::Error, detail::concat(std::forward<Args>(args)...)); }

}  // namespace engine
