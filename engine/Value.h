// The one dynamic value for untyped records (popup parameters, story options,
// server payloads, the save text): nil, boolean, number, text or table.
//
// A table keeps number keys and text keys apart (key 1 and key "1" are two
// members), each in insertion order. Assigning nil to a member erases it, as
// the scripting tables the records come from do. Values copy deeply: a copy
// never shares members with its original.
//
// JSON: an object becomes a text-keyed table, an array a number-keyed table
// from 1. Written back, a table whose keys are exactly 1..n (no text keys)
// becomes an array, any other an object with number keys written as text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Value;

struct JsonParseResult;

class Value {
public:
    enum class Type { Nil, Boolean, Number, Text, Table };
    using NumberMember = std::pair<double, Value>;
    using TextMember = std::pair<std::string, Value>;

    // Creation
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_type(Type::Boolean), m_bool(b) {}
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    Value(T n) : m_type(Type::Number), m_number(static_cast<double>(n)) {}
    Value(std::string s) : m_type(Type::Text), m_text(std::move(s)) {}
    Value(const char* s) : m_type(Type::Text), m_text(s ? s : "") {}
    Value(std::string_view s) : m_type(Type::Text), m_text(s) {}
    /// An empty table (written to JSON as {} while empty).
    static Value table();
    /// An empty table written to JSON as [] while empty (the kind a JSON array gives).
    static Value array();
    /// A table with members 1..n.
    static Value list(std::vector<Value> items);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    // Kind
    [[nodiscard]] Type type() const { return m_type; }
    [[nodiscard]] bool isNil() const { return m_type == Type::Nil; }
    [[nodiscard]] bool isBool() const { return m_type == Type::Boolean; }
    [[nodiscard]] bool isNumber() const { return m_type == Type::Number; }
    [[nodiscard]] bool isString() const { return m_type == Type::Text; }
    [[nodiscard]] bool isTable() const { return m_type == Type::Table; }
    /// False only for nil and false, as a scripting condition reads it.
    [[nodiscard]] bool isTruthy() const { return !(isNil() || (isBool() && !m_bool)); }

    // Typed reads with defaults
    /// The number; a numeric text ("12", " 1.5 ") gives its number; anything else `def`.
    [[nodiscard]] double asNumber(double def = 0.0) const;
    /// asNumber truncated toward zero; `def` when not numeric or out of range.
    [[nodiscard]] int64_t asInt(int64_t def = 0) const;
    /// The text; a number gives its shortest text (3 -> "3", 0.5 -> "0.5"), a
    /// boolean "true"/"false"; nil and tables give `def`.
    [[nodiscard]] std::string asString(const std::string& def = "") const;
    /// The text without a copy when this is a text; empty otherwise.
    [[nodiscard]] std::string_view textView() const {
        return m_type == Type::Text ? std::string_view(m_text) : std::string_view();
    }
    /// The boolean; anything else gives `def`.
    [[nodiscard]] bool asBool(bool def = false) const;
    /// The number when this is a number or a numeric text.
    [[nodiscard]] std::optional<double> toNumber() const;

    // Table members (on a non-table: reads give nil, writes turn it into a table)
    /// The member, or a nil value when absent.
    [[nodiscard]] const Value& get(double key) const;
    [[nodiscard]] const Value& get(std::string_view key) const;
    /// The member for in-place change, or nullptr when absent.
    [[nodiscard]] Value* find(double key);
    [[nodiscard]] Value* find(std::string_view key);
    /// Sets the member; a nil value erases it. A new key goes last. A NaN key is refused.
    Value& set(double key, Value value);
    Value& set(std::string_view key, Value value);
    [[nodiscard]] bool has(double key) const;
    [[nodiscard]] bool has(std::string_view key) const;
    /// Removes the member; true when it was there. The others keep their order.
    bool erase(double key);
    bool erase(std::string_view key);
    /// All members, number-keyed and text-keyed.
    [[nodiscard]] size_t size() const;
    [[nodiscard]] bool empty() const { return size() == 0; }
    /// Members in insertion order.
    [[nodiscard]] const std::vector<NumberMember>& numberMembers() const;
    [[nodiscard]] const std::vector<TextMember>& textMembers() const;
    /// The length of the run 1, 2, ..., n of number keys present (0 when key 1 is absent).
    [[nodiscard]] size_t length() const;
    /// Sets key length() + 1.
    Value& push(Value value);

    // Comparison
    /// Same kind and content; tables compare members regardless of order.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }
    /// Like ==, except that a number and a numeric text with the same number are alike (1 and "1").
    [[nodiscard]] bool looselyEquals(const Value& other) const;

    // JSON
    /// Members nested deeper than MAX_JSON_DEPTH are left out.
    /// JSON null becomes nil: an object member that is null is absent, an array
    /// element that is null leaves a hole (so such an array writes back as an object).
    static Value fromJson(const nlohmann::json& json);
    static Value fromJson(const nlohmann::ordered_json& json);
    [[nodiscard]] nlohmann::json toJson() const;
    /// As toJson, keeping the members' insertion order in objects.
    [[nodiscard]] nlohmann::ordered_json toOrderedJson() const;
    /// Deepest nesting of tables read from JSON; text nested deeper is refused.
    static constexpr size_t MAX_JSON_DEPTH = 64;
    /// Parses JSON text (at most 32 MiB, nested at most MAX_JSON_DEPTH); the result
    /// carries the reason on failure. Never throws.
    static JsonParseResult parseJson(std::string_view text);
    /// Parses JSON text; throws std::runtime_error with the reason on failure.
    static Value parseJsonOrThrow(std::string_view text);
    /// JSON text in insertion order; `indent` < 0 gives one line.
    [[nodiscard]] std::string toJsonText(int indent = -1) const;

    /// The shortest text that reads back as the same number (integers without ".0").
    static std::string numberToText(double n);
    /// The number a text spells (surrounding spaces allowed), else nullopt.
    static std::optional<double> textToNumber(std::string_view text);

private:
    struct TableData;
    template <typename Json>
    static Value fromJsonImpl(const Json& json, size_t depth);
    template <typename Json>
    Json toJsonImpl() const;
    TableData& tableForWrite();
    [[nodiscard]] const TableData* tableData() const { return isTable() ? m_table.get() : nullptr; }

    Type m_type = Type::Nil;
    bool m_bool = false;
    double m_number = 0.0;
    std::string m_text;
    struct TableDeleter {
        void operator()(TableData* table) const;
    };
    std::unique_ptr<TableData, TableDeleter> m_table;  // set exactly when m_type is Table
};

struct JsonParseResult {
    Value value;        // nil on failure
    bool ok = false;
    std::string error;  // the parser's reason, with its position
    explicit operator bool() const { return ok; }
};

}  // namespace engine
