/*
 * Reads the level positions and the new-element levels from parsed JSON into a table that answers
 * where a level's button stands. fromJson fills a local table and gives it out only if each entry
 * passes, otherwise nullopt with the reason in `why`.
 */
#include "app/mapscene/WorldLevelLayout.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/mapscene/WorldTableReader.h"
#include "engine/io/JsonLimits.h"

namespace app::mapscene {

std::optional<WorldLevelLayout> WorldLevelLayout::fromJson(const nlohmann::json& json, std::string& why) {
    if (!json.is_object()) {
        why = "not a table";
        return std::nullopt;
    }
    if (why = worldtable::checkBounds(json); !why.empty()) return std::nullopt;
    WorldLevelLayout table;
    const auto newElement = json.find("newElement");
    if (newElement == json.end() || !newElement->is_array()) {
        why = "newElement is not a list";
        return std::nullopt;
    }
    for (const auto& level : *newElement) {
        auto n = engine::jsonInt(level);
        // Levels count from 1, so 0 and negatives are refused; there is no check against the
        // number of positions.
        if (!n || *n < 1) {
            why = "newElement holds " + level.dump() + ", not a level number";
            return std::nullopt;
        }
        table.m_newElement.push_back(*n);
    }
    const auto levels = json.find("levels");
    if (levels == json.end() || !levels->is_array() || levels->empty()) {
        why = "levels is not a list of positions";
        return std::nullopt;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        const auto& row = (*levels)[i];
        std::optional<double> x, y;
        // value() throws on a non-object, so for such a row x and y stay empty and it fails with
        // the shared message below.
        if (row.is_object()) {
            x = worldtable::number(row.value("x", nlohmann::json()));
            y = worldtable::number(row.value("y", nlohmann::json()));
        }
        if (!x || !y) {
            why = "levels row " + std::to_string(i + 1) + " is not {x, y}";
            return std::nullopt;
        }
        table.m_levels.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
    }
    why.clear();
    return table;
}

// Needs at least one position, which fromJson ensures by refusing an empty list. With 200 levels,
// level 0 gives index 0 and level 250 gives index 199.
engine::Vec2 WorldLevelLayout::position(int level) const {
    const int at = std::clamp(level, 1, levelCount());
    return m_levels[static_cast<size_t>(at - 1)];
}

}  // namespace app::mapscene
