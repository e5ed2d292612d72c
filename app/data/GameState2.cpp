#include "app/data/GameState2.h"

#include "app/data/DataClock.h"
#include "engine/Crypto.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace app {

using engine::Value;

namespace {
// A JSON object (not an array, which also reads as a table).
std::optional<Value> parseObject(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || text[first] != '{') return std::nullopt;
    auto parsed = Value::parseJson(text);
    if (!parsed || !parsed.value.isTable()) return std::nullopt;
    return std::move(parsed.value);
}
}  // namespace

bool GameState2::init(Listener listener, const std::string& fileName, const std::string& signingKey) {
    if (!listener) {
        engine::logError("GameState2.init() - invalid eventListener");
        return false;
    }
    m_listener = std::move(listener);
    m_fileName = fileName.empty() ? DEFAULT_FILE_NAME : fileName;
    m_signingKey = signingKey;
    Event event;
    event.name = "init";
    event.filename = getGameStatePath();
    event.encode = !m_signingKey.empty();
    m_listener(event);
    return true;
}

std::string GameState2::getGameStatePath() const {
    std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder + "/" + m_fileName;
}

double GameState2::nowSec() const { return data::clock::nowSeconds(); }

std::optional<Value> GameState2::fail(int code) {
    Event event;
    event.name = "load";
    event.errorCode = code;
    return m_listener ? m_listener(event) : std::nullopt;
}

std::optional<Value> GameState2::load() {
    if (!m_listener) return std::nullopt;
    const std::string path = getGameStatePath();
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        engine::logInfo("GameState2.load() - file ", path, " not found");
        return fail(ERROR_STATE_FILE_NOT_FOUND);
    }
    std::optional<std::string> contents = files->getStringFromFile(path);
    if (!contents) return fail(ERROR_STATE_FILE_NOT_FOUND);

    Value values;
    bool signedFile = false;
    const std::string_view prefix = SIGN_PREFIX;
    if (!m_signingKey.empty() && contents->starts_with(prefix)) {
        auto outer = parseObject(std::string_view(*contents).substr(prefix.size()));
        if (!outer) {
            engine::logError("GameState2.decode_() - invalid contents");
            return fail(ERROR_INVALID_FILE_CONTENTS);
        }
        const Value& s = outer->get("s");
        const Value& h = outer->get("h");
        if (!s.isString() || !h.isString() ||
            engine::crypto::md5Hex(s.asString() + m_signingKey) != h.asString()) {
            engine::logError("GameState2.decode_() - hash miss match");
            return fail(ERROR_HASH_MISS_MATCH);
        }
        auto inner = parseObject(s.asString());
        if (!inner) {
            engine::logError("GameState2.decode_() - invalid state data");
            return fail(ERROR_INVALID_FILE_CONTENTS);
        }
        values = std::move(*inner);
        signedFile = true;
    } else if (!m_signingKey.empty()) {
        // A signed store never reads an unsigned file: an edited plain file
        // would otherwise bypass the digest.
        engine::logError("GameState2.load() - invalid data");
        return fail(ERROR_INVALID_FILE_CONTENTS);
    } else {
        auto plain = parseObject(*contents);
        if (!plain) {
            engine::logError("GameState2.load() - invalid data");
            return fail(ERROR_INVALID_FILE_CONTENTS);
        }
        values = std::move(*plain);
    }

    Event event;
    event.name = "load";
    event.ownValues = std::move(values);
    event.encode = signedFile;
    event.timeSec = nowSec();
    return m_listener(event);
}

bool GameState2::save(const Value& values) {
    if (!m_listener) return false;
    Event event;
    event.name = "save";
    event.valuesRef = &values;
    event.encode = !m_signingKey.empty();
    std::optional<Value> stored = m_listener(event);
    if (!stored || !stored->isTable()) {
        engine::logError("GameState2.save() - listener return invalid data");
        return false;
    }
    std::string text;
    if (!m_signingKey.empty()) {
        std::string s = stored->toJsonText();
        Value wrapper = Value::table();
        wrapper.set("h", engine::crypto::md5Hex(s + m_signingKey));
        wrapper.set("s", std::move(s));
        text = std::string(SIGN_PREFIX) + wrapper.toJsonText();
    } else {
        text = stored->toJsonText();
    }
    const std::string path = getGameStatePath();
    engine::logDebug("GameState2.save() - update file ", path);
    return engine::FileUtils::getInstance()->writeStringToFileAtomically(text, path);
}

}  // namespace app
