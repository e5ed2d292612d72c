/*
 * Sends each message to the installed sink or, without one, to stderr; a single mutex guards the
 * sink, the once-only set and the writing itself.
 */
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace engine {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
std::set<std::string>& onceSeen() {
    static std::set<std::string> s;
    return s;
}
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void logMessage(LogLevel level, const std::string& text) {
    std::lock_guard lock(logMutex());
    if (sink()) {
        // The sink runs with the mutex held, so it must not log or replace the sink itself:
        // std::mutex is not recursive.
        sink()(level, text);
        return;
    }
    // Only the stderr path drops debug lines; a sink receives them whatever the environment says.
    if (level == LogLevel::Debug && !std::getenv("GAME_DEBUG_LOG")) return;
    std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
}

void logOnce(LogLevel level, const std::string& text) {
    {
        // Scoped so that the lock is released before logMessage takes the same mutex.
        std::lock_guard lock(logMutex());
        if (!onceSeen().insert(text).second) return;
    }
    logMessage(level, text);
}

void setLogSink(LogSink s) {
    std::lock_guard lock(logMutex());
    sink() = std::move(s);
}

void resetLogOnce() {
    std::lock_guard lock(logMutex());
    onceSeen().clear();
}

LogCapture::LogCapture() {
    setLogSink([this](LogLevel level, const std::string& text) {
        m_lines.push_back(std::string(levelName(level)) + ": " + text);
    });
}

// Goes back to stderr, not to a sink that was installed before the capture.
LogCapture::~LogCapture() { setLogSink(nullptr); }

bool LogCapture::contains(const std::string& fragment) const {
    for (const auto& line : m_lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
