/*
 * Holds one of five kinds of data in one object and converts it to and from text, numbers and
 * JSON. A table keeps its members in two vectors, which carry the insertion order, and beside each
 * a hash index from key to vector position; set() and erase() change both together, and lookups go
 * through the index. Writes reach a non-table through tableForWrite(), which first makes it a
 * table. JSON text passes through parseJson() and fromJson() to fromJsonImpl(), and goes back out
 * through toJsonImpl(), which picks array or object.
 */
#include "engine/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/io/JsonLimits.h"

namespace engine {

namespace {
// Lets textIndex be searched with a string_view without building a std::string first; this needs
// is_transparent here and std::equal_to<> in the map.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// -0 and 0 are one key.
double normalKey(double key) { return key == 0.0 ? 0.0 : key; }

// The shared result of a get() that finds nothing, so that get() can return a reference; it lives
// until the program ends.
const Value& nilValue() {
    static const Value nil;
    return nil;
}
}  // namespace

// Invariant: an index entry gives the position of its key in the vector beside it, and each key
// occurs once. The indexes hold positions, not pointers, so a plain member-wise copy of the struct
// stays consistent.
struct Value::TableData {
    std::vector<NumberMember> numbers;
    std::vector<TextMember> texts;
    std::unordered_map<double, size_t> numberIndex;
    std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> textIndex;
    bool arrayHint = false;  // written as [] while empty

    // Run after an erase, when the members from `from` on have moved down by one: of three
    // members, removing the one at 1 moves the last from 2 to 1.
    void reindexNumbers(size_t from) {
        for (size_t i = from; i < numbers.size(); ++i) numberIndex[numbers[i].first] = i;
    }
    // Each key in texts already has an index entry, so find() cannot miss here and no new entry is
    // made.
    void reindexTexts(size_t from) {
        for (size_t i = from; i < texts.size(); ++i) textIndex.find(texts[i].first)->second = i;
    }
};

// Defined here, where TableData is a complete type; the header only declares the struct.
void Value::TableDeleter::operator()(TableData* table) const { delete table; }

Value Value::table() {
    Value v;
    v.m_type = Type::Table;
    v.m_table.reset(new TableData());
    return v;
}

Value Value::array() {
    Value v = table();
    v.m_table->arrayHint = true;
    return v;
}

Value Value::list(std::vector<Value> items) {
    Value v = array();
    // A nil item adds nothing, so later ones close up: 5, nil, 7 becomes 1 = 5 and 2 = 7.
    for (auto& item : items) v.push(std::move(item));
    return v;
}

Value::Value(const Value& other)
    : m_type(other.m_type), m_bool(other.m_bool), m_number(other.m_number), m_text(other.m_text) {
    // Copying TableData copies each member through this constructor in turn, which makes the copy
    // deep; arrayHint comes along.
    if (other.m_table) m_table.reset(new TableData(*other.m_table));
}

Value::Value(Value&& other) noexcept
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_number(other.m_number),
      m_text(std::move(other.m_text)),
      m_table(std::move(other.m_table)) {
    // The table pointer has moved away, so the kind must become nil too: other methods dereference
    // m_table whenever the kind is Table.
    other.m_type = Type::Nil;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy comes first because `other` may be a member of this very table, which the move
        // then destroys.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        m_type = other.m_type;
        m_bool = other.m_bool;
        m_number = other.m_number;
        m_text = std::move(other.m_text);
        m_table = std::move(other.m_table);
        other.m_type = Type::Nil;
    }
    return *this;
}

Value::~Value() = default;

std::optional<double> Value::textToNumber(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return std::nullopt;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    std::string_view body = text.substr(begin, end - begin);
    // from_chars accepts no leading plus, so it is dropped here.
    if (!body.empty() && body.front() == '+') body.remove_prefix(1);
    double result = 0.0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), result);
    // The whole body must be used up, so "12px" is refused; so is "1e999", which no double can
    // hold.
    if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
    return result;
}

std::string Value::numberToText(double n) {
    if (std::isnan(n)) return "nan";
    if (std::isinf(n)) return n > 0 ? "inf" : "-inf";
    // Keeps whole numbers in plain digits: 1e14 gives "100000000000000", where to_chars would
    // choose the shorter "1e+14". The bound also keeps the cast within int64_t.
    if (n == std::floor(n) && std::fabs(n) < 1e15) return std::to_string(static_cast<int64_t>(n));
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    return ec == std::errc() ? std::string(buffer, ptr) : std::to_string(n);
}

std::optional<double> Value::toNumber() const {
    if (isNumber()) return m_number;
    if (isString()) return textToNumber(m_text);
    return std::nullopt;
}

double Value::asNumber(double def) const { return toNumber().value_or(def); }

int64_t Value::asInt(int64_t def) const {
    auto n = toNumber();
    if (!n || std::isnan(*n)) return def;
    double t = std::trunc(*n);
    // Casting a double outside the int64_t range is undefined, so the bounds sit just inside it;
    // they also catch infinities.
    if (t < -9.2e18 || t > 9.2e18) return def;
    return static_cast<int64_t>(t);
}

std::string Value::asString(const std::string& def) const {
    switch (m_type) {
        case Type::Text: return m_text;
        case Type::Number: return numberToText(m_number);
        case Type::Boolean: return m_bool ? "true" : "false";
        default: return def;
    }
}

bool Value::asBool(bool def) const { return isBool() ? m_bool : def; }

Value::TableData& Value::tableForWrite() {
    // Whatever number, text or boolean was held before is dropped.
    if (!isTable()) *this = table();
    return *m_table;
}

const Value& Value::get(double key) const {
    const auto* t = tableData();
    if (!t) return nilValue();
    auto it = t->numberIndex.find(normalKey(key));
    // The reference points into the vector, so adding or erasing a member of this table can
    // invalidate it; the same goes for the pointers find() returns.
    return it == t->numberIndex.end() ? nilValue() : t->numbers[it->second].second;
}

const Value& Value::get(std::string_view key) const {
    const auto* t = tableData();
    if (!t) return nilValue();
    auto it = t->textIndex.find(key);
    return it == t->textIndex.end() ? nilValue() : t->texts[it->second].second;
}

Value* Value::find(double key) {
    if (!isTable()) return nullptr;
    auto it = m_table->numberIndex.find(normalKey(key));
    return it == m_table->numberIndex.end() ? nullptr : &m_table->numbers[it->second].second;
}

Value* Value::find(std::string_view key) {
    if (!isTable()) return nullptr;
    auto it = m_table->textIndex.find(key);
    return it == m_table->textIndex.end() ? nullptr : &m_table->texts[it->second].second;
}

Value& Value::set(double key, Value value) {
    // NaN never equals itself, so the index could store such a key but not find it again.
    if (std::isnan(key)) return *this;
    // Erasing leaves a non-table as it is: setting nil on a text keeps the text.
    if (value.isNil()) {
        erase(key);
        return *this;
    }
    key = normalKey(key);
    auto& t = tableForWrite();
    auto it = t.numberIndex.find(key);
    if (it != t.numberIndex.end()) {
        t.numbers[it->second].second = std::move(value);
    } else {
        // Indexed before the append, while the size is still the position the new member will get.
        t.numberIndex.emplace(key, t.numbers.size());
        t.numbers.emplace_back(key, std::move(value));
    }
    return *this;
}

Value& Value::set(std::string_view key, Value value) {
    if (value.isNil()) {
        erase(key);
        return *this;
    }
    auto& t = tableForWrite();
    auto it = t.textIndex.find(key);
    if (it != t.textIndex.end()) {
        t.texts[it->second].second = std::move(value);
    } else {
        t.textIndex.emplace(std::string(key), t.texts.size());
        t.texts.emplace_back(std::string(key), std::move(value));
    }
    return *this;
}

bool Value::has(double key) const {
    const auto* t = tableData();
    return t && t->numberIndex.count(normalKey(key)) > 0;
}

bool Value::has(std::string_view key) const {
    const auto* t = tableData();
    return t && t->textIndex.find(key) != t->textIndex.end();
}

bool Value::erase(double key) {
    if (!isTable()) return false;
    auto& t = *m_table;
    auto it = t.numberIndex.find(normalKey(key));
    if (it == t.numberIndex.end()) return false;
    // Read before the index entry goes, since erasing it invalidates `it`.
    size_t index = it->second;
    t.numberIndex.erase(it);
    t.numbers.erase(t.numbers.begin() + static_cast<std::ptrdiff_t>(index));
    t.reindexNumbers(index);
    return true;
}

bool Value::erase(std::string_view key) {
    if (!isTable()) return false;
    auto& t = *m_table;
    auto it = t.textIndex.find(key);
    if (it == t.textIndex.end()) return false;
    size_t index = it->second;
    t.textIndex.erase(it);
    t.texts.erase(t.texts.begin() + static_cast<std::ptrdiff_t>(index));
    t.reindexTexts(index);
    return true;
}

size_t Value::size() const {
    const auto* t = tableData();
    return t ? t->numbers.size() + t->texts.size() : 0;
}

const std::vector<Value::NumberMember>& Value::numberMembers() const {
    // Gives a non-table something lasting to refer to.
    static const std::vector<NumberMember> none;
    const auto* t = tableData();
    return t ? t->numbers : none;
}

const std::vector<Value::TextMember>& Value::textMembers() const {
    static const std::vector<TextMember> none;
    const auto* t = tableData();
    return t ? t->texts : none;
}

// Probes the index from 1 upward on each call, so insertion order does not matter: keys 1, 2 and 4
// give 2, and a push() then fills 3 and makes it 4.
size_t Value::length() const {
    const auto* t = tableData();
    if (!t) return 0;
    size_t n = 0;
    while (t->numberIndex.count(static_cast<double>(n + 1))) ++n;
    return n;
}

Value& Value::push(Value value) { return set(static_cast<double>(length() + 1), std::move(value)); }

bool Value::operator==(const Value& other) const {
    if (m_type != other.m_type) return false;
    switch (m_type) {
        case Type::Nil: return true;
        case Type::Boolean: return m_bool == other.m_bool;
        case Type::Number: return m_number == other.m_number;
        case Type::Text: return m_text == other.m_text;
        case Type::Table: break;
    }
    const auto& a = *m_table;
    const auto& b = *other.m_table;
    // Keys are unique, so with equal counts it is enough to find each member of one table in the
    // other. The array hint is not compared: an empty table() equals an empty array().
    if (a.numbers.size() != b.numbers.size() || a.texts.size() != b.texts.size()) return false;
    for (const auto& [key, value] : a.numbers) {
        if (other.get(key) != value) return false;
    }
    for (const auto& [key, value] : a.texts) {
        if (!other.has(key) || other.get(key) != value) return false;
    }
    return true;
}

bool Value::looselyEquals(const Value& other) const {
    // Two texts are still compared as text, so "1" and "1.0" differ; members inside tables are
    // compared strictly as well.
    if (isNumber() || other.isNumber()) {
        auto a = toNumber();
        auto b = other.toNumber();
        if (a && b) return *a == *b;
    }
    return *this == other;
}

template <typename Json>
Value Value::fromJsonImpl(const Json& json, size_t depth) {
    // JSON parsed elsewhere has no depth limit of its own: what lies deeper than
    // any record nests is cut off here rather than overflowing the stack.
    if (depth > MAX_JSON_DEPTH) return Value();
    switch (json.type()) {
        case nlohmann::json::value_t::boolean: return Value(json.template get<bool>());
        case nlohmann::json::value_t::number_integer: return Value(json.template get<int64_t>());
        // Numbers are kept as doubles, so integers beyond 2^53 may be rounded: 9007199254740993
        // becomes 9007199254740992.
        case nlohmann::json::value_t::number_unsigned: return Value(json.template get<uint64_t>());
        case nlohmann::json::value_t::number_float: return Value(json.template get<double>());
        case nlohmann::json::value_t::string: return Value(json.template get_ref<const std::string&>());
        case nlohmann::json::value_t::array: {
            // A JSON null inside an array keeps its place: nil would cut the run 1..n.
            Value result = array();
            double key = 1;
            for (const auto& item : json) {
                // [5,null,7] gives keys 1 and 3 and is written back as an object; [5,null] gives
                // key 1 alone and is written back as [5].
                if (!item.is_null()) result.set(key, fromJsonImpl(item, depth + 1));
                key += 1;
            }
            return result;
        }
        case nlohmann::json::value_t::object: {
            Value result = table();
            // A nil result, from a null or from beyond the depth limit, adds no member: a table at
            // depth 64 stays, but comes out empty.
            for (const auto& [key, item] : json.items()) result.set(key, fromJsonImpl(item, depth + 1));
            return result;
        }
        default: return Value();
    }
}

Value Value::fromJson(const nlohmann::json& json) { return fromJsonImpl(json, 0); }
Value Value::fromJson(const nlohmann::ordered_json& json) { return fromJsonImpl(json, 0); }

template <typename Json>
Json Value::toJsonImpl() const {
    switch (m_type) {
        case Type::Nil: return nullptr;
        case Type::Boolean: return m_bool;
        case Type::Number:
            // Up to 2^53 a double holds each integer exactly, so whole numbers are written as 3,
            // not 3.0.
            if (m_number == std::floor(m_number) && std::fabs(m_number) <= 9007199254740992.0)
                return static_cast<int64_t>(m_number);
            return m_number;
        case Type::Text: return m_text;
        case Type::Table: break;
    }
    const auto& t = *m_table;
    size_t n = t.numbers.size();
    // With n number keys and a run of n from 1, the keys are exactly 1..n.
    bool isArray = t.texts.empty() && (n > 0 || t.arrayHint) && length() == n;
    if (isArray) {
        auto out = Json::array();
        // Read by key, not by position, because key 2 may have been set before key 1.
        for (size_t i = 1; i <= n; ++i) out.push_back(get(static_cast<double>(i)).template toJsonImpl<Json>());
        return out;
    }
    // ordered by insertion within each kind; a text key wins over a number key of the same spelling
    auto out = Json::object();
    for (const auto& [key, value] : t.numbers) out[numberToText(key)] = value.template toJsonImpl<Json>();
    for (const auto& [key, value] : t.texts) out[key] = value.template toJsonImpl<Json>();
    return out;
}

// nlohmann::json sorts object keys, so insertion order is lost here.
nlohmann::json Value::toJson() const { return toJsonImpl<nlohmann::json>(); }
nlohmann::ordered_json Value::toOrderedJson() const { return toJsonImpl<nlohmann::ordered_json>(); }

JsonParseResult Value::parseJson(std::string_view text) {
    JsonParseResult result;
    JsonLimits limits;
    // Text nested too deeply fails as a whole here, while fromJson() alone just cuts it off.
    limits.maxDepth = MAX_JSON_DEPTH;
    if (auto parsed = parseJsonWithin<nlohmann::ordered_json>(text, &result.error, limits)) {
        result.value = fromJson(*parsed);
        result.ok = true;
    }
    return result;
}

Value Value::parseJsonOrThrow(std::string_view text) {
    auto result = parseJson(text);
    if (!result) throw std::runtime_error("JSON: " + result.error);
    // A member of a local is not moved implicitly; without std::move the whole table would be
    // copied.
    return std::move(result.value);
}

std::string Value::toJsonText(int indent) const {
    return dumpJson(toOrderedJson(), indent);
}

}  // namespace engine
