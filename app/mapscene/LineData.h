// The world map's path band "app.mapscene.LineData": a flat list of x, y
// numbers read as pairs of points on the band's two edges, bottom of the map
// first. Not a global: only what draws the band loads it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app::mapscene {

class LineData {
public:
    static constexpr const char* MODULE = "app.mapscene.LineData";

    /// {data: [x, y, x, y, ...]} with whole pairs of points (a multiple of 4 numbers); nullopt with `why`.
    [[nodiscard]] static std::optional<LineData> fromJson(const nlohmann::json& json, std::string& why);
    /// The module's file through the search paths, read within the tables' bounds; nullopt logged.
    [[nodiscard]] static std::optional<LineData> load();

    [[nodiscard]] const std::vector<double>& data() const { return m_data; }
    [[nodiscard]] size_t pairCount() const { return m_data.size() / 4; }

private:
    std::vector<double> m_data;
};

}  // namespace app::mapscene
