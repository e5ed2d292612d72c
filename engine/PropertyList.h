// Reads XML property lists (sprite sheets, particle files) into JSON values:
// dict → object, array → array, string/date/data → string (data stays base64),
// integer/real → number, true/false → boolean.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct PropertyListResult {
    std::optional<nlohmann::json> value;  // empty on failure
    std::string error;                    // why it failed
};

[[nodiscard]] PropertyListResult parsePropertyList(const std::string& xmlText);
/// Resolves `name` through the search paths first.
[[nodiscard]] PropertyListResult loadPropertyList(const std::string& name);

}  // namespace engine
