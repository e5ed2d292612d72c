// JSON from outside the program (save files, preferences, state files, tables,
// skeletons, server records) read and written without trusting it.
//
// The parser itself does not recurse, but everything after it does (copying,
// converting to Value, writing back): text nested deeper than the limit, or
// longer than the limit, is refused before it is parsed. Writing never throws:
// a text that is not valid UTF-8 comes out with U+FFFD in place of the bad bytes.
#pragma once

#include <cstddef>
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

/// The JSON text of `json` (`indent` < 0: one line). Never throws.
template <typename Json>
[[nodiscard]] std::string dumpJson(const Json& json, int indent = -1) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
