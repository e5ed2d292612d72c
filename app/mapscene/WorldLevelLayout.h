// The world map's level table "app.mapscene.LevelLayout" (the global
// `levelLayout`): where each level's button stands, in map units with y up,
// and the levels that bring a new board element. Built only from a table that
// checks whole (WorldTableReader's bounds, then the record forms).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Types.h"

namespace app::mapscene {

class WorldLevelLayout {
public:
    static constexpr const char* MODULE = "app.mapscene.LevelLayout";
    static constexpr const char* GLOBAL = "levelLayout";

    /// {newElement: [level...], levels: [{x, y}...]} with at least one level; nullopt with `why`.
    [[nodiscard]] static std::optional<WorldLevelLayout> fromJson(const nlohmann::json& json, std::string& why);

    [[nodiscard]] const std::vector<int>& newElement() const { return m_newElement; }
    [[nodiscard]] const std::vector<engine::Vec2>& levels() const { return m_levels; }
    [[nodiscard]] int levelCount() const { return static_cast<int>(m_levels.size()); }
    /// The button position of `level`, clamped to 1..levelCount().
    [[nodiscard]] engine::Vec2 position(int level) const;

private:
    std::vector<int> m_newElement;
    std::vector<engine::Vec2> m_levels;  // index 0 is level 1
};

}  // namespace app::mapscene
