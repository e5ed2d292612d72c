#include "app/data/GameState2.h"

#include "app/data/DataClock.h"
#include "app/utils/SaveText.h"
#include "engine/io/Crypto.h"
#include "engine/io/FileUtils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

#include <algorithm>

#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The first position from `i` on of a character JSON must escape (a quote, a
// backslash or a control character), or the size of `text`. Eight bytes are
// tested at a time: the stored texts are long runs that need no escape.
size_t nextJsonEscape(std::string_view text, size_t i) {
    constexpr uint64_t ONES = 0x0101010101010101ULL;
    constexpr uint64_t HIGHS = 0x8080808080808080ULL;
    const char* data = text.data();
    const size_t size = text.size();
#ifdef __SSE2__
    // Sixteen at a time where the host has SSE2.
    const __m128i quotes = _mm_set1_epi8('"');
    const __m128i slashes = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; i + 16 <= size; i += 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // max(c, 0x1F) == 0x1F exactly when c <= 0x1F (unsigned).
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, quotes), _mm_cmpeq_epi8(w, slashes)),
                                         _mm_cmpeq_epi8(_mm_max_epu8(w, lastControl), lastControl));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
#endif
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        const uint64_t quote = w ^ (ONES * '"');
        const uint64_t slash = w ^ (ONES * '\\');
        // A byte is zero in `quote` or `slash`, or below 0x20 in `w`: exact as a
        // whole, so the bytewise scan below finds it within these eight.
        if ((((quote - ONES) & ~quote) | ((slash - ONES) & ~slash) | ((w - ONES * 0x20) & ~w)) & HIGHS) break;
    }
    for (; i < size; ++i) {
        auto c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 || c == '"' || c == '\\') return i;
    }
    return size;
}

// JSON string escaping for the save path. The stored texts are large (the
// cipher carried byte by byte), and the general writer validates and escapes
// character by character; this keeps a save well under a millisecond.
void appendJsonString(std::string_view text, std::string& out) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    size_t run = 0;  // start of the pending run of characters that need no escape
    for (size_t i = nextJsonEscape(text, 0); i < text.size(); i = nextJsonEscape(text, run)) {
        auto c = static_cast<unsigned char>(text[i]);
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                const char escape[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

// The JSON text of an object whose members are all texts (the stored object),
// else the general writer's text.
std::string objectJsonText(const Value& object) {
    bool flat = object.numberMembers().empty();
    size_t size = 2;
    for (const auto& [key, value] : object.textMembers()) {
        // The fast writer copies bytes: a text that is not valid UTF-8 goes through the
        // general writer, which repairs it, so that the file always reads back.
        flat = flat && value.isString() && engine::utf8::isValid(key) && engine::utf8::isValid(value.textView());
        size += key.size() + 8;
    }
    if (!flat) return object.toJsonText();
    std::string out;
    for (const auto& [key, value] : object.textMembers()) size += value.textView().size() + 16;
    out.reserve(size);
    out += '{';
    bool first = true;
    for (const auto& [key, value] : object.textMembers()) {
        if (!first) out += ',';
        first = false;
        appendJsonString(key, out);
        out += ':';
        appendJsonString(value.textView(), out);
    }
    out += '}';
    return out;
}
}  // namespace

GameState2::Listener GameState2::encryptedTableListener(std::vector<uint8_t> cipherKey, std::string errorMessage) {
    return [key = std::move(cipherKey), errorMessage = std::move(errorMessage)](const Event& event) -> std::optional<Value> {
        if (event.errorCode) {
            engine::logWarning(errorMessage);
            return std::nullopt;
        }
        if (event.name == "save") {
            std::string text = utils::sz_T2S(event.values());
            Value stored = Value::table();
            stored.set("data", engine::crypto::xxteaEncryptBase64(text, key));
            return stored;
        }
        if (event.name == "load") {
            const Value& data = event.values().get("data");
            if (!data.isString()) return std::nullopt;
            auto cipher = engine::crypto::base64Decode(data.textView());
            if (!cipher) return std::nullopt;
            auto plain = engine::crypto::xxteaDecrypt(*cipher, key);
            if (!plain) return std::nullopt;
            return utils::t_S2T(engine::crypto::toString(*plain));
        }
        return std::nullopt;
    };
}

bool GameState2::init(Listener listener, const std::string& fileName, const std::string& signingKey) {
    if (!listener) {
        engine::logError("GameState2.init() - invalid eventListener");
        return false;
    }
    m_listener = std::move(listener);
    m_fileName = fileName.empty() ? DEFAULT_FILE_NAME : fileName;
    m_file = DurableFile(m_fileName, "GameState2", MAX_FILE_BYTES);
    m_signingKey = signingKey;
    Event event;
    event.name = "init";
    event.filename = getGameStatePath();
    event.encode = !m_signingKey.empty();
    m_listener(event);
    return true;
}

std::string GameState2::getGameStatePath() const { return m_file.path(); }

double GameState2::nowSec() const { return data::clock::nowSeconds(); }

std::optional<Value> GameState2::fail(int code) {
    Event event;
    event.name = "load";
    event.errorCode = code;
    return m_listener ? m_listener(event) : std::nullopt;
}

GameState2::Decoded GameState2::decode(std::string_view text) const {
    Decoded result;
    const std::string_view prefix = SIGN_PREFIX;
    if (!m_signingKey.empty() && text.starts_with(prefix)) {
        auto outer = parseObject(text.substr(prefix.size()));
        if (!outer) {
            engine::logError("GameState2.decode_() - invalid contents");
            result.errorCode = ERROR_INVALID_FILE_CONTENTS;
            return result;
        }
        const Value& s = outer->get("s");
        const Value& h = outer->get("h");
        if (!s.isString() || !h.isString() ||
            engine::crypto::md5Hex(s.textView(), m_signingKey) != h.textView()) {
            engine::logError("GameState2.decode_() - hash miss match");
            result.errorCode = ERROR_HASH_MISS_MATCH;
            return result;
        }
        result.values = parseObject(s.textView());
        if (!result.values) {
            engine::logError("GameState2.decode_() - invalid state data");
            result.errorCode = ERROR_INVALID_FILE_CONTENTS;
            return result;
        }
        result.signedFile = true;
    } else if (!m_signingKey.empty()) {
        // A signed store never reads an unsigned file: an edited plain file
        // would otherwise bypass the digest.
        engine::logError("GameState2.load() - invalid data");
        result.errorCode = ERROR_INVALID_FILE_CONTENTS;
    } else {
        result.values = parseObject(text);
        if (!result.values) {
            engine::logError("GameState2.load() - invalid data");
            result.errorCode = ERROR_INVALID_FILE_CONTENTS;
        }
    }
    return result;
}

std::optional<Value> GameState2::loadGeneration(std::string_view text, int& errorCode) {
    Decoded decoded = decode(text);
    if (!decoded.values) {
        errorCode = decoded.errorCode;
        return std::nullopt;
    }
    Event event;
    event.name = "load";
    event.ownValues = std::move(*decoded.values);
    event.encode = decoded.signedFile;
    event.timeSec = nowSec();
    std::optional<Value> answer = m_listener(event);
    // The listener could not use what the file holds (another cipher key, a damaged record).
    if (!answer) errorCode = ERROR_INVALID_FILE_CONTENTS;
    return answer;
}

std::optional<Value> GameState2::load() {
    if (!m_listener) return std::nullopt;
    std::optional<Value> answer;
    int firstError = 0;
    const DurableFile::Loaded loaded = m_file.load([&](std::string_view text) {
        int errorCode = 0;
        answer = loadGeneration(text, errorCode);
        if (!answer && firstError == 0) firstError = errorCode;
        return answer.has_value();
    });
    switch (loaded) {
        case DurableFile::Loaded::Current:
        case DurableFile::Loaded::Previous:
            return answer;
        case DurableFile::Loaded::None:
            engine::logInfo("GameState2.load() - file ", getGameStatePath(), " not found");
            return fail(ERROR_STATE_FILE_NOT_FOUND);
        case DurableFile::Loaded::Unreadable:
            break;
    }
    engine::logError("GameState2.load() - no readable generation of ", getGameStatePath(), ": starting from defaults");
    // A generation too large to read never reached the decoder.
    return fail(firstError == 0 ? ERROR_INVALID_FILE_CONTENTS : firstError);
}

void GameState2::loadInto(Value& owner, const std::string& notMatchMessage) {
    if (!m_file.exists()) return;
    std::optional<Value> loaded = load();
    if (!loaded || !loaded->isTable()) {
        engine::logError(notMatchMessage);
        return;
    }
    for (const auto& [key, value] : loaded->numberMembers()) owner.set(key, value);
    for (const auto& [key, value] : loaded->textMembers()) owner.set(key, value);
}

std::optional<std::string> GameState2::fileText(const Value& values) {
    if (!m_listener) return std::nullopt;
    Event event;
    event.name = "save";
    event.valuesRef = &values;
    event.encode = !m_signingKey.empty();
    std::optional<Value> stored = m_listener(event);
    if (!stored || !stored->isTable()) {
        engine::logError("GameState2.save() - listener return invalid data");
        return std::nullopt;
    }
    std::string text;
    if (!m_signingKey.empty()) {
        std::string s = objectJsonText(*stored);
        std::string h = engine::crypto::md5Hex(s, m_signingKey);
        text.reserve(s.size() * 5 / 4 + 64);
        text = SIGN_PREFIX;
        text += "{\"h\":";
        appendJsonString(h, text);
        text += ",\"s\":";
        appendJsonString(s, text);
        text += '}';
    } else {
        text = objectJsonText(*stored);
    }
    return text;
}

bool GameState2::writeGeneration(const std::string& text) { return m_file.write(text); }

namespace {
// Stores whose deferred save waits; each takes itself out when written or destroyed.
std::vector<GameState2*>& pendingStores() {
    static std::vector<GameState2*> stores;
    return stores;
}
}  // namespace

GameState2::~GameState2() {
    flush();
}

bool GameState2::save(const Value& values) {
    std::optional<std::string> text = fileText(values);
    if (!text) return false;
    m_pendingText.reset();  // this save supersedes the waiting one
    std::erase(pendingStores(), this);
    return writeGeneration(*text);
}

bool GameState2::saveDeferred(const Value& values) {
    std::optional<std::string> text = fileText(values);
    if (!text) return false;
    if (!m_pendingText) {
        pendingStores().push_back(this);
        // Captures nothing: the stores still waiting next frame are looked up then.
        engine::Director::getInstance()->runOnMainThread([] { flushPendingSaves(); });
    }
    m_pendingText = std::move(*text);
    return true;
}

bool GameState2::flush() {
    if (!m_pendingText) return true;
    std::string text = std::move(*m_pendingText);
    m_pendingText.reset();
    std::erase(pendingStores(), this);
    return writeGeneration(text);
}

bool GameState2::flushPendingSaves() {
    bool ok = true;
    while (!pendingStores().empty()) ok = pendingStores().front()->flush() && ok;
    return ok;
}

}  // namespace app
