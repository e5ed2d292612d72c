// The game's local logs, kept between runs in the signed, encrypted save file
// "log_data" and handed to the online services for sending:
// - the user log: batched "log/write" actions (analytics dots, error reports),
//   keyed by their time stamp written as text;
// - the server-command log: failed requests to watched game-server commands,
//   buffered in `logStr` and flushed by appending to "gameServerLog.txt"
//   (entries are JSON texts, each followed by ";");
// - the command log: a small list of text lines.
//
// Members live in one Value table like the player record, so that a file from
// an older or newer build keeps what it holds. Every change saves the file.
//
// One log a game (Game::logData()); init() reads it from its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/GameState2.h"
#include "engine/Value.h"

namespace app {

/// Seconds after the last clear at which a non-empty user log is due for sending.
inline constexpr double CHECK_LOG_TIME = 86400;

/// A user-log entry as the online services build it (createBaseCommand):
/// {time stamp as text: ["log/write", category, code, params]}.
[[nodiscard]] engine::Value makeLogWriteEntry(const std::string& category, double code, engine::Value params);

class LogData {
public:
    static constexpr const char* FILE_NAME = "log_data";
    static constexpr const char* SERVER_LOG_FILE = "gameServerLog.txt";
    static constexpr size_t USER_LOG_DUE_ENTRIES = 20;     // due when it holds more
    static constexpr size_t USER_LOG_MAX_ENTRIES = 500;    // dropped unsent after a failure when it holds more
    static constexpr size_t LOG_STR_FLUSH_PIECES = 50;     // ";"-pieces of the buffer that force a flush
    static constexpr double LOG_WRITE_INTERVAL_SEC = 7200; // a flush is due when more has passed
    static constexpr size_t FILE_MAX_PIECES = 1000;        // the file is halved when it has more
    static constexpr size_t COMMAND_LOG_MAX_LINES = 200;
    static constexpr size_t COMMAND_LOG_DROP_LINES = 100;

    static LogData& getInstance();

    LogData(const LogData&) = delete;
    LogData& operator=(const LogData&) = delete;

    // Save file
    /// Sets up the store for "log_data" (keys from the configuration) and loads it.
    void init();
    /// Copies every member of the file over the defaults (only when the file exists);
    /// an unreadable file prints "ERROR! log data not match!" and keeps the defaults.
    void load();
    /// Writes all members; false when the file could not be written.
    bool save();

    // User log
    /// Copies each action of `entry` (key -> action) under its key written as text; a key
    /// already present is replaced. Nothing in no-server debug mode.
    void addUserLog(const engine::Value& entry);
    /// True when the user log holds more than 20 entries, or checkLogTime().
    [[nodiscard]] bool checkUserLog() const;
    /// True when CHECK_LOG_TIME seconds have passed since the last clear and the log is not empty.
    [[nodiscard]] bool checkLogTime() const;
    /// The user log, cleaned: entries under "actions" with numeric keys are lifted to the
    /// top, and every key that is not a number written as text is removed.
    engine::Value getUserLog();
    /// After a successful send of `sent` (what getUserLog() gave): removes those entries
    /// only, so entries added while the send was in flight stay; stamps the clear time.
    void removeUserLog(const engine::Value& sent);
    /// Empties the whole user log and stamps the clear time.
    void removeUserLog();
    /// After a failed send of `sent`: removeUserLog(sent) only when the log holds more than 500.
    void removeUserMaxLog(const engine::Value& sent);
    void removeUserMaxLog();

    // Server-command log
    /// True when the request's `actions` hold an action under a numeric key whose command
    /// (first element) is one of the watched commands.
    [[nodiscard]] static bool checkAPI(const engine::Value& request);
    /// Logs {url, send = request, response} when checkAPI(request).
    void addCommandLog(const std::string& url, const engine::Value& request, const engine::Value& response);
    /// Buffers the entry's text with ";" (dropped when it has no text), then checkToWrite().
    void addCommandLogToLocal(const engine::Value& entry);
    /// The entry as one-line JSON with token and password members written "***" and any
    /// ";" escaped (\u003b), so that ";" only ever ends an entry; "" when it cannot be written.
    [[nodiscard]] static std::string commandToStr(const engine::Value& entry);
    /// Appends the text to the buffer and saves.
    void addToLongStr(const std::string& text);
    /// Flushes when forced, or the buffer has 50 pieces or more, or more than 7200 s passed
    /// since the last flush; only an append that succeeds stamps the time, empties the
    /// buffer and halves an oversized file.
    void checkToWrite(bool force = false);
    /// True when splitting the buffer at ";" gives 50 pieces or more (49 entries).
    [[nodiscard]] bool checkLogStrLen() const;
    /// True when more than 7200 s have passed since the last flush.
    [[nodiscard]] bool checkLogWriteTime() const;
    /// Appends a non-empty buffer to "gameServerLog.txt": whether that worked; nothing
    /// (no write) for an empty buffer.
    std::optional<bool> writeToFile();
    /// Cuts the file after the first ";" from its middle when it has more than 1000 pieces.
    void checkAndCleanFileData();
    /// The file's entries (decoded JSON objects, or the piece's text where one does not
    /// decode); nothing when the file is missing or empty.
    [[nodiscard]] std::optional<engine::Value> getFileData() const;
    /// Rewrites the file empty (after a successful send).
    void cleanFileData();
    void updateWriteTime();
    void cleanLogStr();

    // Command log
    /// The lines; an empty log first gets a "DEFAULT ##time: ..." line (not saved).
    const engine::Value& getLog();
    void cleanLog();
    /// Over 200 lines: drops the oldest 100.
    void checkLog();
    /// A "type 1 :" line per action of a command (a {serverType, actions} record), of each
    /// command of a list, or of the value itself as text; saves.
    void addCommandToLog(const engine::Value& command);
    /// The same as "type 2 :" lines with the reply.
    void removeCommandFromLog(const engine::Value& commands, const engine::Value& reply);

    // Members
    [[nodiscard]] const engine::Value& getUserLogEntries() const { return m_data.get("userLog"); }
    [[nodiscard]] double getCheckTime() const { return m_data.get("checkTime").asNumber(); }
    [[nodiscard]] std::string getLogStr() const { return m_data.get("logStr").asString(); }
    [[nodiscard]] double getLogWriteTime() const { return m_data.get("logWriteTime").asNumber(); }
    [[nodiscard]] const engine::Value& getCommandLog() const { return m_data.get("commandLog"); }
    [[nodiscard]] const engine::Value& members() const { return m_data; }
    [[nodiscard]] GameState2& store() { return m_store; }

private:
    friend class Game;  // makes the one instance
    LogData();
    void appendTypedLines(const std::string& prefix, const engine::Value& commands, const std::string& suffix);
    /// The member as a table, made (empty) when a file held something else there.
    engine::Value* tableMember(const char* name, bool list);

    engine::Value m_data;
    GameState2 m_store;
};

}  // namespace app
