/*
 * Keeps three logs in one table, m_data, which m_store writes to an encrypted save file. User
 * actions wait in userLog under numeric text keys until the caller removes them. Watched server
 * commands become masked JSON texts ended by ";", gather in logStr and move to SERVER_LOG_FILE
 * once enough pieces or enough time has built up. Typed lines for commands and replies go to
 * commandLog, which checkLog() shortens. init() must run before anything is logged, because it
 * gives the store its listener and loads the table saved earlier.
 */
#include "app/data/LogData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ctime>
#include <string_view>

#include "app/Game.h"
#include "app/config/config.h"
#include "app/utils/utils.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "velk/GameConfig.h"
#include "velk/GameFileUtils.h"

namespace app {

using engine::Value;

namespace {

constexpr std::array<std::string_view, 19> WATCHED_COMMANDS = {
    "global/reg",          "global/allServer",     "global/getServer",          "user/create",
    "user/initialize",     "shop/buy",             "shop/prebuy",               "shop/gold",
    "shop/goldVar",        "friends/sendLives",    "friends/requestLives",      "friends/receiveLives",
    "friends/sendLivesDirectly", "user/getallfriends", "task/questReward",      "task/rewardByType",
    "dailymission/buy",    "score/newLevelUpdate", "dailymission/levelUpdate",
};


bool isNumericText(const std::string& key) { return Value::textToNumber(key).has_value(); }

std::string lowerCase(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Credentials never reach the plain-text log file; identifiers do.
bool isSecretMember(const std::string& key) {
    // The match is on a part of the name in any case: "accessToken" becomes "accesstoken", which
    // contains "token".
    const std::string lower = lowerCase(key);
    return lower.find("token") != std::string::npos || lower.find("password") != std::string::npos;
}

// Reads from value and writes to the copy, so the loops never walk a table that is being changed.
// A secret member is replaced whole, even when it holds a table; members under number keys have no
// name to test and are only searched deeper.
Value maskSecrets(const Value& value) {
    if (!value.isTable()) return value;
    Value out = value;
    for (const auto& [key, member] : value.textMembers())
        out.set(key, isSecretMember(key) ? Value("***") : maskSecrets(member));
    for (const auto& [key, member] : value.numberMembers()) out.set(key, maskSecrets(member));
    return out;
}

// One more than the number of separators: "a;b;" gives 3 and an empty text gives 1. Limits
// compared with this count include that extra piece.
size_t pieceCount(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), ';')) + 1; }

std::string localTimeText() {
    std::time_t t = static_cast<std::time_t>(std::floor(utils::now()));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

}  // namespace

// The stamp is stored as a text key, so the entry passes the numeric-key filter in getUserLog().
Value makeLogWriteEntry(const std::string& category, double code, Value params) {
    Value entry = Value::table();
    entry.set(std::to_string(utils::getTimeStamp()), Value::list({"log/write", category, code, std::move(params)}));
    return entry;
}

LogData& LogData::getInstance() { return Game::current().logData(); }

// These defaults must stand before init() loads the file: loading replaces whole top-level
// members, so a member the file lacks, or a failed load, leaves the value set here. A checkTime of
// 0 makes the elapsed time in checkLogTime() the whole clock value until a removal stamps it.
LogData::LogData() {
    m_data = Value::table();
    m_data.set("userLog", Value::table());
    m_data.set("checkTime", 0);
    m_data.set("logStr", "");
    m_data.set("logWriteTime", std::floor(utils::now()));  // program start
    m_data.set("commandLog", Value::array());
}

// Save file

void LogData::init() {
    auto& config = velk::GameConfig::getInstance();
    auto cipherKey = engine::crypto::toBytes(config.getString("saveFile.cipherKey"));
    m_store.init(GameState2::encryptedTableListener(std::move(cipherKey), "logdata gamestate error"), FILE_NAME,
                 config.getString("saveFile.logDataSigningKey"));
    load();
}

void LogData::load() { m_store.loadInto(m_data, "ERROR! log data not match!"); }

bool LogData::save() { return m_store.save(m_data); }

// User log

Value* LogData::tableMember(const char* name, bool list) {
    // A missing member, or one that is not a table, is replaced by an empty one, so callers can
    // use the pointer without a null check. It points into m_data, so use it before that member is
    // set again.
    Value* member = m_data.find(name);
    if (member && member->isTable()) return member;
    m_data.set(name, list ? Value::array() : Value::table());
    return m_data.find(name);
}

void LogData::addUserLog(const Value& entry) {
    if (gameState().IsNoServerDebug) return;
    Value* log = tableMember("userLog", false);
    for (const auto& [key, action] : entry.textMembers()) log->set(key, action);
    // Number keys become text so that userLog has one kind of key; otherwise getUserLog() would
    // drop these entries, as it copies text members only. An entry whose key is already present
    // replaces the old one.
    for (const auto& [key, action] : entry.numberMembers()) log->set(Value::numberToText(key), action);
    save();
}

bool LogData::checkUserLog() const { return getUserLogEntries().size() > USER_LOG_DUE_ENTRIES || checkLogTime(); }

// An empty log is never due by time, however long ago the last check was.
bool LogData::checkLogTime() const {
    return utils::now() - getCheckTime() >= CHECK_LOG_TIME && !getUserLogEntries().empty();
}

// Tidies userLog in place and returns a copy. Entries nested under "actions" move up to the top
// level, then every key that is not numeric is dropped, "actions" itself included. For example,
// {"5": a, "actions": {"7": b}} becomes {"5": a, "7": b}. The result is not saved here; the next
// save() carries it.
Value LogData::getUserLog() {
    Value* log = tableMember("userLog", false);
    if (const Value* nested = log->find("actions"); nested && nested->isTable()) {
        // Copied first because the loops below add members to the table that holds this one.
        const Value actions = *nested;
        for (const auto& [key, action] : actions.numberMembers()) log->set(Value::numberToText(key), action);
        for (const auto& [key, action] : actions.textMembers())
            if (isNumericText(key)) log->set(key, action);
    }
    Value cleaned = Value::table();
    for (const auto& [key, action] : log->textMembers())
        if (isNumericText(key)) cleaned.set(key, action);
    *log = cleaned;
    return cleaned;
}

// Erases only the keys in sent, so entries logged under other keys in the meantime stay. Both key
// kinds are handled because sent may carry number keys while userLog holds texts.
void LogData::removeUserLog(const Value& sent) {
    Value* log = tableMember("userLog", false);
    for (const auto& [key, action] : sent.textMembers()) log->erase(key);
    for (const auto& [key, action] : sent.numberMembers()) log->erase(Value::numberToText(key));
    m_data.set("checkTime", std::floor(utils::now()));
    save();
}

void LogData::removeUserLog() {
    m_data.set("userLog", Value::table());
    m_data.set("checkTime", std::floor(utils::now()));
    save();
}

void LogData::removeUserMaxLog(const Value& sent) {
    if (getUserLogEntries().size() > USER_LOG_MAX_ENTRIES) removeUserLog(sent);
}

void LogData::removeUserMaxLog() {
    if (getUserLogEntries().size() > USER_LOG_MAX_ENTRIES) removeUserLog();
}

// Server-command log

bool LogData::checkAPI(const Value& request) {
    // One watched action is enough for the whole request to be logged. Lists count from 1, so item
    // 1 of an action is its command name: {"actions": {"17": ["shop/buy"]}} matches.
    const Value& actions = request.get("actions");
    if (!actions.isTable()) return false;
    auto watched = [](const Value& action) {
        const std::string command = action.get(1.0).asString();
        return std::find(WATCHED_COMMANDS.begin(), WATCHED_COMMANDS.end(), command) != WATCHED_COMMANDS.end();
    };
    for (const auto& [key, action] : actions.numberMembers())
        if (watched(action)) return true;
    // A request decoded from JSON carries its stamps as numeric texts.
    for (const auto& [key, action] : actions.textMembers())
        if (isNumericText(key) && watched(action)) return true;
    return false;
}

void LogData::addCommandLog(const std::string& url, const Value& request, const Value& response) {
    if (!checkAPI(request)) return;
    Value entry = Value::table();
    entry.set("url", url);
    entry.set("send", request);
    entry.set("response", response);
    addCommandLogToLocal(entry);
}

// The ";" added here is the separator that pieceCount() and getFileData() rely on. The entry is
// saved in logStr before the file write is tried, so it is kept if that write fails.
void LogData::addCommandLogToLocal(const Value& entry) {
    std::string text = commandToStr(entry);
    if (text.empty()) return;
    addToLongStr(text + ";");
    checkToWrite();
}

std::string LogData::commandToStr(const Value& entry) {
    std::string json;
    try {
        // Masking comes before the text is made, as members can no longer be told apart by key
        // afterwards. A failure gives an empty text, which addCommandLogToLocal() skips.
        json = maskSecrets(entry).toJsonText();
    } catch (const std::exception& error) {
        engine::logWarning("LogData: a server-command log entry cannot be written: ", error.what());
        return "";
    }
    // ";" ends an entry in the file; inside a JSON text it can only stand in a string,
    // where its escape reads back as the same character.
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        if (c == ';') out += "\\u003b";
        else out += c;
    }
    return out;
}

void LogData::addToLongStr(const std::string& text) {
    m_data.set("logStr", getLogStr() + text);
    save();
}

void LogData::checkToWrite(bool force) {
    if (!(force || checkLogStrLen() || checkLogWriteTime())) return;
    std::optional<bool> written = writeToFile();
    // Stop both when there was nothing to write and when the write failed: logStr must be emptied
    // only after its text is in the file, and an unchanged write time lets the next call try
    // again.
    if (!written || !*written) return;
    updateWriteTime();
    cleanLogStr();
    checkAndCleanFileData();
}

bool LogData::checkLogStrLen() const { return pieceCount(getLogStr()) >= LOG_STR_FLUSH_PIECES; }

bool LogData::checkLogWriteTime() const { return utils::now() - getLogWriteTime() > LOG_WRITE_INTERVAL_SEC; }

std::optional<bool> LogData::writeToFile() {
    const std::string text = getLogStr();
    if (text.empty()) return std::nullopt;
    return velk::GameFileUtils::saveFile(text, SERVER_LOG_FILE);
}

// Once the file has too many pieces, drops roughly its older half, cutting just after a ";" so
// that no entry is split. With "aaa;bbb;cc;" (11 characters) middle is 6, the search starts at
// index 5 and finds the ";" at 7, and "cc;" is kept.
void LogData::checkAndCleanFileData() {
    auto text = velk::GameFileUtils::getFileDataByName(SERVER_LOG_FILE);
    if (!text || pieceCount(*text) <= FILE_MAX_PIECES) return;
    // Position ceil(length / 2) counted from 1 is index ceil(length / 2) - 1.
    const size_t middle = (text->size() + 1) / 2;
    const size_t cut = text->find(';', middle == 0 ? 0 : middle - 1);
    if (cut == std::string::npos) return;
    velk::GameFileUtils::reSaveFile(text->substr(cut + 1), SERVER_LOG_FILE);
}

std::optional<Value> LogData::getFileData() const {
    auto text = velk::GameFileUtils::getFileDataByName(SERVER_LOG_FILE);
    if (!text || text->empty()) return std::nullopt;
    Value entries = Value::array();
    size_t start = 0;
    while (start <= text->size()) {
        size_t end = text->find(';', start);
        if (end == std::string::npos) end = text->size();
        std::string piece = text->substr(start, end - start);
        const bool last = end == text->size();
        // A text ending in ";" leaves an empty last piece, which is no entry. Empty pieces
        // elsewhere are kept as text, like any piece that does not parse to a table.
        if (!(last && piece.empty())) {
            auto parsed = Value::parseJson(piece);
            if (parsed && parsed.value.isTable()) entries.push(std::move(parsed.value));
            else entries.push(piece);
        }
        // For the last piece end equals the text's size, so this steps past it and ends the loop.
        start = end + 1;
    }
    return entries;
}

void LogData::cleanFileData() { velk::GameFileUtils::reSaveFile("", SERVER_LOG_FILE); }

void LogData::updateWriteTime() {
    m_data.set("logWriteTime", std::floor(utils::now()));
    save();
}

void LogData::cleanLogStr() {
    m_data.set("logStr", "");
    save();
}

// Command log

const Value& LogData::getLog() {
    Value* log = tableMember("commandLog", true);
    // Callers thus get at least one line. The default line is added in memory and not saved here.
    if (log->length() == 0) log->push("DEFAULT ##time: " + localTimeText());
    return *log;
}

void LogData::cleanLog() {
    m_data.set("commandLog", Value::array());
    save();
}

void LogData::checkLog() {
    const Value& log = getCommandLog();
    const size_t count = log.length();
    if (count <= COMMAND_LOG_MAX_LINES) return;
    Value kept = Value::array();
    for (size_t i = COMMAND_LOG_DROP_LINES + 1; i <= count; ++i) kept.push(log.get(static_cast<double>(i)));
    m_data.set("commandLog", std::move(kept));
    save();
}

// Accepts one command with an "actions" table, a list of such commands, or anything else. The
// first two give one line per action, number keys before text keys within a command, and an empty
// "actions" gives none; the last gives a single line. A list is recognised by its first item
// alone.
void LogData::appendTypedLines(const std::string& prefix, const Value& commands, const std::string& suffix) {
    Value* log = tableMember("commandLog", true);
    auto addActions = [&](const Value& command) {
        for (const auto& [key, action] : command.get("actions").numberMembers())
            log->push(prefix + action.toJsonText() + suffix);
        for (const auto& [key, action] : command.get("actions").textMembers())
            log->push(prefix + action.toJsonText() + suffix);
    };
    if (commands.get("actions").isTable()) {
        addActions(commands);
    } else if (commands.isTable() && commands.length() > 0 && commands.get(1.0).get("actions").isTable()) {
        for (size_t i = 1; i <= commands.length(); ++i) addActions(commands.get(static_cast<double>(i)));
    } else {
        log->push(prefix + (commands.isTable() ? commands.toJsonText() : commands.asString("nil")) + suffix);
    }
    save();
}

void LogData::addCommandToLog(const Value& command) {
    appendTypedLines("type 1 :", command, " ##time: " + localTimeText());
}

void LogData::removeCommandFromLog(const Value& commands, const Value& reply) {
    appendTypedLines("type 2 :", commands, " ##response: " + reply.toJsonText() + " ##time: " + localTimeText());
}

}  // namespace app
