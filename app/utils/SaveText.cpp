#include "app/utils/SaveText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace app::utils {

using engine::Value;

namespace {
// Room enough for any number the save text writes ("%.14g" or a whole number).
constexpr size_t NUMBER_ROOM = 32;

// Writes the number at `at` and gives the end; `at` has NUMBER_ROOM characters.
char* writeNumber(double n, char* at) {
    // Whole numbers within 14 digits are the common case (counters, stamps): skip printf.
    if (n == std::floor(n) && std::fabs(n) < 1e14) {
        auto whole = static_cast<long long>(n);
        if (whole == 0 && std::signbit(n)) {
            at[0] = '-';
            at[1] = '0';
            return at + 2;
        }
        return std::to_chars(at, at + NUMBER_ROOM, whole).ptr;
    }
    int length = std::snprintf(at, NUMBER_ROOM, "%.14g", n);
    return at + length;
}

void appendNumber(double n, std::string& out) {
    char buffer[NUMBER_ROOM];
    out.append(buffer, writeNumber(n, buffer));
}
}  // namespace

std::string saveTextNumber(double n) {
    std::string out;
    appendNumber(n, out);
    return out;
}

void roundAsSaved(Value& value) {
    if (value.isNumber()) {
        char buffer[NUMBER_ROOM + 1];
        *writeNumber(value.asNumber(), buffer) = '\0';
        value = Value(std::strtod(buffer, nullptr));
        return;
    }
    if (!value.isTable()) return;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    for (const auto& [key, member] : value.numberMembers()) numbers.push_back(key);
    for (const auto& [key, member] : value.textMembers()) texts.push_back(key);
    for (double key : numbers)
        if (Value* member = value.find(key)) roundAsSaved(*member);
    for (const auto& key : texts)
        if (Value* member = value.find(key)) roundAsSaved(*member);
}

namespace {

// Sized first and written in place: a record holds thousands of short texts.
void appendQuoted(std::string_view text, std::string& out) {
    size_t escapes = 0;
    for (char c : text) escapes += (c == '"' || c == '\\') ? 1 : 0;
    const size_t at = out.size();
    out.resize(at + text.size() + escapes + 2);
    char* o = out.data() + at;
    *o++ = '"';
    if (escapes == 0) {
        if (!text.empty()) std::memcpy(o, text.data(), text.size());
        o += text.size();
    } else {
        for (char c : text) {
            if (c == '"' || c == '\\') *o++ = '\\';
            *o++ = c;
        }
    }
    *o = '"';
}

void appendValue(const Value& value, std::string& out) {
    switch (value.type()) {
        case Value::Type::Number: appendNumber(value.asNumber(), out); break;
        case Value::Type::Text: appendQuoted(value.textView(), out); break;
        case Value::Type::Table: appendSaveText(value, out); break;
        default: out += "nil"; break;
    }
}

// A token's value: quoted text with its escapes undone, else a number, else nothing.
std::optional<Value> tokenValue(const std::string& token) {
    if (token.find('"') != std::string::npos) {
        if (token.size() < 2) return std::nullopt;
        std::string text;
        text.reserve(token.size() - 2);
        for (size_t i = 1; i + 1 < token.size(); ++i) {
            char c = token[i];
            if (c == '\\' && i + 2 < token.size()) c = token[++i];
            text += c;
        }
        return Value(std::move(text));
    }
    if (auto number = Value::textToNumber(token)) return Value(*number);
    return std::nullopt;
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // Reads one table from the current position; nullopt when the text is unreadable
    // or its tables nest deeper than MAX_SAVE_TEXT_DEPTH.
    std::optional<Value> readTable(size_t depth = 1) {
        if (depth > MAX_SAVE_TEXT_DEPTH) return std::nullopt;
        Value table = Value::table();
        std::vector<char> markers;
        std::vector<std::string> keys;
        std::string token;
        std::optional<Value> waiting;  // a finished nested table waiting for its key
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            switch (c) {
                case '[':
                case '=':
                    markers.push_back(c);
                    ++m_pos;
                    break;
                case '"': {
                    size_t close = closingQuote(m_pos);
                    if (close == std::string_view::npos) return std::nullopt;
                    token.append(m_text.substr(m_pos, close - m_pos + 1));
                    m_pos = close + 1;
                    break;
                }
                case ']':
                    if (markers.empty() || markers.back() != '[') return std::nullopt;
                    markers.pop_back();
                    keys.push_back(std::move(token));
                    token.clear();
                    ++m_pos;
                    break;
                case ',': {
                    if (markers.empty() || markers.back() != '=' || keys.empty()) return std::nullopt;
                    markers.pop_back();
                    std::string keyToken = std::move(keys.back());
                    keys.pop_back();
                    std::optional<Value> value = waiting ? std::move(waiting) : tokenValue(token);
                    waiting.reset();
                    token.clear();
                    ++m_pos;
                    std::optional<Value> key = tokenValue(keyToken);
                    if (!key || !value) break;
                    if (key->isString()) table.set(key->asString(), std::move(*value));
                    else table.set(key->asNumber(), std::move(*value));
                    break;
                }
                case '{': {
                    ++m_pos;
                    auto nested = readTable(depth + 1);
                    if (!nested) return std::nullopt;
                    waiting = std::move(nested);
                    break;
                }
                case '}':
                    ++m_pos;
                    return table;
                case ' ':
                    ++m_pos;
                    break;
                default:
                    token += c;
                    ++m_pos;
                    break;
            }
        }
        return table;
    }

private:
    // The quote that closes the text opened at `open`. A quote closes unless an
    // odd number of backslashes stands before it, so a text ending in a
    // backslash (written "a\\") still closes.
    size_t closingQuote(size_t open) const {
        for (size_t i = open + 1; i < m_text.size(); ++i) {
            if (m_text[i] != '"') continue;
            size_t slashes = 0;
            for (size_t j = i; j > open + 1 && m_text[j - 1] == '\\'; --j) ++slashes;
            if (slashes % 2 == 0) return i;
        }
        return std::string_view::npos;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

}  // namespace

namespace {
// Texts up to this size are quoted on the stack (keys, names, day stamps).
constexpr size_t SHORT_TEXT = 64;

// Writes the quoted text at `at` (room for 2 * size + 2) and gives the end.
char* writeQuoted(std::string_view text, char* at) {
    *at++ = '"';
    for (char c : text) {
        if (c == '"' || c == '\\') *at++ = '\\';
        *at++ = c;
    }
    *at++ = '"';
    return at;
}

// Finishes a member whose "[key] = " is in buffer..at: a number or short text
// value joins it on the stack and the whole member is appended at once.
void appendMember(const Value& value, char* buffer, char* at, std::string& out) {
    if (value.isNumber()) {
        at = writeNumber(value.asNumber(), at);
    } else if (value.isString() && value.textView().size() <= SHORT_TEXT) {
        at = writeQuoted(value.textView(), at);
    } else {
        out.append(buffer, at);
        appendValue(value, out);
        out += ',';
        return;
    }
    *at++ = ',';
    out.append(buffer, at);
}

// '[', a quoted short text key, "] = ", a quoted short text value, ','.
constexpr size_t MEMBER_ROOM = 2 * (2 * SHORT_TEXT + 2) + 8;
}  // namespace

void appendSaveText(const Value& table, std::string& out) {
    out += '{';
    char buffer[MEMBER_ROOM];
    for (const auto& [key, value] : table.numberMembers()) {
        char* at = buffer;
        *at++ = '[';
        at = writeNumber(key, at);
        std::memcpy(at, "] = ", 4);
        appendMember(value, buffer, at + 4, out);
    }
    for (const auto& [key, value] : table.textMembers()) {
        char* at = buffer;
        if (key.size() <= SHORT_TEXT) {
            *at++ = '[';
            at = writeQuoted(key, at);
        } else {
            out += '[';
            appendQuoted(key, out);
        }
        std::memcpy(at, "] = ", 4);
        appendMember(value, buffer, at + 4, out);
    }
    out += '}';
}

std::string sz_T2S(const Value& table) {
    std::string out;
    appendSaveText(table, out);
    return out;
}

std::optional<Value> t_S2T(std::string_view text) {
    if (text.size() > MAX_SAVE_TEXT_BYTES) return std::nullopt;
    if (!text.empty() && text.front() == '{') text.remove_prefix(1);
    return Reader(text).readTable();
}

}  // namespace app::utils
