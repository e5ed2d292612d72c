// The world map's content: the level button positions, the background tiles
// and decorations, and the path band through the buttons. Deterministic: the
// same build writes the same three files, and the content test compares the
// committed ones with a fresh run.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace worldmapgen {

/// The map's height in map units; levels above it lie past the last tile.
inline constexpr double MAP_HEIGHT = 51606;
inline constexpr int LEVEL_COUNT = 345;

/// app/mapscene/LevelLayout.json: {newElement, levels}.
[[nodiscard]] nlohmann::json levelLayout();
/// app/mapscene/Layout.json: {mapHeight, mapWidth, spineAtlas, frame, animation}; uses the levels.
[[nodiscard]] nlohmann::json layout(const nlohmann::json& levelLayout);
/// app/mapscene/LineData.json: {data}, pairs of band edge points along the levels.
[[nodiscard]] nlohmann::json lineData(const nlohmann::json& levelLayout);

/// The text a table is committed as (the same form for all three, trailing newline).
[[nodiscard]] std::string fileText(const nlohmann::json& table);

}  // namespace worldmapgen
