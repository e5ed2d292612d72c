/*
 * Looks up named settings from three layers: an override set at run time wins over the JSON
 * configuration file, which wins over the default built into the key table. Every value travels as
 * text, with booleans held as "true" or "false", and the typed getters interpret that text on each
 * call. The file is read on the first lookup that needs it, and that result, good or bad, stands
 * until reset. The device id adds a layer of its own: when none is configured, one is kept in a
 * small file in the writable folder.
 */
#include "velk/GameConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "engine/io/FileUtils.h"
#include "engine/Log.h"
#include "velk/RandomUtils.h"
#include "engine/io/JsonLimits.h"

namespace velk {

namespace {

constexpr const char* DEVICE_ID_FILE = "device_id";

// Accepts 1 to 64 letters, digits, hyphens or underscores; a generated id has 36 characters and
// passes. The lambda takes unsigned char because std::isalnum is undefined for negative values.
bool isPlainId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// A random version-4 style id. std::random_device, not the clock: two devices
// started in the same second must not share an id.
std::string generateDeviceId() {
    std::string digits = RandomUtils::unpredictableHex(32);
    digits[12] = '4';                                          // the version digit
    // The low two bits of the random digit pick the character, so the result is one of 8, 9, a or
    // b: 'f' is 15, 15 & 3 is 3, giving 'b'.
    digits[16] = "89ab"[std::stoi(digits.substr(16, 1), nullptr, 16) & 3];  // the variant digit
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // Hyphens before digits 8, 12, 16 and 20 give groups of 8-4-4-4-12, 36 characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += digits[static_cast<size_t>(i)];
    }
    return id;
}

// How a key's default is named in the log: a secret's value never is.
std::string defaultForLog(const GameConfig::Key& key) {
    return key.secret ? std::string("built-in default") : std::string("default '") + key.defaultValue + "'";
}

}  // namespace

// Each row holds a name, a type, a default and, for some, a mark that keeps the default out of the
// log. Dots in a name are steps into nested JSON objects. A Bool default must be spelled exactly
// "true" or "false", since getBool compares text. The table is built once and never changes, so
// the pointers findKey returns stay valid.
const std::vector<GameConfig::Key>& GameConfig::keys() {
    static const std::vector<Key> table = {
        {"appVersion", Type::Text, "1.0.0"},
        {"buildVersion", Type::Text, "1"},
        {"channel", Type::Text, "desktop"},
        {"deviceId", Type::Text, ""},
        {"deviceVersion", Type::Text, "Linux"},
        {"phoneModel", Type::Text, "Desktop"},
        {"platform", Type::Text, "android"},
        {"device.canVibrate", Type::Bool, "false"},
        {"device.ratingUrl", Type::Text, ""},
        {"device.privacyTermsUrl", Type::Text, ""},
        {"language.current", Type::Text, "en"},
        {"language.device", Type::Text, "en"},
        {"language.nativeStringTable", Type::Text, ""},
        {"switches.isEncryption", Type::Bool, "false"},
        {"switches.isForceUnzip", Type::Bool, "false"},
        {"switches.isDebugHotUpdate", Type::Bool, "false"},
        {"switches.isOpenLocalLanguage", Type::Bool, "false"},
        {"switches.isSkipLevel", Type::Bool, "false"},
        {"switches.isRepeatedlyShowGuide", Type::Bool, "false"},
        {"switches.isChangeBG", Type::Bool, "false"},
        {"switches.isEnablePlimm", Type::Bool, "false"},
        {"switches.gardenScene", Type::Bool, "false"},
        {"switches.initResVersion", Type::Text, "1"},
        {"switches.initMapVersion", Type::Text, "1"},
        {"switches.gardenMapPreview", Type::Text, ""},
        {"switches.questPageGo", Type::Text, ""},
        {"switches.questPageGoLines", Type::Text, ""},
        {"switches.gardenGuidePreview", Type::Text, ""},
        {"switches.gardenChapter", Type::Text, ""},
        {"switches.gardenNameEntry", Type::Text, ""},
        {"switches.gardenSkipDialogue", Type::Bool, "false"},
        {"switches.dramaPreview", Type::Text, ""},
        {"switches.demoPopup", Type::Text, ""},
        {"switches.demoPopupParams", Type::Text, ""},
        {"switches.demoLives", Type::Text, ""},
        {"switches.demoRaffleRolls", Type::Text, ""},
        {"switches.boardSeed", Type::Text, ""},
        {"switches.boardPreview", Type::Text, ""},
        {"switches.boardTaps", Type::Text, ""},
        {"switches.levelPreview", Type::Text, ""},
        {"switches.worldMapPreview", Type::Text, ""},
        {"switches.levelStart", Type::Text, ""},
        {"switches.gardenBox", Type::Text, ""},
        {"switches.gardenBoxParams", Type::Text, ""},
        {"switches.towerEntry", Type::Text, ""},
        {"switches.consoleCommands", Type::Text, ""},
        {"switches.devTap", Type::Text, ""},
        {"switches.towerLaunch", Type::Text, ""},
        {"switches.towerBot", Type::Text, ""},
        {"switches.levelBot", Type::Text, ""},
        {"switches.guidePreview", Type::Text, ""},
        {"switches.gardenFriends", Type::Bool, "false"},
        {"switches.gardenFriendVisit", Type::Text, ""},
        {"switches.gardenSeed", Type::Text, ""},
        {"saveFile.cipherKey", Type::Text, "QUIBANT", true},
        {"saveFile.userDataSigningKey", Type::Text, "5f0c8a2e91b47d36a1e2c9f04b8d7a63", true},
        {"saveFile.logDataSigningKey", Type::Text, "c3a91e7f2d6b40859e1f7a2c6d03b4e8", true},
        {"servers.urlType", Type::Text, "0"},
        {"servers.test.center", Type::Text, ""},
        {"servers.test.log", Type::Text, ""},
        {"servers.test.cloud", Type::Text, ""},
        {"servers.production.center", Type::Text, ""},
        {"servers.production.log", Type::Text, ""},
        {"servers.production.cloud", Type::Text, ""},
        {"servers.zoneTest", Type::Text, ""},
        {"servers.commandKey", Type::Text, "3f7a9c2e5b8d1a46", true},
        {"servers.cipher", Type::Bool, "true"},
        {"servers.standIn", Type::Bool, "true"},
        {"servers.standInPort", Type::Text, "8700"},
        {"servers.devHostFolder", Type::Text, ""},
        {"servers.cloudAppId", Type::Text, "10001"},
        {"servers.cloudGameWord", Type::Text, "garden"},
        {"sdk.tokenKey", Type::Text, "9d4e1b7a2c8f30665e0a9b1d7c4f2e83", true},
        {"sdk.signInTimeoutSec", Type::Text, "300"},
        {"servers.appStoreUrl.ios", Type::Text, "https://apps.apple.com/app/id1000000000"},
        {"servers.appStoreUrl.android", Type::Text, "https://play.google.com/store/apps/details?id=app.flowergarden"},
        {"servers.shareUrl", Type::Text, "https://www.facebook.com/"},
        {"debug.isNoServerDebug", Type::Bool, "false"},
        {"debug.isOpenHouseDebug", Type::Bool, "false"},
        {"debug.devHost", Type::Text, ""},
        {"debug.devHotListFolder", Type::Text, ""},
        {"debug.devHotModuleFolder", Type::Text, ""},
        {"unzip.maxTotalBytes", Type::Text, "1073741824"},
        {"unzip.maxEntries", Type::Text, "65536"},
        {"android.expansionFile", Type::Text, ""},
    };
    return table;
}

GameConfig& GameConfig::getInstance() {
    static GameConfig instance;
    return instance;
}

// Returns the shared instance to its unread state, so the next lookup may read the file again.
// Overrides go too, so they have to be set again afterwards.
void GameConfig::reset() {
    GameConfig& config = getInstance();
    config.m_fileName = "game_config.json";
    config.m_loaded = false;
    config.m_haveFile = false;
    config.m_file = nlohmann::json::object();
    config.m_overrides.clear();
    config.m_deviceId.clear();
}

// Ignores case but does not trim: "Yes" is true, while " yes" and empty text give nullopt.
std::optional<bool> GameConfig::parseBool(const std::string& text) {
    std::string lower;
    for (unsigned char c : text) lower += static_cast<char>(std::tolower(c));
    if (lower == "true" || lower == "1" || lower == "on" || lower == "yes") return true;
    if (lower == "false" || lower == "0" || lower == "off" || lower == "no") return false;
    return std::nullopt;
}

const GameConfig::Key* GameConfig::findKey(const std::string& name) {
    for (const Key& key : keys())
        if (name == key.name) return &key;
    return nullptr;
}

void GameConfig::ensureLoaded() {
    if (m_loaded) return;
    // Set before the read, so a missing or broken file is tried once and not again on every
    // lookup.
    m_loaded = true;
    auto text = engine::FileUtils::getInstance()->getStringFromFile(m_fileName);
    if (!text) {
        engine::logOnce(engine::LogLevel::Warning,
                        "configuration file '" + m_fileName + "' not found: every key takes its default");
        return;
    }
    // A failed parse becomes a JSON null, which the object test below turns away along with arrays
    // and plain values.
    auto parsed = engine::parseJsonWithin(*text).value_or(nlohmann::json());
    if (!parsed.is_object()) {
        engine::logOnce(engine::LogLevel::Error,
                        "configuration file '" + m_fileName + "' is not a JSON object: every key takes its default");
        return;
    }
    m_file = std::move(parsed);
    // Lets fileValue report absent keys one by one; without a file, the single message above
    // already covers them all.
    m_haveFile = true;
}

// Walks the dotted name through the JSON and returns the value as text, or nullopt when a step is
// absent or the type does not match.
std::optional<std::string> GameConfig::fileValue(const Key& key) const {
    const nlohmann::json* node = &m_file;
    std::string path = key.name;
    size_t start = 0;
    while (true) {
        // For "servers.test.log" the dots are found at 7 and 12, so the steps are "servers",
        // "test" and "log"; the last search finds no dot and ends the walk.
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Both tests must precede the [] below: on a const JSON value it does not insert, and
        // asking it for an absent key is undefined.
        if (!node->is_object() || !node->contains(part)) {
            if (m_haveFile)
                engine::logOnce(engine::LogLevel::Info, std::string("configuration: no '") + key.name +
                                                            "', using the " + defaultForLog(key));
            return std::nullopt;
        }
        node = &(*node)[part];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Types are matched strictly: a quoted "true" for a Bool key, or an unquoted 300 for a Text
    // key, falls through to the warning and the default.
    if (key.type == Type::Bool && node->is_boolean()) return node->get<bool>() ? "true" : "false";
    if (key.type == Type::Text && node->is_string()) return node->get<std::string>();
    engine::logOnce(engine::LogLevel::Warning, std::string("configuration: '") + key.name + "' has the wrong type (" +
                                                   (key.type == Type::Bool ? "boolean" : "text") +
                                                   " expected), using the " + defaultForLog(key));
    return std::nullopt;
}

// Returns nullopt on success and an error text on refusal, in which case nothing is stored. A
// second override of a key replaces the first.
std::optional<std::string> GameConfig::setOverride(const std::string& key, const std::string& value) {
    const Key* known = findKey(key);
    if (!known) return "unknown configuration key '" + key + "'";
    if (known->type == Type::Bool) {
        auto flag = parseBool(value);
        if (!flag) return "configuration key '" + key + "' needs a boolean, not '" + value + "'";
        // Stored in normal form, so "on" or "1" also satisfies getBool's comparison.
        m_overrides[key] = *flag ? "true" : "false";
    } else {
        m_overrides[key] = value;
    }
    // With an empty override, getDeviceId then consults the id file again instead of the
    // remembered id.
    if (key == "deviceId") m_deviceId.clear();
    return std::nullopt;
}

// Skips arguments it does not know and stops at the first error; overrides applied before that
// stay in force.
std::optional<std::string> GameConfig::applyCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config-override") != 0) continue;
        if (i + 1 >= argc) return std::string("--config-override needs key=value");
        std::string pair = argv[++i];
        size_t eq = pair.find('=');
        // The text is not echoed: it may hold a key's value.
        if (eq == std::string::npos || eq == 0) return std::string("--config-override needs key=value");
        // Splits at the first '=', so "a=b=c" means key "a" with value "b=c". An empty value is
        // accepted for a Text key but refused for a Bool one.
        if (auto error = setOverride(pair.substr(0, eq), pair.substr(eq + 1))) return error;
    }
    return std::nullopt;
}

std::string GameConfig::getString(const std::string& name) {
    const Key* key = findKey(name);
    if (!key) {
        engine::logOnce(engine::LogLevel::Error, "configuration: '" + name + "' is not a known key");
        return "";
    }
    // Checked before the file is loaded, so an overridden key needs no file. An empty override
    // still counts and hides the file's value.
    if (auto it = m_overrides.find(name); it != m_overrides.end()) return it->second;
    ensureLoaded();
    return fileValue(*key).value_or(key->defaultValue);
}

// An unknown key reads as false, because getString answers it with empty text.
bool GameConfig::getBool(const std::string& name) {
    return getString(name) == "true";
}

uint64_t GameConfig::getCount(const std::string& name, uint64_t fallback) {
    std::string text = getString(name);
    uint64_t count = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The whole text must be digits: "8700" gives 8700, while "12x", "-1", " 5", empty text and
    // numbers beyond 64 bits give the fallback.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return count;
    engine::logOnce(engine::LogLevel::Warning, "configuration: '" + name + "' is not a whole number, using " +
                                                   std::to_string(fallback));
    return fallback;
}

// Tries the configured id, the one remembered from earlier, the stored file and finally a new
// random id.
std::string GameConfig::getDeviceId() {
    std::string configured = getString("deviceId");
    if (!configured.empty()) return configured;
    if (!m_deviceId.empty()) return m_deviceId;

    auto* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + DEVICE_ID_FILE;
    if (auto stored = files->getStringFromFile(path)) {
        std::string id = *stored;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        // Trailing white space, such as a final newline, has been stripped by now; leading white
        // space still fails the test and leads to a new id.
        if (isPlainId(id)) return m_deviceId = id;
        engine::logWarning("device id file '", path, "' is unreadable: a new id is made");
    }
    // Remembered before the write, so later calls return the same id even if it cannot be stored.
    m_deviceId = generateDeviceId();
    if (!files->writeStringToFileAtomically(m_deviceId, path))
        engine::logWarning("could not keep the device id in '", path, "': it lasts this run only");
    return m_deviceId;
}

}  // namespace velk
