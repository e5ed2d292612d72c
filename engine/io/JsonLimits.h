// JSON from outside the program (save files, preferences, state files, tables,
// skeletons, server records) read and written without trusting it.
//
// The parser itself does not recurse, but everything after it does (copying,
// converting to Value, writing back): text nested deeper than the limit, or
// longer than the limit, is refused before it is parsed. Writing never throws:
// a text that is not valid UTF-8 comes out with U+FFFD in place of the bad bytes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    size_t maxBytes = size_t{32} << 20;  // longer texts are refused unread
    size_t maxDepth = 64;                // arrays and objects nested deeper are refused
};

/// The deepest nesting of arrays and objects in JSON text; brackets inside texts do not count.
[[nodiscard]] size_t jsonNestingDepth(std::string_view text);
/// Why `text` may not be parsed under `limits`, or "" when it may.
[[nodiscard]] std::string jsonLimitError(std::string_view text, const JsonLimits& limits);

/// The parsed text, or nullopt with the reason in `error` (when given): too long, too
/// deep, or not well-formed (with the parser's position). Never throws.
template <typename Json = nlohmann::json>
[[nodiscard]] std::optional<Json> parseJsonWithin(std::string_view text, std::string* error = nullptr,
                                                  const JsonLimits& limits = {}) {
    std::string why = jsonLimitError(text, limits);
    if (why.empty()) {
        try {
            return Json::parse(text);
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    if (error) *error = std::move(why);
    return std::nullopt;
}

/// `json` as an int when it is a number whose whole part an int holds (truncated toward
/// zero), else nullopt: a cast of a larger number would be undefined behaviour.
template <typename Json>
[[nodiscard]] std::optional<int> jsonInt(const Json& json) {
    if (json.is_number_integer()) {
        if (json.is_number_unsigned()) {
            auto n = json.template get<uint64_t>();
            if (n > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(n);
        }
        auto n = json.template get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(n);
    }
    if (!json.is_number()) return std::nullopt;
    double n = std::trunc(json.template get<double>());
    if (!(n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(n);
}

/// The JSON text of `json` (`indent` < 0: one line). Never throws.
template <typename Json>
[[nodiscard]] std::string dumpJson(const Json& json, int indent = -1) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
