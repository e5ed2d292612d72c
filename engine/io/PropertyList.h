// Reads XML property lists (sprite sheets, particle files) into JSON values:
// dict → object, array → array, string/date/data → string (data stays base64),
// integer/real → number (finite only), true/false → boolean. Texts that are not
// valid UTF-8 are repaired (U+FFFD). A document larger than MAX_PROPERTY_LIST_BYTES
// or with dicts and arrays nested deeper than MAX_PROPERTY_LIST_DEPTH is refused.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr size_t MAX_PROPERTY_LIST_BYTES = size_t{32} << 20;
inline constexpr size_t MAX_PROPERTY_LIST_DEPTH = 32;

struct PropertyListResult {
    std::optional<nlohmann::json> value;  // empty on failure
    std::string error;                    // why it failed
};

[[nodiscard]] PropertyListResult parsePropertyList(const std::string& xmlText);
/// Resolves `name` through the search paths first.
[[nodiscard]] PropertyListResult loadPropertyList(const std::string& name);

}  // namespace engine
