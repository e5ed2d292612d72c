// Reading the world map's tables without trusting them: they come from files
// a hot update can replace and from console patches. A table is at most
// 1 MiB of text nested at most 16 deep, and every number in it is finite.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app::worldtable {

inline constexpr size_t MAX_BYTES = size_t{1} << 20;
inline constexpr size_t MAX_DEPTH = 16;

/// `text` as a JSON object within the bounds; nullopt with `why`.
[[nodiscard]] std::optional<nlohmann::json> parse(std::string_view text, std::string& why);
/// The module's file ("app.mapscene.Layout" -> "app/mapscene/Layout.json") through the search paths.
[[nodiscard]] std::optional<nlohmann::json> readModule(const std::string& module, std::string& why);
/// "" when every number in `json` is finite and it nests at most MAX_DEPTH deep, else why not.
[[nodiscard]] std::string checkBounds(const nlohmann::json& json);

/// A finite number within float range, else nullopt.
[[nodiscard]] std::optional<double> number(const nlohmann::json& json);
/// A resource name that stays inside the package: not empty, not absolute, no "..", no backslash.
[[nodiscard]] bool isPlainResourceName(const std::string& name);

}  // namespace app::worldtable
