#include "app/utils/SaveText.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace app::utils {

using engine::Value;

std::string saveTextNumber(double n) {
    char buffer[40];
    // Whole numbers within 14 digits are the common case (counters, stamps): skip printf.
    if (n == std::floor(n) && std::fabs(n) < 1e14) {
        auto whole = static_cast<long long>(n);
        int length = std::snprintf(buffer, sizeof buffer, "%lld", whole);
        if (whole == 0 && std::signbit(n)) return "-0";
        return std::string(buffer, static_cast<size_t>(length));
    }
    int length = std::snprintf(buffer, sizeof buffer, "%.14g", n);
    return std::string(buffer, static_cast<size_t>(length));
}

namespace {

void appendQuoted(std::string_view text, std::string& out) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

void appendValue(const Value& value, std::string& out) {
    switch (value.type()) {
        case Value::Type::Number: out += saveTextNumber(value.asNumber()); break;
        case Value::Type::Text: appendQuoted(value.asString(), out); break;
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

    // Reads one table from the current position; nullopt when the text is unreadable.
    std::optional<Value> readTable() {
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
                    auto nested = readTable();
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

void appendSaveText(const Value& table, std::string& out) {
    out += '{';
    for (const auto& [key, value] : table.numberMembers()) {
        out += '[';
        out += saveTextNumber(key);
        out += "] = ";
        appendValue(value, out);
        out += ',';
    }
    for (const auto& [key, value] : table.textMembers()) {
        out += '[';
        appendQuoted(key, out);
        out += "] = ";
        appendValue(value, out);
        out += ',';
    }
    out += '}';
}

std::string sz_T2S(const Value& table) {
    std::string out;
    appendSaveText(table, out);
    return out;
}

std::optional<Value> t_S2T(std::string_view text) {
    if (!text.empty() && text.front() == '{') text.remove_prefix(1);
    return Reader(text).readTable();
}

}  // namespace app::utils
